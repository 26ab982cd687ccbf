#include "platform/drive_map.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "platform/settings.h"

namespace thb {
namespace {

struct ProgramFile {
  std::string_view dos_name;
  std::string_view binary;
};

// The program files of the master diskette and the binaries that stand for them.
constexpr std::array<ProgramFile, 3> kProgramFiles = {{
    {"THB.EXE", "thb"},
    {"THBD.EXE", "thbd"},
    {"THBINST.EXE", "thbinst"},
}};

// Characters no DOS file or directory name holds (besides the separators).
constexpr std::string_view kForbiddenInNames = "\"*?<>|:";

// The sizes are compared first because std::equal reads as many characters of b as a has. toupper
// is undefined for negative values, hence the casts.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The cast keeps bytes from 0x80 up out of the control range where char is signed, so accented
// names pass.
bool AcceptableName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || kForbiddenInNames.find(c) != std::string::npos;
  });
}

// The directory the running program was started from, through the kernel's link to it.
std::string ProgramDirectory() {
  std::string buffer(4096, '\0');
  // readlink writes no terminating NUL and returns the length, so the resize below cuts the buffer
  // to the link's text. "/usr/bin/thb" then gives "/usr/bin", and "/thb" gives "/".
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return ".";
  buffer.resize(static_cast<size_t>(n));
  size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return buffer.substr(0, slash);
}

}  // namespace

std::optional<int> DriveMap::DriveIndex(char letter) {
  int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  return upper - 'A';
}

DriveMap DriveMap::FromSettings(const std::string& program_directory, const std::string& home,
                                const Lookup& lookup, const std::string& table_directory) {
  DriveMap map;
  map.Map('A', program_directory);
  map.Map('B', program_directory);
  map.Map('C', home);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<std::string> setting = lookup(std::string(kSettingPrefix) + letter);
    if (!setting) continue;
    const bool relative = !setting->empty() && setting->front() != '/';
    map.Map(letter,
            relative && table_directory != "." ? JoinPath(table_directory, *setting) : *setting);
  }
  return map;
}

DriveMap DriveMap::FromEnvironment(const std::string& table_directory) {
  return FromSettings(
      ProgramDirectory(), SettingText("HOME"),
      [](const std::string& name) { return ReadSetting(name); }, table_directory);
}

void DriveMap::Map(char letter, std::string directory) {
  std::optional<int> index = DriveIndex(letter);
  // A character outside A to Z is ignored without an error.
  if (!index) return;
  // "/home/user/" and "/home/user" are the same root; "/" stays itself.
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  roots_[static_cast<size_t>(*index)] = std::move(directory);
}

bool DriveMap::Mapped(char letter) const {
  return !Root(letter).empty();
}

const std::string& DriveMap::Root(char letter) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  std::optional<int> index = DriveIndex(letter);
  return index ? roots_[static_cast<size_t>(*index)] : kNone;
}

Status DriveMap::Resolve(std::string_view dos_path, std::string* path) const {
  // The size test comes first, so that both characters exist when they are read.
  if (dos_path.size() < 2 || dos_path[1] != ':' || !DriveIndex(dos_path[0])) {
    return Status::Invalid("no drive letter in \"" + std::string(dos_path) + "\"");
  }
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
  if (!Mapped(letter)) return Status::Invalid(std::string("drive ") + letter + ": is not mapped");

  std::vector<std::string_view> names;
  std::string_view rest = dos_path.substr(2);
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\\/");
    std::string_view name = rest.substr(0, end);
    // Without a further separator the whole rest is the last name. Doubled, leading and trailing
    // separators yield empty names, which are skipped.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Checked at each step, not on the final result: "C:\A\..\B" gives B, but "C:\A\..\..\B" is
      // refused although it comes back down.
      if (names.empty()) {
        return Status::Invalid("\"" + std::string(dos_path) + "\" leaves drive " + letter + ":");
      }
      names.pop_back();
      continue;
    }
    if (!AcceptableName(name)) {
      return Status::Invalid("\"" + std::string(name) + "\" is no DOS name");
    }
    names.push_back(name);
  }

  std::string result = Root(letter);
  for (std::string_view name : names) {
    // The root is not empty here, since Mapped was checked, so back() is valid. With C: at
    // "/home/user", "c:\THB\.\SUB\" becomes "/home/user/THB/SUB"; a root of "/" gets no second
    // slash.
    if (result.back() != '/') result += '/';
    result += name;
  }
  *path = std::move(result);
  return Status::Ok();
}

std::string DriveMap::ProgramFileName(std::string_view dos_name) {
  for (const ProgramFile& file : kProgramFiles) {
    if (EqualIgnoringCase(dos_name, file.dos_name)) return std::string(file.binary);
  }
  return std::string(dos_name);
}

}  // namespace thb

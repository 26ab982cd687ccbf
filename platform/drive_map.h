// DriveMap: the installer's DOS drive letters on Linux, like a DOS emulator's mounts. Each of
// A: to Z: names a directory or nothing: A: and B: (the master diskette) are the directory that
// holds the installed programs, C: is the home directory, THB_DRIVE_A ... THB_DRIVE_Z name any
// of them instead (an empty value unmaps the letter), and the other letters are unmapped and
// fail like a missing drive.
//
// A DOS path "C:\THB\SUB" becomes the drive's directory joined with "THB/SUB": backslashes are
// separators, a path without a leading backslash counts from the drive's root too (each drive's
// current directory is its root), and no path leaves its drive: ".." that would climb above the
// root is refused, as are names a DOS directory could never have. The program files of the
// master diskette, "THB.EXE", "THBD.EXE" and "THBINST.EXE", are the binaries thb, thbd, thbinst.
//
// Pure: it only computes names. FromEnvironment reads the environment once at start; nothing
// else here touches the process or the file system.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace thb {

class DriveMap {
 public:
  static constexpr int kDriveCount = 26;
  // The setting that names drive x's directory: THB_DRIVE_A ... THB_DRIVE_Z.
  static constexpr std::string_view kSettingPrefix = "THB_DRIVE_";

  // Reads one setting; nullopt when it is not set.
  using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

  // Every letter unmapped.
  DriveMap() = default;
  // The defaults for programs in `program_directory` and a user whose home is `home` (empty:
  // C: unmapped), then the THB_DRIVE_x settings that `lookup` finds.
  // A setting that names a directory without a leading "/" is taken in `table_directory`, the
  // run's table directory ("." for the current one).
  static DriveMap FromSettings(const std::string& program_directory, const std::string& home,
                               const Lookup& lookup, const std::string& table_directory = ".");
  // The same from the process: the directory of the running program, $HOME and the environment.
  static DriveMap FromEnvironment(const std::string& table_directory);

  // Maps a letter (either case) to a directory; an empty directory unmaps it.
  void Map(char letter, std::string directory);
  bool Mapped(char letter) const;
  // The directory of a mapped letter; empty when unmapped.
  const std::string& Root(char letter) const;

  // The Linux path of a DOS path "D:\DIR\..." ("D:" alone is the drive's root). Invalid when the
  // path has no drive letter and colon, the drive is unmapped, a name holds a character no DOS
  // name may hold, or ".." leaves the drive.
  Status Resolve(std::string_view dos_path, std::string* path) const;

  // The Linux name of a file on the master diskette: the three program files become their
  // binaries (any letter case); other names stay as they are.
  static std::string ProgramFileName(std::string_view dos_name);

 private:
  static std::optional<int> DriveIndex(char letter);
  std::array<std::string, kDriveCount> roots_{};
};

}  // namespace thb

#include "platform/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace thb {

ProgramCommandLine ReadProgramCommandLine(const std::vector<std::string>& args) {
  ProgramCommandLine line;
  bool only_operands = false;  // after "--", a directory may start with "-"
  for (const std::string& arg : args) {
    if (!only_operands && arg == "--") {
      only_operands = true;
    } else if (!only_operands && (arg == "--help" || arg == "-h")) {
      line.action = ProgramCommandLine::Action::kHelp;
      // Returns at once, so the first deciding argument wins: "--help --bad" shows the help, while
      // "--bad --help" is a wrong call.
      return line;
    } else if (!only_operands && arg == "--version") {
      line.action = ProgramCommandLine::Action::kVersion;
      return line;
    } else if (!only_operands && arg.size() > 1 && arg[0] == '-') {
      // The size test above lets a lone "-" through as a directory name.
      line.action = ProgramCommandLine::Action::kWrongCall;
      line.error = "unknown option '" + arg + "'";
      return line;
    } else if (!line.directory.empty()) {
      line.action = ProgramCommandLine::Action::kWrongCall;
      line.error = "only one directory may be given, not also '" + arg + "'";
      return line;
    } else if (arg.empty()) {
      // An empty string in line.directory means none was given, so an empty argument has to be
      // refused here or it would pass unnoticed.
      line.action = ProgramCommandLine::Action::kWrongCall;
      line.error = "the directory given is empty";
      return line;
    } else {
      line.directory = arg;
    }
  }
  return line;
}

namespace {

// Why a directory cannot be worked in: the error entering it would give, or 0 when it can.
int DirectoryFault(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  if (::access(directory.c_str(), X_OK) != 0) return errno;
  return 0;
}

}  // namespace

int AnswerCommandLine(std::string_view program, std::string_view help, int argc, char** argv,
                      std::string* directory) {
  const ProgramCommandLine line =
      ReadProgramCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.action) {
    case ProgramCommandLine::Action::kHelp:
      std::cout << help;
      return 0;
    case ProgramCommandLine::Action::kVersion:
      std::cout << program << " " << kProgramVersion << "\n";
      return 0;
    case ProgramCommandLine::Action::kWrongCall:
      std::cerr << program << ": " << line.error << "\n"
                << "Try '" << program << " --help' for what it takes.\n";
      return kExitWrongCall;
    case ProgramCommandLine::Action::kRun:
      break;
  }
  if (line.directory.empty()) {
    *directory = kCurrentDirectory;
    return -1;
  }
  if (const int fault = DirectoryFault(line.directory); fault != 0) {
    std::cerr << program << ": cannot work in the directory " << line.directory << ": "
              << std::strerror(fault) << "\n";
    return kExitWrongCall;
  }
  *directory = line.directory;
  return -1;
}

}  // namespace thb

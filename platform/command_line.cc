/*
 * Reads the program's arguments and settles what can be done before the screen opens.
 * ReadProgramCommandLine sorts the arguments into an action without side effects;
 * AnswerCommandLine prints the answer or changes the working directory, and tells its caller
 * whether to go on.
 */
#include "platform/command_line.h"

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

int AnswerCommandLine(std::string_view program, std::string_view help, int argc, char** argv) {
  // Skips the program's name, except when argc is 0, where the range must stay empty.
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
  if (!line.directory.empty() && ::chdir(line.directory.c_str()) != 0) {
    std::cerr << program << ": cannot work in the directory " << line.directory << ": "
              << std::strerror(errno) << "\n";
    return kExitWrongCall;
  }
  // Reached with no directory or after entering it; -1 cannot be mistaken for the 0 or 2 returned
  // above.
  return -1;
}

}  // namespace thb

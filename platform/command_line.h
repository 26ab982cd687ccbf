// The command line of the full-screen programs (thb, thbinst): --help, --version, and at most
// one directory, the table file's (the current one when none is given). Anything else is a
// wrong call. Reading it never touches the terminal, so `thb --help` works anywhere, even
// where no terminal could be drawn on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace thb {

// The version every program reports, from the build (the product's "version 1.1").
inline constexpr std::string_view kProgramVersion = THB_VERSION;

// Exit status of a wrong call, as the shell's own tools use it.
inline constexpr int kExitWrongCall = 2;

struct ProgramCommandLine {
  enum class Action { kRun, kHelp, kVersion, kWrongCall };
  Action action = Action::kRun;
  std::string directory;  // the table file's directory; empty for the current one
  std::string error;      // what is wrong with the call (kWrongCall)
};

// Reads the arguments after the program's name.
ProgramCommandLine ReadProgramCommandLine(const std::vector<std::string>& args);

// The table directory of a run when the command line names none: the current one.
inline constexpr std::string_view kCurrentDirectory = ".";

// What a program does before it opens the terminal: answers --help and --version on standard
// output and a wrong call on standard error (with a hint to --help), and checks that the
// directory given can be worked in (a directory that is there and may be entered). Returns the
// exit status when the program is done already, or -1 when it is to run, with `directory` set
// to the table directory. The process stays where it was started: every file of the run is
// named from that directory.
int AnswerCommandLine(std::string_view program, std::string_view help, int argc, char** argv,
                      std::string* directory);

}  // namespace thb

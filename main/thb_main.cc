// thb: the records browser and editor. Takes no arguments and works in the current directory,
// where it finds THBTable.FIL. Everything of the run lives in one Thb object; main only builds
// the terminal console and the file system, runs it, and hands the terminal back however the run
// ends.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "main/core/thb_program.h"
#include "main/core/thb_state.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"

namespace {

// The run went wrong in a way the program has no words of its own for.
constexpr int kExitInternalError = 70;

}  // namespace

// The command line is not read: thb has no options.
int main() {
  std::string error;
  std::unique_ptr<thb::TerminalConsole> console = thb::TerminalConsole::Open(error);
  if (!console) {
    std::cerr << "thb: " << error << "\n";
    return 1;
  }
  thb::PosixFileSystem files;
  int exit_code = thb::kExitOk;
  try {
    thb::Thb session(*console, files, ".");
    exit_code = thb::RunThb(session);
  } catch (const thb::ProgramEnd& end) {
    exit_code = end.exit_code;
  } catch (const std::exception& e) {
    console->Close();
    std::cerr << "thb: " << e.what() << "\n";
    return kExitInternalError;
  }
  // The closing screen (or the message of an end from inside) stays visible at the prompt.
  console->Close();
  return exit_code;
}

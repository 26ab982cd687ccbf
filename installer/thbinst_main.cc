// thbinst: the installer and configurator. Takes no arguments and works in the current
// directory, where it reads and writes THBTable.FIL; the drive letters of its hard-disk copy
// come from the environment (THB_DRIVE_A ... THB_DRIVE_Z). Everything of the run lives in one
// Thbinst object; main only builds the terminal console, the file system and the drive map,
// runs it, and hands the terminal back however the run ends.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "installer/table_actions.h"
#include "installer/thbinst_program.h"
#include "installer/thbinst_state.h"
#include "platform/drive_map.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"

namespace {

// The run went wrong in a way the program has no words of its own for.
constexpr int kExitInternalError = 70;

}  // namespace

// The command line is not read: thbinst has no options.
int main() {
  std::string error;
  std::unique_ptr<thb::TerminalConsole> console = thb::TerminalConsole::Open(error);
  if (!console) {
    std::cerr << "thbinst: " << error << "\n";
    return 1;
  }
  thb::PosixFileSystem files;
  int exit_code = thb::kExitOk;
  try {
    thb::Thbinst session(*console, files, thb::DriveMap::FromEnvironment(), ".");
    exit_code = thb::RunThbinst(session);
  } catch (const thb::ProgramEnd& end) {
    exit_code = end.exit_code;
  } catch (const std::exception& e) {
    console->Close();
    std::cerr << "thbinst: " << e.what() << "\n";
    return kExitInternalError;
  }
  // The closing screen (or the message of an end from inside) stays visible at the prompt.
  console->Close();
  return exit_code;
}

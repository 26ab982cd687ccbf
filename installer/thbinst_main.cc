// thbinst: the installer and configurator. Takes no arguments and works in the current
// directory, where it reads and writes THBTable.FIL; the drive letters of its hard-disk copy
// come from the environment (THB_DRIVE_A ... THB_DRIVE_Z). Everything of the run lives in one
// Thbinst object; main only takes the table lock (before anything is drawn: a second writer is
// refused at the prompt), builds the terminal console, the file system and the drive map, runs
// it, and hands the terminal back however the run ends.
#include <csignal>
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
#include "table/table_lock.h"

namespace {

// The run went wrong in a way the program has no words of its own for.
constexpr int kExitInternalError = 70;

}  // namespace

// The command line is not read: thbinst has no options.
int main() {
  thb::PosixFileSystem files;
  std::unique_ptr<thb::TableLock> lock;
  const thb::Status locked = thb::LockTableForWriting(files, ".", &lock);
  if (!locked.ok()) {
    std::cerr << thb::TableLockMessage(locked) << "\n";
    return 1;
  }
  std::string error;
  std::unique_ptr<thb::TerminalConsole> console = thb::TerminalConsole::Open(error);
  if (!console) {
    std::cerr << "thbinst: " << error << "\n";
    return 1;
  }
  int exit_code = thb::kExitOk;
  int signal = 0;
  try {
    thb::Thbinst session(*console, files, thb::DriveMap::FromEnvironment(), ".");
    exit_code = thb::RunThbinst(session);
  } catch (const thb::ProgramEnd& end) {
    exit_code = end.exit_code;
    signal = end.signal;
  } catch (const std::exception& e) {
    console->Close();
    std::cerr << "thbinst: " << e.what() << "\n";
    return kExitInternalError;
  }
  // The closing screen (or the message of an end from inside) stays visible at the prompt.
  if (signal != 0) {
    // A signal (a closed window, kill) asked for the end: say so, and end as it asks.
    console->Close("THBINST ended on " + thb::SignalName(signal) +
                       ": THBTABLE.FIL was not written on the way out.\n",
                   false);
    lock.reset();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  console->Close();
  return exit_code;
}

// thbinst: the installer and configurator. Works in the directory its command line names (the
// current one when none is given), where it reads and writes THBTable.FIL; the drive letters of its
// hard-disk copy come from the environment (THB_DRIVE_A ... THB_DRIVE_Z). Everything of the run
// lives in one Thbinst object; main only takes the table lock (before anything is drawn: a second
// writer is refused at the prompt), builds the terminal console, the file system and the drive map,
// runs it, and hands the terminal back however the run ends.
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "installer/table_actions.h"
#include "installer/thbinst_help.h"
#include "installer/thbinst_program.h"
#include "installer/thbinst_state.h"
#include "platform/command_line.h"
#include "platform/drive_map.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"
#include "table/table_lock.h"

namespace {

// The run went wrong in a way the program has no words of its own for.
constexpr int kExitInternalError = 70;

}  // namespace

int main(int argc, char** argv) {
  // --help, --version and a wrong call are answered before the terminal is touched.
  if (const int answered = thb::AnswerCommandLine("thbinst", thb::kThbinstHelp, argc, argv);
      answered >= 0) {
    return answered;
  }
  thb::PosixFileSystem files;
  std::unique_ptr<thb::TableLock> lock;
  const thb::Status locked = thb::LockTableForWriting(files, ".", &lock);
  if (!locked.ok()) {
    std::cerr << thb::TableLockMessage(locked) << "\n";
    return 1;
  }
  thb::TerminalConsole::OpenFailure failure;
  std::unique_ptr<thb::TerminalConsole> console = thb::TerminalConsole::Open(failure);
  if (!console) {
    std::cerr << "thbinst: " << failure.message << "\n";
    return failure.exit_code;
  }
  int exit_code = thb::kExitOk;
  int signal = 0;
  std::string note;
  thb::Thbinst session(*console, files, thb::DriveMap::FromEnvironment(), ".");
  try {
    exit_code = thb::RunThbinst(session);
  } catch (const thb::ProgramEnd& end) {
    exit_code = end.exit_code;
    signal = end.signal;
    note = end.note;
  } catch (const std::exception& e) {
    console->Close();
    std::cerr << "thbinst: " << e.what() << "\n";
    return kExitInternalError;
  }
  // The closing screen (or the message of an end from inside) stays visible at the prompt.
  note = session.closing_note + note;
  if (signal != 0) {
    // A signal (a closed window, kill) asked for the end: the line says whether the table was
    // written; once everything is restored the parent sees the signal, unless the write failed.
    console->Close(note, false);
    if (exit_code != thb::kExitOk) return exit_code;
    lock.reset();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  console->Close(note);
  return exit_code;
}

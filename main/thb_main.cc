// thb: the records browser and editor. Works in the directory its command line names (the
// current one when none is given), where it finds THBTable.FIL. Everything of the run lives in one
// Thb object; main only takes the table lock (before anything is drawn: a second writer is refused
// at the prompt), builds the terminal console and the file system, runs it, and hands the terminal
// back however the run ends.
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "main/core/thb_help.h"
#include "main/core/thb_program.h"
#include "main/core/thb_state.h"
#include "platform/command_line.h"
#include "platform/posix_file_system.h"
#include "platform/printer.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"
#include "table/table_lock.h"

namespace {

// The run went wrong in a way the program has no words of its own for.
constexpr int kExitInternalError = 70;
constexpr const char* kDirectory = ".";

}  // namespace

int main(int argc, char** argv) {
  // --help, --version and a wrong call are answered before the terminal is touched.
  if (const int answered = thb::AnswerCommandLine("thb", thb::kThbHelp, argc, argv);
      answered >= 0) {
    return answered;
  }
  thb::PosixFileSystem files;
  std::unique_ptr<thb::TableLock> lock;
  const thb::Status locked = thb::LockTableForWriting(files, kDirectory, &lock);
  if (!locked.ok()) {
    std::cerr << thb::TableLockMessage(locked) << "\n";
    return thb::kExitRefused;
  }
  thb::TerminalConsole::OpenFailure failure;
  std::unique_ptr<thb::TerminalConsole> console = thb::TerminalConsole::Open(failure);
  if (!console) {
    std::cerr << "thb: " << failure.message << "\n";
    return failure.exit_code;
  }
  thb::Thb session(*console, files, kDirectory);
  // THB_PRINTER, or THB.PRN in the current directory.
  std::unique_ptr<thb::Printer> printer = thb::PrinterFromEnvironment(kDirectory);
  session.printer = printer.get();
  int exit_code = thb::kExitOk;
  std::string note;
  int signal = 0;
  try {
    exit_code = thb::RunThb(session);
  } catch (const thb::ProgramEnd& end) {
    exit_code = end.exit_code;
    note = end.note;
    signal = end.signal;
  } catch (const std::exception& e) {
    console->Close();
    std::cerr << "thb: " << e.what() << "\n";
    return kExitInternalError;
  }
  // The closing screen (or the message of an end from inside) stays visible at the prompt; after
  // a signal, only the line that says how the run ended.
  console->Close(session.closing_note + note, signal == 0);
  if (signal != 0 && exit_code == thb::kExitOk) {
    // Ended as the signal asked, once everything is saved and restored: the parent sees it so.
    lock.reset();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return exit_code;
}

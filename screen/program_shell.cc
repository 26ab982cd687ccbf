#include "screen/program_shell.h"

#include <csignal>
#include <exception>
#include <iostream>

#include "platform/command_line.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"

namespace thb {

int RunProgramShell(const ProgramShell& shell, int argc, char** argv) {
  // --help, --version and a wrong call are answered before the terminal is touched.
  std::string directory;
  if (const int answered = AnswerCommandLine(shell.name, shell.help, argc, argv, &directory);
      answered >= 0) {
    return answered;
  }
  PosixFileSystem files;
  // A second writer is refused at the prompt, before anything is drawn.
  std::string refusal;
  std::unique_ptr<ProgramRun> run = shell.prepare(files, directory, &refusal);
  if (!run) {
    std::cerr << refusal << "\n";
    return kExitRefused;
  }
  TerminalConsole::OpenFailure failure;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(failure);
  if (!console) {
    std::cerr << shell.name << ": " << failure.message << "\n";
    return failure.exit_code;
  }
  int exit_code = kExitOk;
  std::string note;
  int signal = 0;
  try {
    exit_code = run->Run(*console);
  } catch (const ProgramEnd& end) {
    exit_code = end.exit_code;
    note = end.note;
    signal = end.signal;
  } catch (const std::exception& e) {
    console->Close();
    std::cerr << shell.name << ": " << e.what() << "\n";
    run.reset();  // the run's state draws on the console: it goes first
    return kExitInternalError;
  }
  // The closing screen (or the message of an end from inside) stays visible at the prompt;
  // after a signal, only the line that says how the run ended.
  console->Close(run->ClosingNote() + note, signal == 0);
  run.reset();
  if (signal != 0 && exit_code == kExitOk) {
    // Ended as the signal asked, once everything is saved and restored: the parent sees it so.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return exit_code;
}

}  // namespace thb

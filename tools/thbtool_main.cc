// thbtool: the administrator's command-line tool for the table file (see tools/commands.h).
//
// SIGTERM, SIGINT and SIGHUP end a command the way a full disk does: what it was writing is
// given up and removed (THBTable.NEW), the table lock and THBTable.LCK go, and then the program
// ends by the signal, so that the shell sees it.
#include <signal.h>

#include <csignal>
#include <iostream>

#include "platform/posix_file_system.h"
#include "tools/commands.h"
#include "tools/ending_file_system.h"

namespace {

// The ending signal that came, set by the handler: a handler can reach nothing but a
// file-level object, and this one is only ever written there and read by the file system.
volatile std::sig_atomic_t ending_signal = 0;

void NoteEndingSignal(int signal) {
  if (ending_signal == 0) ending_signal = signal;
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = NoteEndingSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read of the standard input that waits is interrupted, and the command ends.
  action.sa_flags = 0;
  for (int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  CatchEndingSignals();
  int code = 0;
  {
    thb::PosixFileSystem posix;
    thb::EndingFileSystem fs(posix, ending_signal);
    thb::ToolContext context{fs, std::cout, std::cerr, &std::cin};
    thb::CommandArgs args(argv + 1, argv + argc);
    code = thb::RunTool(args, context);
    std::cout.flush();
  }
  if (const int signal = ending_signal; signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return code;
}

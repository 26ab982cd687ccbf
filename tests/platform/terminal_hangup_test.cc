// A terminal that hangs up under a program waiting for a key: the program must end, not poll a
// dead line for ever. The program runs in a child process on a pseudo-terminal of its own
// (its controlling terminal, so /dev/tty is that line); the test then closes the line's other
// end. The child keeps the hang-up signal blocked, so what ends it is the read, not the signal.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/program_end.h"
#include "platform/terminal_console.h"

namespace thb {
namespace {

constexpr int kEndedByHangUp = 7;
constexpr int kKeyCame = 8;
constexpr int kNoTerminal = 9;

[[noreturn]] void WaitForKeyOnTheTerminal(int ready_pipe) {
  std::string error;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(error);
  if (!console) _exit(kNoTerminal);
  sigset_t hangup;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  sigprocmask(SIG_BLOCK, &hangup, nullptr);
  const char ready = 'r';
  [[maybe_unused]] ssize_t n = ::write(ready_pipe, &ready, 1);
  try {
    console->ReadKey();
  } catch (const ProgramEnd&) {
    _exit(kEndedByHangUp);
  }
  _exit(kKeyCame);
}

TEST(TerminalHangUp, AProgramWaitingForAKeyEnds) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) GTEST_SKIP() << "no pseudo-terminal to be had here";
  if (child == 0) {
    ::close(ready[0]);
    WaitForKeyOnTheTerminal(ready[1]);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never took over its terminal";
  ::close(ready[0]);
  ::close(master);

  // Generous: the child ends at once; only a program that never ends runs into this.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the program went on waiting on a terminal that had hung up";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kEndedByHangUp);
}

}  // namespace
}  // namespace thb

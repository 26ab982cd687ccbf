#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/settings.h"

extern char** environ;

namespace thb {
namespace {

// Bytes gathered before one system write.
constexpr size_t kBufferBytes = 64 * 1024;
// How much of a failing command's own output is looked at for its reason.
constexpr size_t kCommandMessageBytes = 512;
constexpr char kCommandMark = '|';
// How often a run that waits on its printer looks up (the wait's own checks: a key, a signal).
constexpr int kWaitStepMilliseconds = 100;
// How long a command given up has to end on SIGTERM before SIGKILL ends it.
constexpr int kTermGraceMilliseconds = 1000;

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

Status GivenUp(std::chrono::milliseconds stalled) {
  return Status::IoError("printing was given up: the printer had taken nothing for " +
                         std::to_string(stalled.count() / 1000) + " s");
}

std::string SystemReason(int error) {
  return std::strerror(error);
}

// Ignores SIGPIPE for as long as it lives, then puts back what was there: a command that stops
// reading makes the write fail with EPIPE instead of ending the program.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    installed_ = sigaction(SIGPIPE, &ignore, &previous_) == 0;
  }
  ~IgnoredSigpipe() {
    if (installed_) sigaction(SIGPIPE, &previous_, nullptr);
  }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  struct sigaction previous_ {};
  bool installed_ = false;
};

// Writes all bytes to a descriptor opened without blocking, going on after short writes and
// interruptions; while it takes nothing, `wait` is asked between looks (false gives up).
Status WriteToDescriptor(int fd, const char* data, size_t size, const PrinterWait& wait,
                         bool* given_up) {
  Clock::time_point moved = Clock::now();
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
        if (::poll(&ready, 1, kWaitStepMilliseconds) > 0) continue;
        if (wait && !wait(Since(moved))) {
          *given_up = true;
          return GivenUp(Since(moved));
        }
        continue;
      }
      const int error = errno;
      return error == ENOSPC ? Status::NoSpace(SystemReason(error))
                             : Status::IoError(SystemReason(error));
    }
    if (n == 0) return Status::NoSpace(SystemReason(ENOSPC));
    data += n;
    size -= static_cast<size_t>(n);
    moved = Clock::now();
  }
  return Status::Ok();
}

// The buffering both kinds of target share; a subclass says where a full buffer goes and how the
// run ends.
class BufferedOutput : public PrinterOutput {
 public:
  BufferedOutput(int fd, PrinterWait wait) : fd_(fd), wait_(std::move(wait)) {
    buffer_.reserve(kBufferBytes);
  }
  ~BufferedOutput() override { CloseDescriptor(); }

  Status Write(std::string_view bytes) override {
    if (!status_.ok()) return status_;
    if (buffer_.size() + bytes.size() >= kBufferBytes) {
      Flush();
      if (!status_.ok()) return status_;
      if (bytes.size() >= kBufferBytes) {
        status_ = WriteToDescriptor(fd_, bytes.data(), bytes.size(), wait_, &given_up_);
        return status_;
      }
    }
    buffer_.append(bytes);
    return status_;
  }

 protected:
  void Flush() {
    if (status_.ok() && !buffer_.empty()) {
      status_ = WriteToDescriptor(fd_, buffer_.data(), buffer_.size(), wait_, &given_up_);
    }
    buffer_.clear();
  }
  // Closes the descriptor once; a failing close is the run's failure if nothing failed before.
  void CloseDescriptor() {
    if (fd_ < 0) return;
    if (::close(fd_) != 0 && status_.ok() && errno != EINTR) {
      status_ = Status::IoError(SystemReason(errno));
    }
    fd_ = -1;
  }

  int fd_;
  PrinterWait wait_;
  Status status_;
  bool closed_ = false;
  bool given_up_ = false;

 private:
  std::string buffer_;
  IgnoredSigpipe sigpipe_;
};

class FileOutput final : public BufferedOutput {
 public:
  FileOutput(int fd, PrinterWait wait) : BufferedOutput(fd, std::move(wait)) {}
  Status Close() override {
    if (!closed_) {
      Flush();
      CloseDescriptor();
      closed_ = true;
    }
    return status_;
  }
};

class CommandOutput final : public BufferedOutput {
 public:
  CommandOutput(int fd, pid_t child, int messages, PrinterWait wait)
      : BufferedOutput(fd, std::move(wait)), child_(child), messages_(messages) {}
  // Dropped unclosed (the run given up, or unwound by the end a signal asks for): nothing more is
  // sent and the command is ended, never waited for.
  ~CommandOutput() override {
    if (!closed_) {
      closed_ = true;
      CloseDescriptor();
      EndCommand();
    }
    if (messages_ >= 0) ::close(messages_);
  }

  Status Close() override {
    if (closed_) return status_;
    closed_ = true;
    Flush();
    CloseDescriptor();
    if (given_up_) {
      // What the command does now is no longer awaited.
      EndCommand();
      return status_;
    }
    int wait_status = 0;
    const Clock::time_point start = Clock::now();
    for (;;) {
      const pid_t waited = ::waitpid(child_, &wait_status, WNOHANG);
      if (waited == child_) break;
      if (waited < 0 && errno != EINTR) return status_;  // not ours to wait for any more
      if (waited == 0) {
        ::poll(nullptr, 0, kWaitStepMilliseconds);
        if (wait_ && !wait_(Since(start))) {
          status_ = GivenUp(Since(start));
          EndCommand();
          return status_;
        }
      }
    }
    child_ = -1;
    // The command's own account of its failure says more than the broken pipe it caused.
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 0) {
      status_ = Status::IoError("the command ended with exit status " +
                                std::to_string(WEXITSTATUS(wait_status)) + CommandMessage());
    } else if (WIFSIGNALED(wait_status)) {
      status_ = Status::IoError("the command was ended by signal " +
                                std::to_string(WTERMSIG(wait_status)) + " (" +
                                strsignal(WTERMSIG(wait_status)) + ")");
    }
    return status_;
  }

 private:
  // ": " and the first line the command wrote, if it wrote any.
  std::string CommandMessage() const {
    if (messages_ < 0 || ::lseek(messages_, 0, SEEK_SET) != 0) return {};
    char text[kCommandMessageBytes];
    const ssize_t n = ::read(messages_, text, sizeof text);
    if (n <= 0) return {};
    std::string_view all(text, static_cast<size_t>(n));
    while (!all.empty() && (all.front() == '\n' || all.front() == '\r')) all.remove_prefix(1);
    const std::string_view line = all.substr(0, all.find_first_of("\r\n"));
    if (line.empty()) return {};
    return ": " + std::string(line);
  }

  // Ends the command and all it started (its process group): SIGTERM, and SIGKILL where that is
  // not enough within a second; then it is reaped.
  void EndCommand() {
    if (child_ <= 0) return;
    ::kill(-child_, SIGTERM);
    const Clock::time_point start = Clock::now();
    int wait_status = 0;
    for (;;) {
      const pid_t waited = ::waitpid(child_, &wait_status, WNOHANG);
      if (waited == child_ || (waited < 0 && errno != EINTR)) break;
      if (Since(start).count() >= kTermGraceMilliseconds) {
        ::kill(-child_, SIGKILL);
        while (::waitpid(child_, &wait_status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      ::poll(nullptr, 0, 10);
    }
    ::kill(-child_, SIGKILL);  // what it started and left behind
    child_ = -1;
  }

  pid_t child_;
  int messages_;
};

class FilePrinter final : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  const std::string& target() const override { return path_; }
  void LimitNewFileMode(uint32_t mode) override { mode_ = static_cast<mode_t>(mode) & 0666; }

  Status Open(std::unique_ptr<PrinterOutput>* output, const PrinterWait& wait) override {
    // Without waiting: a FIFO that nobody reads would hold the open for ever.
    const int fd = ::open(path_.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode_);
    if (fd < 0) {
      if (errno == ENXIO) return Status::IoError("nothing is reading from it (a FIFO)");
      return Status::IoError(SystemReason(errno));
    }
    *output = std::make_unique<FileOutput>(fd, wait);
    return Status::Ok();
  }

 private:
  std::string path_;
  mode_t mode_ = 0666;
};

class CommandPrinter final : public Printer {
 public:
  // The command runs in `directory`, the table's.
  CommandPrinter(std::string setting, std::string directory)
      : target_(std::move(setting)),
        command_(target_.substr(1)),
        directory_(std::move(directory)) {}
  const std::string& target() const override { return target_; }

  Status Open(std::unique_ptr<PrinterOutput>* output, const PrinterWait& wait) override {
    // An empty command would take the stream and end well, and what was printed would be gone.
    if (command_.find_first_not_of(" \t") == std::string::npos) {
      return Status::Invalid("no command follows the \"|\"");
    }
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return Status::IoError(SystemReason(errno));
    // Our end never blocks: a command that stops reading cannot hold the program.
    ::fcntl(pipe_ends[1], F_SETFL, ::fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
    // The command's output and errors go aside, never onto the screen thb draws.
    int messages = ::memfd_create("thb-printer", MFD_CLOEXEC);
    if (messages < 0) messages = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
    if (!directory_.empty() && directory_ != ".") {
      posix_spawn_file_actions_addchdir_np(&actions, directory_.c_str());
    }
    if (messages >= 0) {
      posix_spawn_file_actions_adddup2(&actions, messages, STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&actions, messages, STDERR_FILENO);
    }
    // The command gets the ordinary signal handling back, whatever thb has set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigmask(&attributes, &no_mask);
    // A process group of its own, so that a run given up ends all it started (a pipeline).
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::string shell = "/bin/sh", dash_c = "-c";
    char* argv[] = {shell.data(), dash_c.data(), command_.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, shell.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipe_ends[0]);
    if (error != 0) {
      ::close(pipe_ends[1]);
      if (messages >= 0) ::close(messages);
      return Status::IoError("the command could not start: " + SystemReason(error));
    }
    *output = std::make_unique<CommandOutput>(pipe_ends[1], child, messages, wait);
    return Status::Ok();
  }

 private:
  std::string target_;
  std::string command_;
  std::string directory_;
};

}  // namespace

std::unique_ptr<Printer> PrinterFromSetting(const char* setting, std::string_view directory) {
  if (setting == nullptr || *setting == '\0') {
    // In the current directory the file is named as the user knows it.
    if (directory.empty() || directory == ".") {
      return std::make_unique<FilePrinter>(std::string(kDefaultPrinterFile));
    }
    return std::make_unique<FilePrinter>(JoinPath(directory, kDefaultPrinterFile));
  }
  if (setting[0] == kCommandMark) {
    return std::make_unique<CommandPrinter>(setting, std::string(directory));
  }
  // A file named without a leading "/" is taken in the table's directory too.
  if (setting[0] == '/' || directory.empty() || directory == ".") {
    return std::make_unique<FilePrinter>(setting);
  }
  return std::make_unique<FilePrinter>(JoinPath(directory, setting));
}

std::unique_ptr<Printer> PrinterFromEnvironment(std::string_view directory) {
  const std::optional<std::string> setting = ReadSetting(kPrinterSetting);
  return PrinterFromSetting(setting ? setting->c_str() : nullptr, directory);
}

}  // namespace thb

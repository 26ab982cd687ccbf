#include "platform/desktop_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/settings.h"

namespace thb {

bool DesktopPresent() {
  return !SettingText("DISPLAY").empty() || !SettingText("WAYLAND_DISPLAY").empty();
}

namespace {

// In the grandchild, between fork and exec: only calls that are safe there. The exec's errno
// goes back through `report` (closed by a successful exec).
[[noreturn]] void RunOpener(const char* opener, const char* path, int report) {
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing >= 0) {
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(nothing, STDERR_FILENO);
  }
  // Its own session: the terminal's signals (a hang-up) are not its.
  ::setsid();
  char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(path), nullptr};
  ::execvp(opener, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t told = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

Status OpenOnDesktop(const std::string& opener, const std::string& path) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return Status::IoError(std::strerror(errno));
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return Status::IoError(std::string("cannot start ") + opener + ": " + std::strerror(error));
  }
  if (child == 0) {
    // The child only starts the opener and ends, so the opener is nobody's child to wait for.
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild == 0) RunOpener(opener.c_str(), path.c_str(), report[1]);
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    if (error == ENOENT) return Status::NotFound(opener + " is not installed");
    return Status::IoError(std::string("cannot start ") + opener + ": " + std::strerror(error));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Status::IoError(std::string("cannot start ") + opener);
  }
  return Status::Ok();
}

}  // namespace thb

#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace thb::tty {
namespace {

constexpr std::chrono::milliseconds kPollInterval{20};
constexpr char kEsc = '\x1b';

std::string Hex(std::string_view bytes) {
  std::string out;
  char digits[4];
  for (char c : bytes) {
    // Without the cast, a negative char would be sign-extended and print more than two digits.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    if (!out.empty()) out += ' ';
    out += digits;
  }
  return out;
}

}  // namespace

Proof Shows(std::string_view shown) {
  std::string text(shown);
  return {"shows \"" + text + "\"",
          [text](TmuxSession& tmux) { return tmux.Screen().find(text) != std::string::npos; }};
}

Proof Hides(std::string_view hidden) {
  std::string text(hidden);
  return {"no longer shows \"" + text + "\"",
          [text](TmuxSession& tmux) { return tmux.Screen().find(text) == std::string::npos; }};
}

Proof PaneReads(std::string format, std::string value) {
  return {format + " reads " + value,
          [format, value](TmuxSession& tmux) { return tmux.Format(format) == value; }};
}

Proof ProgramEnded() {
  return {"the shell is back in the foreground",
          [](TmuxSession& tmux) { return tmux.ForegroundChild() == 0; }};
}

Proof operator&&(Proof a, Proof b) {
  return {a.what + " and " + b.what,
          [a, b](TmuxSession& tmux) { return a.holds(tmux) && b.holds(tmux); }};
}

std::string BinaryPath(std::string_view program) {
  return std::string(THB_BIN_DIR) + "/" + std::string(program);
}

// argv must hold at least the program name, which is looked up on PATH when it has no slash.
// Standard error stays the caller's, so it is not part of the result.
std::string RunProgram(const std::vector<std::string>& argv, int* status) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // Output is drained to end of file before waitpid, because a child with more to say than the
  // pipe holds would otherwise block forever. End of file comes only because the parent has closed
  // its own write end.
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
  ::close(out[0]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // A child ended by a signal gives -1, and one whose exec failed gives 127.
  if (status) *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return output;
}

TmuxSession::TmuxSession(int columns, int rows, std::vector<std::string> environment,
                         std::string working_directory) {
  // A writable array, since mkdtemp replaces the X's in place.
  char socket_dir[] = "/tmp/thb-tty-XXXXXX";
  if (::mkdtemp(socket_dir) == nullptr) throw std::runtime_error("mkdtemp failed");
  socket_ = std::string(socket_dir) + "/tmux.sock";
  if (working_directory.empty()) {
    directory_ = std::string(socket_dir) + "/work";
    std::filesystem::create_directory(directory_);
  } else {
    directory_ = working_directory;
  }
  own_directory_ = true;
  // The shell gets a plain environment of its own: a UTF-8 locale, no colour settings of the
  // machine running the tests, and whatever the test adds.
  std::string shell = "env -u NO_COLOR -u COLORTERM -u ESCDELAY LANG=C.UTF-8 'PS1=$ '";
  for (const auto& setting : environment) shell += " '" + setting + "'";
  shell += " bash --norc --noprofile";
  Tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-c",
        directory_, shell});
  // Must follow new-session, which is what starts the server.
  Tmux({"set-option", "-s", "escape-time", "0"});
  if (!WaitForText("$")) throw std::runtime_error("the shell in tmux did not start");
}

TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  std::error_code ec;
  if (own_directory_) {
    // Removes the temporary directory with the socket and any default work directory; a
    // working_directory passed in from elsewhere stays. The error code keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::remove_all(std::filesystem::path(socket_).parent_path(), ec);
  }
}

std::string TmuxSession::Tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  // The exit status is dropped, so a failed tmux command shows up only as missing output or a wait
  // that times out.
  return RunProgram(args);
}

void TmuxSession::BeforeSending() {
  if (escape_unproven_) {
    ADD_FAILURE() << "keys sent after a lone Esc before a proof that it was taken: the program "
                     "may read them with it as one Alt key\n"
                  << Screen();
  }
}

void TmuxSession::AfterSending(bool ends_in_lone_escape) {
  escape_unproven_ = escape_unproven_ || ends_in_lone_escape;
}

void TmuxSession::Type(std::string_view command_line) {
  BeforeSending();
  Tmux({"send-keys", "-t", "0", "-l", std::string(command_line)});
  Tmux({"send-keys", "-t", "0", "Enter"});
}

void TmuxSession::Keys(std::initializer_list<std::string_view> names) {
  BeforeSending();
  std::vector<std::string> args = {"send-keys", "-t", "0"};
  for (auto name : names) args.emplace_back(name);
  Tmux(args);
  AfterSending(names.size() > 0 && (std::data(names)[names.size() - 1] == "Escape"));
}

void TmuxSession::Bytes(std::string_view bytes) {
  BeforeSending();
  std::vector<std::string> args = {"send-keys", "-t", "0", "-H"};
  std::istringstream hex(Hex(bytes));
  for (std::string byte; hex >> byte;) args.push_back(byte);
  Tmux(args);
  AfterSending(!bytes.empty() && bytes.back() == kEsc);
}

void TmuxSession::Text(std::string_view text) {
  BeforeSending();
  Tmux({"send-keys", "-t", "0", "-l", std::string(text)});
  AfterSending(!text.empty() && text.back() == kEsc);
}

testing::AssertionResult TmuxSession::Step(const std::function<void()>& send, const Proof& proof,
                                           std::chrono::milliseconds deadline) {
  if (proof.holds(*this)) {
    return testing::AssertionFailure() << "the proof \"" << proof.what
                                       << "\" held before the keys were sent: it proves nothing\n"
                                       << Screen();
  }
  send();
  if (!WaitUntil([&] { return proof.holds(*this); }, deadline)) {
    return testing::AssertionFailure()
           << "no proof that the keys were taken: waited for \"" << proof.what << "\"\n"
           << Screen();
  }
  escape_unproven_ = false;
  return testing::AssertionSuccess();
}

testing::AssertionResult TmuxSession::Press(std::initializer_list<std::string_view> names,
                                            const Proof& proof) {
  return Step([&] { Keys(names); }, proof);
}

testing::AssertionResult TmuxSession::PressBytes(std::string_view bytes, const Proof& proof) {
  return Step([&] { Bytes(bytes); }, proof);
}

testing::AssertionResult TmuxSession::PressText(std::string_view text, const Proof& proof) {
  return Step([&] { Text(text); }, proof);
}

std::string TmuxSession::Screen() {
  return Tmux({"capture-pane", "-t", "0", "-p"});
}

std::string TmuxSession::ScreenWithColours() {
  return Tmux({"capture-pane", "-t", "0", "-p", "-e"});
}

std::string TmuxSession::History() {
  return Tmux({"capture-pane", "-t", "0", "-p", "-S", "-"});
}

std::string TmuxSession::Row(int row) {
  std::istringstream lines(Screen());
  std::string line;
  for (int i = 1; std::getline(lines, line); ++i) {
    if (i == row) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      return line;
    }
  }
  // Reached when the row number is below 1 or past the captured lines.
  return "";
}

std::string TmuxSession::Format(std::string_view format) {
  std::string out = Tmux({"display-message", "-t", "0", "-p", std::string(format)});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // Tested before the clock, so the condition is tried at least once even with a zero deadline.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds deadline) {
  // Rows are separated by newlines in the capture, so text that wraps onto a second row is not
  // found.
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, deadline);
}

std::string TmuxSession::CookedModesOff() {
  static constexpr std::string_view kCookedModes[] = {"icanon", "echo",  "isig",
                                                      "icrnl",  "opost", "ixon"};
  Type(
      "stty -a | tr -s ' ;' '\\n' | grep -xE -- '-?(icanon|echo|isig|icrnl|opost|ixon)'"
      " | paste -sd' ' | sed 's/^/modes: /; s/$/ ./'");
  std::string modes;
  const bool answered = WaitUntil([&] {
    std::istringstream lines(Screen());
    for (std::string line; std::getline(lines, line);) {
      // The answer ends in " ." so that whatever an earlier program left further along the same
      // row (a crash report written over the screen, say) cannot merge into the last flag.
      if (line.rfind("modes: ", 0) == 0) modes = line.substr(0, line.find(" .") + 1);
    }
    return !modes.empty();
  });
  if (!answered) return "no answer";
  std::string off;
  for (std::string_view flag : kCookedModes) {
    // The surrounding spaces tell a set flag from a cleared one: in "modes: icanon -echo isig "
    // the search for " echo " fails, so echo is reported as off.
    const std::string on = " " + std::string(flag) + " ";
    if (modes.find(on) == std::string::npos) off += (off.empty() ? "" : " ") + std::string(flag);
  }
  return off;
}

void TmuxSession::LogOutput(const std::string& path) {
  Tmux({"pipe-pane", "-t", "0", "-o", "cat >> '" + path + "'"});
}

pid_t TmuxSession::ForegroundChild() {
  const std::string shell = Format("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  // Stays 0 when the kernel's list of the shell's children is empty or cannot be read; otherwise
  // the first one listed is taken.
  pid_t child = 0;
  children >> child;
  return child;
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::CloseWindow() {
  Tmux({"kill-window", "-t", "0"});
}

}  // namespace thb::tty

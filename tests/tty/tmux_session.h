// TmuxSession: a real terminal for the real-terminal tests. Each session is a private tmux
// server (its own socket, no configuration file, escape-time 0) with one 80 x 25 window
// running a plain shell; the test types command lines into it, sends keys by tmux name or as
// raw bytes, and reads the screen back, with or without colours. Everything waits by polling
// with a deadline, never by a fixed sleep alone. The server is killed when the session ends.
//
// A key sent to a program is a step: Step sends it and waits for a proof that the program took
// it, a change on the terminal that only that key causes. A proof that already holds before the
// key is sent proves nothing and fails the step, so no test reads a screen the key has not yet
// reached. A lone Esc waits for its proof before anything else is sent: a key after it within
// the program's Esc timeout would make the two one Alt key.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace thb::tty {

// The built programs' directory, from the build.
std::string BinaryPath(std::string_view program);

class TmuxSession;

// Evidence on the terminal that a key was taken: what it is (for the failure message), and the
// test of it.
struct Proof {
  std::string what;
  std::function<bool(TmuxSession&)> holds;
};
// The screen holds `text` / no longer holds it.
Proof Shows(std::string_view text);
Proof Hides(std::string_view text);
// A tmux format of the pane reads `value` ("#{cursor_flag}" "0": no cursor shown).
Proof PaneReads(std::string format, std::string value);
// The program in the foreground has ended: the shell is back at its prompt.
Proof ProgramEnded();
// Both hold.
Proof operator&&(Proof a, Proof b);

class TmuxSession {
 public:
  static constexpr std::chrono::seconds kDefaultDeadline{20};

  // Starts the server and its shell in an empty directory of its own (working_directory, or
  // a fresh temporary one). `environment` adds NAME=value settings (no single quotes in them)
  // for the shell, whose prompt is "$ ".
  explicit TmuxSession(int columns = 80, int rows = 25, std::vector<std::string> environment = {},
                       std::string working_directory = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::string& directory() const { return directory_; }

  // Types a command line into the shell and presses Enter.
  void Type(std::string_view command_line);
  // Keys by tmux name ("F1", "C-End", "BTab", "M-i", "Escape").
  void Keys(std::initializer_list<std::string_view> names);
  // Raw bytes, as a terminal would send them.
  void Bytes(std::string_view bytes);
  // Literal text, character by character.
  void Text(std::string_view text);

  // The screen as text (capture-pane -p), and with colour sequences (-e).
  std::string Screen();
  std::string ScreenWithColours();
  // The screen with all the lines that scrolled off it above.
  std::string History();
  // One row, 1-based, without trailing blanks.
  std::string Row(int row);
  // A tmux format of the pane ("#{alternate_on}", "#{cursor_flag}", "#{pane_pid}").
  std::string Format(std::string_view format);

  // Sends with `send` and waits until `proof` holds; fails at once when it held before anything
  // was sent, and when the deadline passes first. The failure says which proof and shows the
  // screen.
  testing::AssertionResult Step(const std::function<void()>& send, const Proof& proof,
                                std::chrono::milliseconds deadline = kDefaultDeadline);
  testing::AssertionResult Press(std::initializer_list<std::string_view> names, const Proof& proof);
  testing::AssertionResult PressBytes(std::string_view bytes, const Proof& proof);
  testing::AssertionResult PressText(std::string_view text, const Proof& proof);

  // Polls until `done` holds; false when the deadline passes first.
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds deadline = kDefaultDeadline);
  // Polls until the screen holds `text`.
  bool WaitForText(std::string_view text, std::chrono::milliseconds deadline = kDefaultDeadline);

  // Asks the shell's terminal for its modes (stty) and returns the cooked-mode flags that are
  // off ("icanon echo" …), empty when the terminal is fully back in cooked mode; "no answer"
  // when stty's line never appeared.
  std::string CookedModesOff();

  // The process the shell is running in the foreground (0 when none).
  pid_t ForegroundChild();
  // The pane's size.
  void Resize(int columns, int rows);
  // Copies everything the program in the pane writes to the terminal from now on, as bytes, to
  // the file at `path` (tmux pipe-pane).
  void LogOutput(const std::string& path);
  // Closes the window, as a user closes a terminal: what runs in it is hung up. The session
  // can do nothing more afterwards.
  void CloseWindow();

 private:
  std::string Tmux(std::vector<std::string> args);
  // Sending anything while a lone Esc has not been proven taken fails the test.
  void BeforeSending();
  void AfterSending(bool ends_in_lone_escape);

  std::string socket_;
  std::string directory_;
  bool own_directory_ = false;
  bool escape_unproven_ = false;
};

// Runs argv (no shell) and returns its standard output; the exit status in `status`.
std::string RunProgram(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace thb::tty

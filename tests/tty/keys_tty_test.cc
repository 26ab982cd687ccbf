// thbtool keys in a real terminal (tmux): keys by name and as raw bytes come out decoded,
// box characters and colours reach the screen, and every way out leaves the terminal as the
// shell had it: cooked mode, cursor shown, alternate screen left.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "tmux_session.h"

namespace thb::tty {
namespace {

constexpr std::string_view kTitle = "[ THB key check ]";
constexpr std::string_view kHeading = "Key               Code";

// The newest key line of the checker: the last non-blank line of its list.
std::string LastKeyLine(const std::string& screen) {
  std::istringstream lines(screen);
  std::string line, last;
  bool in_list = false;
  while (std::getline(lines, line)) {
    if (line.find(kHeading) != std::string::npos) {
      in_list = true;
      continue;
    }
    if (!in_list) continue;
    // Between the frame's double bars ("║"), trimmed.
    size_t left = line.find("║");
    size_t right = line.rfind("║");
    if (left == std::string::npos || right == left) continue;
    std::string inside = line.substr(left + 3, right - left - 3);
    size_t first = inside.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    inside = inside.substr(first, inside.find_last_not_of(' ') - first + 1);
    last = inside;
  }
  return last;
}

class KeysInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbtool")))
        << "build thbtool first: " << BinaryPath("thbtool");
    Start();
  }

  // Starts the checker alone on its command line: bash drops the rest of a list whose
  // program died of SIGINT or was stopped, so the exit status is asked for afterwards.
  void Start() {
    tmux_.Type("clear; echo before the check");
    ASSERT_TRUE(tmux_.WaitForText("before the check"));
    tmux_.Type(BinaryPath("thbtool") + " keys");
    ASSERT_TRUE(tmux_.WaitForText(kTitle)) << tmux_.Screen();
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Format("#{alternate_on}") == "1"; }));
  }

  // Sends, then waits for the checker to show `expected` as its newest line (which it did not
  // show before).
  void ExpectDecoded(const std::function<void()>& send, std::string_view expected) {
    const Proof newest{"the newest line reads \"" + std::string(expected) + "\"",
                       [expected](TmuxSession& tmux) {
                         return LastKeyLine(tmux.Screen()).rfind(expected, 0) == 0;
                       }};
    EXPECT_TRUE(tmux_.Step(send, newest))
        << "newest line \"" << LastKeyLine(tmux_.Screen()) << "\"";
  }
  // Esc twice ends the checker.
  void Quit() { ASSERT_TRUE(tmux_.Press({"Escape", "Escape"}, ProgramEnded())); }

  // The shell is back and the terminal is as it left it.
  void ExpectRestored(std::string_view exit_line) {
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.ForegroundChild() == 0; })) << tmux_.Screen();
    tmux_.Type("echo \"exit=$?\"");
    ASSERT_TRUE(tmux_.WaitForText(exit_line)) << tmux_.Screen();
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
    // The normal screen is back, with what was there before the check.
    EXPECT_NE(tmux_.History().find("before the check"), std::string::npos);
    EXPECT_EQ(tmux_.History().find(kTitle), std::string::npos);
    // Cooked mode: none of its flags may be off.
    EXPECT_EQ(tmux_.CookedModesOff(), "") << tmux_.Screen();
  }

  pid_t Checker() {
    pid_t pid = 0;
    EXPECT_TRUE(tmux_.WaitUntil([&] { return (pid = tmux_.ForegroundChild()) > 0; }));
    return pid;
  }

  TmuxSession tmux_;
};

TEST_F(KeysInTmux, KeysByNameComeOutDecoded) {
  struct Case {
    std::string_view tmux_name;
    std::string_view shown;
  };
  // No two neighbours decode alike, so each new line is told from the one before.
  const Case kCases[] = {
      {"F1", "F1                scan code  59"},
      {"F2", "F2                scan code  60"},
      {"F10", "F10               scan code  68"},
      {"S-F1", "Shift-F1          scan code  84"},
      {"C-F2", "Ctrl-F2           scan code  95"},
      {"M-F4", "Alt-F4            scan code 107"},
      {"Up", "Up                scan code  72"},
      {"Down", "Down              scan code  80"},
      {"Left", "Left              scan code  75"},
      {"Right", "Right             scan code  77"},
      {"Home", "Home              scan code  71"},
      {"End", "End               scan code  79"},
      {"PPage", "PgUp              scan code  73"},
      {"NPage", "PgDn              scan code  81"},
      {"IC", "Ins               scan code  82"},
      {"DC", "Del               scan code  83"},
      {"C-End", "Ctrl-End          scan code 117"},
      {"C-NPage", "Ctrl-PgDn         scan code 118"},
      {"C-Home", "Ctrl-Home         scan code 119"},
      {"C-PPage", "Ctrl-PgUp         scan code 132"},
      {"C-Left", "Ctrl-Left         scan code 115"},
      {"C-Right", "Ctrl-Right        scan code 116"},
      {"Tab", "Tab               character   9, scan code  15"},
      {"BTab", "Shift-Tab         scan code  15"},
      {"Enter", "Enter             character  13, scan code  28"},
      {"BSpace", "Backspace         character   8, scan code  14"},
      {"C-a", "Ctrl-A            character   1, scan code  30"},
      {"C-c", "Ctrl-C            character   3, scan code  46"},
      {"C-s", "Ctrl-S            character  19, scan code  31"},
      {"C-q", "Ctrl-Q            character  17, scan code  16"},
      {"C-\\", "∟                 character  28"},  // not the quit character
      {"C-o", "Ctrl-O            character  15, scan code  24"},
      {"C-x", "Ctrl-X            character  24, scan code  45"},
      {"M-i", "Alt-I             scan code  23"},
      {"M-d", "Alt-D             scan code  32"},
      {"M-1", "Alt-1             scan code 120"},
      {"x", "x                 character 120, scan code  45"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tmux_name);
    ExpectDecoded([&] { tmux_.Keys({c.tmux_name}); }, c.shown);
  }
  // A lone Esc is a key too, told from Alt by the pause after it.
  ExpectDecoded([&] { tmux_.Keys({"Escape"}); }, "Esc               character  27, scan code   1");
  ExpectDecoded([&] { tmux_.Keys({"y"}); }, "y                 character 121");
  Quit();
  ExpectRestored("exit=0");
}

TEST_F(KeysInTmux, RawSequencesOfOtherTerminalsComeOutDecoded) {
  struct Case {
    std::string_view bytes;
    std::string_view shown;
  };
  const Case kCases[] = {
      {"\x1bOP", "F1                scan code  59"},               // xterm SS3
      {"\x1b[[B", "F2                scan code  60"},              // Linux console
      {"\x1b[13~", "F3                scan code  61"},             // rxvt
      {"\x1b[8^", "Ctrl-End          scan code 117"},              // rxvt Ctrl
      {"\x1b[1;5H", "Ctrl-Home         scan code 119"},            // xterm CSI modifiers
      {"\x1b[97;5u", "Ctrl-A            character   1"},           // Kitty
      {"\x1b[27;3;105~", "Alt-I             scan code  23"},       // xterm modifyOtherKeys
      {"\xc3\xa9", "é                 character 130"},             // UTF-8 to code page 437
      {"\x1b[200~q\x1b[201~", "q                 character 113"},  // paste markers swallowed
      {"\x1b[<0;10;5M\x1b[I"
       "w",
       "w                 character 119"},                // mouse, focus
      {"\x1b\x1b[A", "Alt-Up            scan code 152"},  // rxvt Alt
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    ExpectDecoded([&] { tmux_.Bytes(c.bytes); }, c.shown);
  }
  ASSERT_TRUE(tmux_.PressBytes("\x1b\x1b", ProgramEnded()));
  ExpectRestored("exit=0");
}

TEST_F(KeysInTmux, BoxCharactersAndColoursReachTheScreen) {
  std::string screen = tmux_.Screen();
  EXPECT_NE(screen.find("╔════"), std::string::npos);
  EXPECT_NE(screen.find("▒▒▒"), std::string::npos);
  std::string colours = tmux_.ScreenWithColours();
  // Light grey on blue desktop, yellow frame, bright white text, the dark shadow.
  for (const char* sgr : {"\x1b[37m", "\x1b[44m", "\x1b[93m", "\x1b[97m", "\x1b[40m"}) {
    EXPECT_NE(colours.find(sgr), std::string::npos) << testing::PrintToString(std::string(sgr));
  }
  Quit();
  ExpectRestored("exit=0");
}

// NO_COLOR gives the monochrome adapter: intensity as bold, no colours at all on the wire.
TEST(KeysInTmuxWithoutColour, NoColorShowsTheMonochromeAdapter) {
  TmuxSession tmux(80, 25, {"NO_COLOR=1"});
  tmux.Type(BinaryPath("thbtool") + " keys");
  ASSERT_TRUE(tmux.WaitForText(kTitle)) << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"F1"}, Shows("scan code  59")));
  std::string colours = tmux.ScreenWithColours();
  EXPECT_NE(colours.find("╔"), std::string::npos);
  EXPECT_NE(colours.find("\x1b[1m"), std::string::npos) << "bright text shows bold";
  // tmux writes 39 and 49 (default colours) itself; any colour number is ours.
  for (int sgr : {30, 31, 32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 44, 45, 46, 47, 90, 97}) {
    for (std::string form :
         {"\x1b[" + std::to_string(sgr) + "m", ";" + std::to_string(sgr) + "m"}) {
      EXPECT_EQ(colours.find(form), std::string::npos) << "colour " << sgr;
    }
  }
  ASSERT_TRUE(tmux.Press({"Escape", "Escape"}, ProgramEnded()));
  EXPECT_TRUE(tmux.WaitUntil([&] { return tmux.Format("#{alternate_on}") == "0"; }));
}

struct EndingSignal {
  int signal;
  const char* exit_line;
};

TEST_F(KeysInTmux, SignalsFromOutsideRestoreTheTerminal) {
  // One run per signal: the fixture started the first; later ones start again.
  const EndingSignal kSignals[] = {
      {SIGTERM, "exit=143"},
      {SIGHUP, "exit=129"},
      {SIGINT, "exit=130"},
      {SIGABRT, "exit=134"},
      // A crash signal goes on to the handler before ours (a sanitizer's, which then chooses
      // the exit status) or to the default.
      {SIGSEGV, "exit="}};
  bool first = true;
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.exit_line);
    if (!first) Start();
    first = false;
    pid_t checker = Checker();
    ASSERT_GT(checker, 0);
    ASSERT_EQ(::kill(checker, s.signal), 0);
    ExpectRestored(s.exit_line);
  }
}

TEST_F(KeysInTmux, SuspendAndResumeRedraw) {
  pid_t checker = Checker();
  ASSERT_GT(checker, 0);
  // Sent from outside, and typed: Ctrl-Z, the terminal's suspend character, stays one.
  const std::function<void()> suspends[] = {[&] { ASSERT_EQ(::kill(checker, SIGTSTP), 0); },
                                            [&] { tmux_.Keys({"C-z"}); }};
  for (const auto& suspend : suspends) {
    ASSERT_TRUE(tmux_.Step(suspend, PaneReads("#{alternate_on}", "0") && Shows("Stopped")));
    ASSERT_TRUE(
        tmux_.Step([&] { tmux_.Type("fg"); }, PaneReads("#{alternate_on}", "1") && Shows(kTitle)));
    // Raw mode again: keys still reach the checker.
    ExpectDecoded([&] { tmux_.Keys({"F6"}); }, "F6                scan code  64");
    ExpectDecoded([&] { tmux_.Keys({"F7"}); }, "F7                scan code  65");
  }
  // Suspended while too small, it comes back with its notice, not to an empty screen.
  tmux_.Resize(80, 23);
  ASSERT_TRUE(tmux_.WaitForText("The terminal is too small.")) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"C-z"}, PaneReads("#{alternate_on}", "0") && Shows("Stopped")));
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Type("fg"); },
                         PaneReads("#{alternate_on}", "1") && Shows("The terminal is too small.")));
  tmux_.Resize(80, 25);
  ASSERT_TRUE(tmux_.WaitForText(kTitle)) << tmux_.Screen();
  Quit();
  ExpectRestored("exit=0");
}

TEST_F(KeysInTmux, ASmallTerminalShowsANoticeUntilEnlarged) {
  tmux_.Resize(80, 23);
  ASSERT_TRUE(tmux_.WaitForText("The terminal is too small.")) << tmux_.Screen();
  std::string words = tmux_.Screen();
  std::replace(words.begin(), words.end(), '\n', ' ');
  EXPECT_NE(words.find("needs 80 x 24"), std::string::npos) << words;
  EXPECT_NE(words.find("this one is 80 x 23."), std::string::npos) << words;
  tmux_.Resize(80, 25);
  ASSERT_TRUE(tmux_.WaitForText(kTitle)) << tmux_.Screen();
  ExpectDecoded([&] { tmux_.Keys({"F8"}); }, "F8                scan code  66");
  Quit();
  ExpectRestored("exit=0");
}

}  // namespace
}  // namespace thb::tty

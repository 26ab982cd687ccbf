#include "tools/keys_command.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"

namespace thb {
namespace {

// The checker's screen at the moment it waits for the last key of a script.
struct KeysRun {
  HeadlessConsole console;
  std::string last_screen;
  PcScreen last;

  void Run(std::initializer_list<ScriptEntry> keys) {
    console.Keys(keys);
    console.SetPresentHook([this](const PcScreen&) {
      if (console.keys_left() == 1) {
        last_screen = console.Text();
        last = console.Screen();
      }
    });
    RunKeysSession(console);
  }
};

TEST(KeysCommand, ShowsEachKeyDecodedUntilEscTwice) {
  KeysRun run;
  run.Run({"F1", "a", "Ctrl-End", "Shift-Tab", "Ctrl-C", "Esc", "Alt-I", "Esc", "Esc"});
  const std::string& s = run.last_screen;
  EXPECT_NE(s.find("╔"), std::string::npos);
  EXPECT_NE(s.find("[ THB key check ]"), std::string::npos);
  for (const char* line : {
           "F1                scan code  59 (extended key)",
           "a                 character  97, scan code  30",
           "Ctrl-End          scan code 117 (extended key)",
           "Shift-Tab         scan code  15 (extended key)",
           "Ctrl-C            character   3, scan code  46",
           "Esc               character  27, scan code   1",
           "Alt-I             scan code  23 (extended key)",
       }) {
    EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
  }
  // One Esc alone did not end it; the second of a pair did, and the screen is left blank.
  EXPECT_EQ(run.console.keys_left(), 0u);
  EXPECT_EQ(run.console.Row(3), std::string(80, ' '));
  // The frame in its colours, with a shadow to the right of the window.
  EXPECT_EQ(run.last.attr(3, 10), 0x1E);  // top left corner of the frame
  EXPECT_EQ(run.last.attr(4, 70), 0x08);  // shadow right of the window
  EXPECT_EQ(run.last.attr(2, 70), 0x17);  // desktop above the shadow
  EXPECT_EQ(run.last.ch(2, 70), 0xB1);
  EXPECT_EQ(run.console.Attr(1, 1), 0x07);
}

TEST(KeysCommand, OldKeysScrollOffTheTop) {
  KeysRun run;
  std::vector<std::string> letters;
  for (char c = 'a'; c <= 'z'; ++c) letters.push_back(std::string(1, c));
  for (const auto& l : letters) run.console.Keys({l});
  run.Run({"Esc", "Esc"});
  EXPECT_EQ(run.last_screen.find("a                 character  97"), std::string::npos);
  EXPECT_NE(run.last_screen.find("z                 character 122"), std::string::npos);
  EXPECT_NE(run.last_screen.find("Esc               character  27"), std::string::npos);
}

}  // namespace
}  // namespace thb

// The menu demonstration in a real terminal (tmux): the bar, a pull-down and its submenu, a
// dialog and the form answer keys as in the headless tests, and quitting gives the terminal
// back as the shell had it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tmux_session.h"

namespace thb::tty {
namespace {

class MenuDemoInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("menu_demo")))
        << "build menu_demo first: " << BinaryPath("menu_demo");
    tmux_.Type("clear; echo before the demo");
    ASSERT_TRUE(tmux_.WaitForText("before the demo"));
    tmux_.Type(BinaryPath("menu_demo"));
    ASSERT_TRUE(tmux_.WaitForText("Work window")) << tmux_.Screen();
    ASSERT_TRUE(tmux_.WaitForText("F2-pull  F10-top")) << tmux_.Screen();
  }
  // Sends keys and waits for the text to appear.
  void Expect(std::initializer_list<std::string_view> keys, std::string_view text) {
    tmux_.Keys(keys);
    EXPECT_TRUE(tmux_.WaitForText(text)) << "waiting for \"" << text << "\"\n" << tmux_.Screen();
  }
  // Sends keys and waits for the text to go.
  void ExpectGone(std::initializer_list<std::string_view> keys, std::string_view text) {
    tmux_.Keys(keys);
    EXPECT_TRUE(tmux_.WaitUntil([&] { return tmux_.Screen().find(text) == std::string::npos; }))
        << "waiting for \"" << text << "\" to go\n"
        << tmux_.Screen();
  }
  TmuxSession tmux_;
};

TEST_F(MenuDemoInTmux, MenusDialogsAndTheFormAnswerAndQuittingRestoresTheTerminal) {
  Expect({"F10"}, "LTR-cmd  ESC-return");
  Expect({"Enter"}, "Options");
  Expect({"o"}, "Mono");
  Expect({"m"}, "► Mono");
  ExpectGone({"Escape"}, "Plain");
  Expect({"Right"}, "Count");
  Expect({"n"}, "Tallyvane");
  tmux_.Text("Ada");
  Expect({"Enter"}, "Form");
  Expect({"f"}, "CR-edit");
  tmux_.Text("hello");
  Expect({"Enter"}, "hello");
  ExpectGone({"Escape"}, "CR-edit");
  EXPECT_NE(tmux_.Row(7).find("hello"), std::string::npos) << tmux_.Screen();
  // Alt-X quits through the File menu.
  tmux_.Keys({"M-x"});
  ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.ForegroundChild() == 0; })) << tmux_.Screen();
  tmux_.Type("echo \"exit=$?\"");
  ASSERT_TRUE(tmux_.WaitForText("exit=0")) << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
  EXPECT_NE(tmux_.History().find("before the demo"), std::string::npos);
  EXPECT_EQ(tmux_.CookedModesOff(), "") << tmux_.Screen();
}

}  // namespace
}  // namespace thb::tty

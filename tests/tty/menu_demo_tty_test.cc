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
  TmuxSession tmux_;
};

TEST_F(MenuDemoInTmux, MenusDialogsAndTheFormAnswerAndQuittingRestoresTheTerminal) {
  ASSERT_TRUE(tmux_.Press({"F10"}, Shows("LTR-cmd  ESC-return")));
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("Options")));
  ASSERT_TRUE(tmux_.Press({"o"}, Shows("Mono")));
  ASSERT_TRUE(tmux_.Press({"m"}, Shows("► Mono")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Plain")));
  ASSERT_TRUE(tmux_.Press({"Right"}, Shows("Name")));  // the Edit menu
  ASSERT_TRUE(tmux_.Press({"n"}, Shows("Tallyvane")));
  ASSERT_TRUE(tmux_.PressText("Ada", Shows("Ada") && Hides("Tallyvane")));
  ASSERT_TRUE(tmux_.Press({"Enter"}, Hides("Ada")));  // the dialog closed
  // The form: CR-edit while a field is chosen, CR-enter while it is typed in.
  ASSERT_TRUE(tmux_.Press({"f"}, Shows("CR-edit")));
  ASSERT_TRUE(tmux_.PressText("hello", Shows("hello") && Hides("CR-edit")));
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("CR-edit")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("CR-edit")));
  EXPECT_NE(tmux_.Row(7).find("hello"), std::string::npos) << tmux_.Screen();
  // Alt-X quits through the File menu.
  ASSERT_TRUE(tmux_.Press({"M-x"}, ProgramEnded()));
  tmux_.Type("echo \"exit=$?\"");
  ASSERT_TRUE(tmux_.WaitForText("exit=0")) << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
  EXPECT_NE(tmux_.History().find("before the demo"), std::string::npos);
  EXPECT_EQ(tmux_.CookedModesOff(), "") << tmux_.Screen();
}

}  // namespace
}  // namespace thb::tty

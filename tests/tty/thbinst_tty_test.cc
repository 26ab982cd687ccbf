// The installer's typical road in a real terminal (tmux), keys sent as a terminal sends them: a
// new table file created, a choice entry and a printer code changed, the programs copied to a
// directory of their own, Alt-X; the terminal comes back, the copied thb runs, and the table file
// written there holds the changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/tty/tmux_session.h"
#include "tests/tty/tty_steps.h"

namespace thb::tty {
namespace {

class ThbinstInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbinst"))) << "build thbinst first";
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    std::filesystem::create_directories(tmux_.directory() + "/home");
  }
  static bool Runnable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
  }

  // A: is where the built programs are; C: is home/ in the session's directory.
  TmuxSession tmux_;
};

TEST_F(ThbinstInTmux, CreateEditCopyAndQuit) {
  const std::string home = tmux_.directory() + "/home";
  tmux_.Type("clear; THB_DRIVE_C=" + home + " " + BinaryPath("thbinst") + "; echo \"exit=$?\"");
  ASSERT_TRUE(tmux_.WaitForText("Alt-X - Exit")) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("THBINSTall v1.0"), std::string::npos);

  // Files: Create new file.
  ASSERT_TRUE(tmux_.Press({"M-f"}, Shows("Create new file")));
  ASSERT_TRUE(tmux_.PressText("c", Hides("Create new file")));

  // Choice-Menus: modify "Fund", its second entry becomes "Index Fund"; Esc ends the form and
  // the pull-down is back, Esc closes it, Esc leaves the bar (the work window's status line).
  ASSERT_TRUE(tmux_.Press({"M-c"}, Shows("Modify a menu")));
  ASSERT_TRUE(tmux_.PressText("m", Shows("A. Fund")));
  ASSERT_TRUE(tmux_.PressBytes("\r", Shows("Bond Fund")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Bytes("\x1b[B\x1b[B");  // Down to entry 2
        tmux_.Text("Index Fund");
        tmux_.Bytes("\r");
        tmux_.Keys({"Escape"});
      },
      Shows("Add a menu")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Add a menu")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Shows("F2-pull  F10-top")));

  // Printer-Defaults: Change Printer, 66 lines per page; Esc sends the form behind.
  ASSERT_TRUE(tmux_.Press({"M-p"}, Shows("Change Printer")));
  ASSERT_TRUE(tmux_.PressText("c", Shows("Lines per Page:")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("66");
        tmux_.Bytes("\r");
        tmux_.Keys({"Escape"});
      },
      Hides("Lines per Page:")));

  // The hard drive: the defaults copy into C:\THB when the form is left with Esc, and the window
  // goes behind once the copy is done. (Its "being loaded" messages last only as long as each
  // file's copy, which no poll of the screen is sure to catch: the headless test sees them.)
  ASSERT_TRUE(tmux_.Press({"M-3"}, Shows("Hard Drive installation procedure")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Hard Drive installation procedure")));
  const std::string thb_dir = home + "/THB";
  EXPECT_TRUE(Runnable(thb_dir + "/thb"));
  EXPECT_TRUE(Runnable(thb_dir + "/thbinst"));

  ASSERT_TRUE(tmux_.Press({"M-x"}, ProgramEnded()));
  ASSERT_TRUE(tmux_.WaitUntil([&] { return ShowsLine("exit=0").holds(tmux_); })) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("This concludes the installation of Tallyvane Holdings Book"),
            std::string::npos)
      << tmux_.Screen();
  EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux_.CookedModesOff(), "");

  // The copies run; the table file is where they are and holds the changes.
  EXPECT_FALSE(std::filesystem::exists(tmux_.directory() + "/THBTable.FIL"));
  int status = -1;
  RunProgram({thb_dir + "/thb", "--version"}, &status);
  EXPECT_EQ(status, 0);
  const std::string dump =
      RunProgram({BinaryPath("thbtool"), "dump", thb_dir + "/THBTable.FIL"}, &status);
  EXPECT_EQ(status, 0) << dump;
  EXPECT_NE(dump.find("choice menu 1 \"Fund\": A=\" \" B=\"Index Fund\" C=\"Cert of Deposit\""),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("printer lines 66 chars 80 reset 27 64 |"), std::string::npos) << dump;
}

// A table file that cannot be written (here a directory stands where THBTable.NEW is made): the
// screen's "Disk Write Error" stays at the prompt with a line saying why and what became of the
// file, exit status 1, and the terminal is restored.
TEST_F(ThbinstInTmux, ADiskWriteErrorIsExplainedAtThePrompt) {
  std::filesystem::create_directories(tmux_.directory() + "/THBTable.NEW/in-the-way");
  tmux_.Type("clear; " + BinaryPath("thbinst") + "; echo \"exit=$?\"");
  // Told at the start, before anything is done; Y goes on.
  ASSERT_TRUE(tmux_.WaitForText("The table file cannot be saved here.")) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"y"}, Hides("The table file cannot be saved here.")));
  ASSERT_TRUE(tmux_.Press({"M-x"}, Shows("The changes of this run are not saved yet.")));
  // Q asks once more before the run's changes are given up.
  ASSERT_TRUE(tmux_.Press({"q"}, Shows("Leave without saving?")));
  ASSERT_TRUE(tmux_.Press({"y"}, ProgramEnded()));
  ASSERT_TRUE(tmux_.WaitUntil([&] { return ShowsLine("exit=1").holds(tmux_); })) << tmux_.Screen();
  const std::string screen = tmux_.Screen();
  EXPECT_NE(screen.find("Disk Write Error"), std::string::npos) << screen;
  EXPECT_NE(screen.find("THBINST: Disk Write Error (exists: create ./THBTable.NEW"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("was not written"), std::string::npos) << screen;
  EXPECT_FALSE(std::filesystem::exists(tmux_.directory() + "/THBTable.FIL"));
  EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux_.CookedModesOff(), "");
}

}  // namespace
}  // namespace thb::tty

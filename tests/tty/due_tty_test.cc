// What is due, in a real terminal: the main menu's row under the menu tells the dates due
// within 30 days (counted from the day THB_TODAY names), and the title screen does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tmux_session.h"
#include "tty_steps.h"

namespace thb::tty {
namespace {

TEST(DueInTmux, TheMainMenuTellsTheDatesDue) {
  TmuxSession tmux(80, 25, {"THB_TODAY=2027-01-04"});
  MakeTable(tmux.directory());
  const std::string csv = (std::filesystem::path(tmux.directory()) / "policies.csv").string();
  {
    std::ofstream out(csv);
    out << "Company,Date Expires\nAcme Insurance,01/14/27\nBeta Mutual,02/13/27\n";
  }
  int status = -1;
  RunProgram(
      {BinaryPath("thbtool"), "import", tmux.directory() + "/THBTable.FIL", "--subject", "0", csv},
      &status);
  ASSERT_EQ(status, 0);
  StartThb(tmux);
  ASSERT_TRUE(tmux.WaitForText("Hit any key to access menu")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("due within"), std::string::npos);
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows("1 date due within 30 days ─ thbtool due")));
  EXPECT_EQ(tmux.Row(22), std::string(20, ' ') + "1 date due within 30 days ─ thbtool due");
  ASSERT_TRUE(tmux.Press({"Escape"}, Hides("due within")));
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows("exit to DOS") && Shows("1 date due within")));
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ProgramEnded()));
}

}  // namespace
}  // namespace thb::tty

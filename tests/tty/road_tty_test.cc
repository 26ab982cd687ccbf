// The typical road in a real terminal (tmux), keys sent as a terminal sends them: "Household
// Inventory" picked, a record added field by field, "exit to DOS"; a new start shows it, and
// `thbtool dump` prints its fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tty/tmux_session.h"
#include "tests/tty/tty_steps.h"

namespace thb::tty {
namespace {

class RoadInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbtool"))) << "build thbtool first";
    MakeTable(tmux_.directory());
  }

  // Starts thb and opens Household Inventory (line 3 of the main menu) with the arrow keys as
  // an xterm sends them.
  void OpenHouseholdInventory() {
    tmux_.Type("clear; " + BinaryPath("thb") + "; echo \"exit=$?\"");
    ASSERT_TRUE(tmux_.WaitForText("Hit any key to access menu")) << tmux_.Screen();
    ASSERT_TRUE(tmux_.PressBytes("\r", Shows("exit to DOS")));
    ASSERT_TRUE(tmux_.PressBytes("\x1b[B\x1b[B\r", Shows("Record ")));
  }

  // F10 back to the menu, then End and Enter on "exit to DOS".
  void ExitToDos() {
    ASSERT_TRUE(tmux_.PressBytes("\x1b[21~", Hides("Record ")));
    ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
    ASSERT_TRUE(tmux_.WaitForText("exit=0")) << tmux_.Screen();
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
  }

  TmuxSession tmux_;
};

TEST_F(RoadInTmux, ARecordAddedIsThereOnTheNextStartAndInTheDump) {
  OpenHouseholdInventory();
  EXPECT_NE(tmux_.Screen().find("Record 0 of 0"), std::string::npos) << tmux_.Screen();

  // F2 as an xterm sends it; the cursor shows while a field is entered.
  ASSERT_TRUE(tmux_.PressBytes("\x1bOQ", PaneReads("#{cursor_flag}", "1")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("Kitchen");
        tmux_.Bytes("\r");
        tmux_.Text("Toaster");
        tmux_.Bytes("\x1b[Z");  // Shift-Tab back to the location, which Enter keeps
        tmux_.Bytes("\r\r");
        tmux_.Text("SN-4411");
        tmux_.Keys({"Enter"});
        tmux_.Text("Red toaster");
        tmux_.Keys({"Enter"});
        tmux_.Text("123188");
        tmux_.Keys({"Enter"});
        tmux_.Text("Corner Store");
        tmux_.Keys({"Enter"});
        tmux_.Text("2999");
        tmux_.Keys({"Enter"});
        tmux_.Text("1500");
        tmux_.Keys({"Enter"});
      },
      // The record is appended and a blank one is in hand: its total already counts the first.
      Shows("Total Cost:          29.99")));
  // No cursor while a record is shown.
  ASSERT_TRUE(
      tmux_.Press({"Escape"}, PaneReads("#{cursor_flag}", "0") && Shows("Location: Kitchen")));
  const std::string shown = tmux_.Screen();
  for (std::string_view text :
       {"Item: Toaster", "Serial Number: SN-4411", "Description: Red toaster", "Acquired: 12/31/88",
        "Cost:      29.99", "Value:      15.00", "Record 1 of 1",
        "F1-Help   F2-Add   F4-Modify  F6-Delete  F8-Print  F10-Exit"}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
  ExitToDos();
  EXPECT_NE(tmux_.Screen().find("Thank you for using THB"), std::string::npos);

  OpenHouseholdInventory();
  ASSERT_TRUE(tmux_.WaitForText("Location: Kitchen")) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("Record 1 of 1"), std::string::npos) << tmux_.Screen();
  ExitToDos();

  int status = -1;
  const std::string dump =
      RunProgram({BinaryPath("thbtool"), "dump", tmux_.directory() + "/THBTable.FIL"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(dump.find("Location:=Kitchen\tItem:=Toaster\tSerial Number:=SN-4411"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("Cost:=      2999\tValue:=      1500"), std::string::npos) << dump;
}

}  // namespace
}  // namespace thb::tty

// The layout editor in a real terminal (tmux), keys sent as a terminal sends them, Alt-I as
// ESC i: a subject added in System Defaults, a text field defined, a dollar field inserted in
// front of it, a record entered; the saved table is whole for `thbtool check` and its record
// holds both fields where the layout puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tty/tmux_session.h"
#include "tests/tty/tty_steps.h"

namespace thb::tty {
namespace {

class LayoutEditorInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbtool"))) << "build thbtool first";
    MakeTable(tmux_.directory());
  }

  // Waits for `text`, failing the test with the screen when it does not come.
  void Expect(std::string_view text) {
    ASSERT_TRUE(tmux_.WaitForText(text)) << text << "\n" << tmux_.Screen();
  }

  TmuxSession tmux_;
};

TEST_F(LayoutEditorInTmux, ASubjectDefinedAndReshapedIsSavedWhole) {
  tmux_.Type("clear; " + BinaryPath("thb") + "; echo \"exit=$?\"");
  Expect("Hit any key to access menu");
  ASSERT_TRUE(tmux_.PressBytes("\r", Shows("exit to DOS")));
  ASSERT_TRUE(tmux_.Press({"End", "Up", "Enter"}, Shows("Add a new Subject")));  // System Defaults
  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, Shows("Enter new subject title")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("Wine Cellar");
        tmux_.Bytes("\r");
      },
      Shows("[ Data Definitions ]")));

  // Line 1: "Name:", the type list, text (the fifth entry), length 12.
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("Name:");
        tmux_.Bytes("\t");
      },
      Shows("accumulator")));
  ASSERT_TRUE(tmux_.Press({"Down", "Down", "Down", "Down", "Enter"}, Hides("accumulator")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("12");
        tmux_.Bytes("\t");
      },
      Shows("│ 1│ Name:               │ text           │ 12│   1 │")));

  // Back to line 1 (PgUp), Alt-I inserts a line in front: "Cost:", dollar, length 6.
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Keys({"PgUp"});
        tmux_.Bytes("\x1bi");
      },
      Shows("│ 2│ Name:")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("Cost:");
        tmux_.Bytes("\t");
      },
      Shows("accumulator")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        for (int i = 0; i < 8; ++i) tmux_.Keys({"Down"});
        tmux_.Keys({"Enter"});
      },
      Hides("accumulator")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("6");
        tmux_.Bytes("\t");
      },
      Shows("│ 2│ Name:               │ text           │ 12│   7 │")));
  EXPECT_NE(tmux_.Screen().find("│ 1│ Cost:               │ dollar         │  6│   1 │"),
            std::string::npos)
      << tmux_.Screen();

  // Esc leaves the editor, Esc the System Defaults menu; the main menu's bar keeps its line
  // number, which "Wine Cellar" has taken from "System Defaults".
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("[ Data Definitions ]") && Shows("Rename a Subject")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Rename a Subject")));
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("Record 0 of 0")));
  // F2 as an xterm sends it; the cursor shows while a field is entered.
  ASSERT_TRUE(tmux_.PressBytes("\x1bOQ", PaneReads("#{cursor_flag}", "1")));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("1250");
        tmux_.Bytes("\r");
        tmux_.Text("Port");
      },
      Shows("Port")));
  // The record is stored and a blank one is in hand once the counter counts it.
  ASSERT_TRUE(tmux_.PressBytes("\r", Shows("Record 1 of 1")));
  // Adding has ended when the cursor is gone: no cursor while a record is shown.
  ASSERT_TRUE(tmux_.Press({"Escape"}, PaneReads("#{cursor_flag}", "0") && Shows("Port")));
  ASSERT_TRUE(tmux_.PressBytes("\x1b[21~", Hides("Record ")));  // F10
  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
  Expect("exit=0");

  int status = -1;
  const std::string file = tmux_.directory() + "/THBTable.FIL";
  const std::string check = RunProgram({BinaryPath("thbtool"), "check", file}, &status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_NE(check.find("\"Wine Cellar\": 2 fields, 1 record\n"), std::string::npos) << check;
  const std::string dump = RunProgram({BinaryPath("thbtool"), "dump", file}, &status);
  EXPECT_NE(dump.find("Cost:=  1250\tName:=Port"), std::string::npos) << dump;
}

}  // namespace
}  // namespace thb::tty

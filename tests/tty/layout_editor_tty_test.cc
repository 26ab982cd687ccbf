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
  tmux_.Bytes("\r");
  Expect("exit to DOS");
  tmux_.Keys({"End", "Up", "Enter"});  // "System Defaults"
  Expect("Add a new Subject");
  tmux_.Keys({"End", "Enter"});
  Expect("Enter new subject title");
  tmux_.Text("Wine Cellar");
  tmux_.Bytes("\r");
  Expect("[ Data Definitions ]");

  // Line 1: "Name:", the type list, text (the fifth entry), length 12.
  tmux_.Text("Name:");
  tmux_.Bytes("\t");
  Expect("accumulator");
  tmux_.Keys({"Down", "Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux_.WaitUntil([&] {
    return tmux_.Screen().find("accumulator") == std::string::npos;
  })) << tmux_.Screen();
  tmux_.Text("12");
  tmux_.Bytes("\t");
  Expect("│ 1│ Name:               │ text           │ 12│   1 │");

  // Back to line 1 (PgUp), Alt-I inserts a line in front: "Cost:", dollar, length 6.
  tmux_.Keys({"PgUp"});
  tmux_.Bytes("\x1bi");
  Expect("│ 2│ Name:");
  tmux_.Text("Cost:");
  tmux_.Bytes("\t");
  Expect("accumulator");
  for (int i = 0; i < 8; ++i) tmux_.Keys({"Down"});
  tmux_.Keys({"Enter"});
  ASSERT_TRUE(tmux_.WaitUntil([&] {
    return tmux_.Screen().find("accumulator") == std::string::npos;
  })) << tmux_.Screen();
  tmux_.Text("6");
  tmux_.Bytes("\t");
  Expect("│ 2│ Name:               │ text           │ 12│   7 │");
  EXPECT_NE(tmux_.Screen().find("│ 1│ Cost:               │ dollar         │  6│   1 │"),
            std::string::npos)
      << tmux_.Screen();

  // Esc leaves the editor, Esc the System Defaults menu; the main menu's bar keeps its line
  // number, which "Wine Cellar" has taken from "System Defaults".
  tmux_.Keys({"Escape"});
  Expect("Rename a Subject");
  tmux_.Keys({"Escape"});
  ASSERT_TRUE(tmux_.WaitUntil(
      [&] { return tmux_.Screen().find("Rename a Subject") == std::string::npos; }));
  tmux_.Keys({"Enter"});
  Expect("Record 0 of 0");
  tmux_.Bytes("\x1bOQ");  // F2
  tmux_.Text("1250");
  tmux_.Bytes("\r");
  tmux_.Text("Port");
  tmux_.Bytes("\r");
  tmux_.Keys({"Escape"});
  // Adding has ended when the cursor is gone: no cursor while a record is shown.
  ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Format("#{cursor_flag}") == "0"; }));
  Expect("Record 1 of 1");
  tmux_.Bytes("\x1b[21~");  // F10
  ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Screen().find("Record ") == std::string::npos; }))
      << tmux_.Screen();
  tmux_.Keys({"End", "Enter"});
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

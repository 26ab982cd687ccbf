// Forms and dialogs: moving between the fields of a form, editing from a form, leaving it; a
// dialog under its menu item, its first key, and what Enter and Esc do there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/menu_system.h"
#include "tests/screen/menu_fixture.h"

namespace thb::testing {
namespace {

// A form of five fields over this layout (rows and columns in the window's interior):
//   1: row 1, col 1..5      2: row 1, col 20..24
//   3: row 3, col 18..21    4: row 3, col 2..5
//   5: row 6, col 30..33
struct Place {
  int row, column, width;
};
constexpr Place kPlaces[] = {{1, 1, 5}, {1, 20, 5}, {3, 18, 4}, {3, 2, 4}, {6, 30, 4}};

class FormRunTest : public ::testing::Test, public MenuFixture {
 protected:
  void SetUp() override {
    program.declare = [this](MenuSystem& m) {
      m.SetMessage(2, " Invalid entry");
      for (int n = 1; n <= 5; ++n) {
        FormField& f = m.forms().field(n);
        f.variable = &values[static_cast<size_t>(n - 1)];
        f.type = FormFieldType::kText;
        f.row = kPlaces[n - 1].row;
        f.column = kPlaces[n - 1].column;
        f.width = kPlaces[n - 1].width;
        f.max_length = kPlaces[n - 1].width;
        f.normal_attr = 0x30;
        f.edit_attr = 0x5E;
      }
    };
    Start();
    windows.OpenWindow(5, 10, 10, 50, 0x30, 0x3F, 2, 14);
    menus.forms().ShowFormFields(1, 5);
  }
  // Runs the form from field `from` over the keys; the field it ends on.
  int RunFrom(int from, std::initializer_list<ScriptEntry> keys) {
    int current = from;
    Drive(keys, [&] { menus.forms().RunForm(1, 5, current); });
    return current;
  }
  uint8_t FieldAttr(int n) {
    return Attr(6 + kPlaces[n - 1].row - 1, 11 + kPlaces[n - 1].column - 1);
  }
  std::vector<std::string> values{"one", "two", "three", "four", "five"};
};

TEST_F(FormRunTest, MovesGoToTheNearestFieldInTheirDirection) {
  struct Case {
    int from;
    const char* key;
    int to;
  };
  const Case cases[] = {
      {2, "Down", 3},  // the field under it
      {1, "Down", 4},  // the horizontally nearest on the next row with fields
      {3, "Down", 5},  // rows without fields are passed over
      {5, "Down", 5},  // nothing below
      {3, "Up", 2},        {4, "Up", 1},         {1, "Up", 1},   {1, "Right", 2},
      {2, "Right", 2},     {3, "Left", 4},       {4, "End", 3},  {3, "Home", 4},
      {3, "Ctrl-Left", 4}, {4, "Ctrl-Right", 3}, {3, "PgUp", 1}, {3, "Ctrl-Home", 1},
      {2, "PgDn", 5},      {2, "Ctrl-End", 5},   {5, "Tab", 1},  {1, "Shift-Tab", 5},
      {2, "Tab", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunFrom(c.from, {c.key, "Esc"}), c.to) << "from " << c.from << " by " << c.key;
  }
}

TEST_F(FormRunTest, TheCurrentFieldIsMarkedAndTheOthersShowNormally) {
  RunFrom(1, {"Tab", "Tab"});
  EXPECT_EQ(FieldAttr(3), 0x1F);
  EXPECT_EQ(FieldAttr(1), 0x30);
  EXPECT_EQ(FieldAttr(2), 0x30);
  EXPECT_EQ(Text(8, 11 + 17, 4), "thre");
  EXPECT_EQ(video.CursorRow(), 8);
  EXPECT_EQ(video.CursorCol(), 28);
}

TEST_F(FormRunTest, LeavingShowsTheLastFieldNormally) {
  EXPECT_EQ(RunFrom(2, {"Esc"}), 2);
  EXPECT_EQ(FieldAttr(2), 0x30);
}

TEST_F(FormRunTest, EnterEditsAndMovesOnAfterAStoredValue) {
  EXPECT_EQ(RunFrom(1, {"Enter", "Ctrl-Y", "uno", "Enter", "Esc"}), 2);
  EXPECT_EQ(values[0], "uno");
  EXPECT_EQ(Text(6, 11, 5), "uno  ");
  EXPECT_EQ(FieldAttr(1), 0x30);
}

TEST_F(FormRunTest, ATypedCharacterStartsTheEditAndReplacesTheText) {
  EXPECT_EQ(RunFrom(1, {"xy", "Enter", "Esc"}), 2);
  EXPECT_EQ(values[0], "xy");
}

TEST_F(FormRunTest, EscFromAnEditStaysInTheForm) {
  EXPECT_EQ(RunFrom(3, {"Enter", "zz", "Esc", "Tab", "Esc"}), 4);
  EXPECT_EQ(values[2], "three");
}

TEST_F(FormRunTest, InsAndCtrlVToggleInsertModeInTheForm) {
  RunFrom(1, {"Ins", "Esc"});
  EXPECT_TRUE(menus.forms().insert_mode());
  RunFrom(1, {"Ctrl-V", "Esc"});
  EXPECT_FALSE(menus.forms().insert_mode());
}

TEST_F(FormRunTest, F10InAFormOutsideTheMenusEndsItAndAsksForTheMenus) {
  EXPECT_EQ(RunFrom(2, {"Tab", "F10", "Tab"}), 3);
  EXPECT_TRUE(menus.menus_closing());
  EXPECT_EQ(console.keys_left(), 1u);
}

// Alt-1 asks the entry in hand to end, in the form and inside an edit alike; the key stays the
// last key and no menu is asked for.
class FormEndEntryTest : public FormRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FormEndEntryTest, TheKeyHandlerEndsTheEntryInHandWithoutTheMenus) {
  program.key = [](MenuSystem& m) {
    if (m.extended() && m.last_key() == scan::kAlt1) m.EndEntry();
  };
  const std::string first = GetParam();
  EXPECT_EQ(RunFrom(1, {first, "Alt-1", "Tab"}), first == "Tab" ? 2 : 1);
  EXPECT_TRUE(menus.entry_ending());
  EXPECT_FALSE(menus.menus_closing());
  EXPECT_EQ(menus.last_key(), scan::kAlt1);
  EXPECT_TRUE(menus.extended());
  EXPECT_EQ(console.keys_left(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FormAndEdit, FormEndEntryTest, ::testing::Values("Tab", "Enter"));

// A menu whose third item opens a dialog for a count.
class DialogTest : public ::testing::Test, public MenuFixture {
 protected:
  void SetUp() override {
    program.declare = [this](MenuSystem& m) {
      Menu& menu = m.main_menu(1);
      menu.title = "Edit";
      menu.items = {
          MenuItem{"Name", ItemType::kCommand, false, 0, {}},
          MenuItem{"Note", ItemType::kCommand, false, 0, {}},
          MenuItem{"Count", ItemType::kDialog, false, 1, [this](MenuSystem& inner) {
                     log.push_back("count " + std::to_string(count) + " path " + inner.menu_path());
                   }}};
      m.SetMessage(2, " Invalid entry");
      Dialog& d = m.forms().dialog(1);
      d.title = " Count ";
      d.border_attr = 0x70;
      d.border_style = 2;
      d.field.variable = &count;
      d.field.type = FormFieldType::kByte;
      d.field.width = 5;
      d.field.max_length = 3;
      d.field.character_set = kDigits;
      d.field.normal_attr = 0x30;
      d.field.edit_attr = 0x5E;
    };
    Start();
  }
  uint8_t count = 42;
  std::vector<std::string> log;
};

TEST_F(DialogTest, OpensOnTheRowBelowItsItem) {
  Press({"F10", "Enter", "c"});
  const WindowRecord& w = windows.current();
  // The pull-down's interior starts on row 4; the third item is on row 6.
  EXPECT_EQ(w.top, 7);
  EXPECT_EQ(w.left, 5);
  EXPECT_EQ(w.height, 3);
  EXPECT_EQ(w.width, 5 + 2 + 2);
  EXPECT_EQ(w.text_attr, 0x5E);
  // The title is cut to the frame less the title margins.
  EXPECT_NE(Row(7).find(" Coun"), std::string::npos);
  // Before the first key the value shows unpadded in the field's normal colour.
  EXPECT_EQ(Text(8, 7, 2), "42");
  EXPECT_EQ(Attr(8, 7), 0x30);
  EXPECT_EQ(Attr(8, 9), 0x5E);
  EXPECT_EQ(menus.menu_path(), "EC");
}

TEST_F(DialogTest, TheFirstKeyReplacesAndEnterStoresAndCallsTheItem) {
  Press({"F10", "Enter", "c", "7", "Enter"});
  EXPECT_EQ(count, 7);
  EXPECT_EQ(log, std::vector<std::string>{"count 7 path EC"});
  EXPECT_TRUE(menus.main_menu(1).changed);
  EXPECT_EQ(windows.top_index(), 1);
  EXPECT_EQ(menus.menu_path(), "E");
}

TEST_F(DialogTest, EscStoresNothingAndCallsNothing) {
  Press({"F10", "Enter", "c", "7", "Esc"});
  EXPECT_EQ(count, 42);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(menus.main_menu(1).changed);
  EXPECT_EQ(windows.top_index(), 1);
}

TEST_F(DialogTest, AnInvalidValueKeepsTheDialogOpen) {
  Press({"F10", "Enter", "c", "300", "Enter", "Esc"});
  EXPECT_EQ(count, 42);
  EXPECT_EQ(windows.top_index(), 2);
  EXPECT_EQ(console.tones().size(), 1u);
}

TEST_F(DialogTest, ADialogEndedByTheProgramLeavesTheNextDialogToItsUser) {
  program.key = [](MenuSystem& m) {
    if (m.extended() && m.last_key() == scan::kAlt1) m.EndEntry();
  };
  Press({"F10", "Enter", "c", "Alt-1", "c", "5", "Enter"});
  EXPECT_EQ(count, 5);
  EXPECT_EQ(log, std::vector<std::string>{"count 5 path EC"});
}

TEST_F(DialogTest, F2InADialogClosesEveryMenuAndF2ReopensTheDialog) {
  Press({"F10", "Enter", "c", "F2"});
  EXPECT_TRUE(menus.outside_menus());
  EXPECT_EQ(windows.top_index(), 0);
  EXPECT_EQ(menus.replay_path(), "EC");
}

TEST_F(DialogTest, F2ReplaysIntoTheDialog) {
  Press({"F10", "Enter", "c", "F2", "F2", "9", "Enter"});
  EXPECT_EQ(count, 9);
  EXPECT_EQ(log, std::vector<std::string>{"count 9 path EC"});
}

}  // namespace
}  // namespace thb::testing

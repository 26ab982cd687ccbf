// The vertical pick, the window pick and the print menu's pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/menus.h"
#include "main/base/vertical_pick.h"
#include "main/print/print_menu.h"
#include "platform/program_end.h"
#include "tests/main/core/thb_session_fixture.h"

namespace thb {
namespace {

class VerticalPickTest : public ThbSessionTest {
 protected:
  // Five items on screen rows 11..15, columns 31..40.
  static constexpr BarPickArea kArea{10, 5, 31, 10, 0x07, 0x70};
};

TEST_F(VerticalPickTest, MovesWithWrapAroundAndEndsOnItsEndKeys) {
  const struct {
    int from;
    std::vector<ScriptEntry> keys;
    int selection;
    uint8_t last_key;
  } cases[] = {
      {1, {"Up", "Enter"}, 5, 13},
      {5, {"Down", "Enter"}, 1, 13},
      {3, {"Up", "Up", "Esc"}, 1, 27},
      {4, {"Home", "F1"}, 1, 187},
      {2, {"PgDn", "Enter"}, 5, 13},
      {4, {"PgUp", "Down", "End", "Enter"}, 5, 13},
      {2, {"x", "Left", "F2", "Enter"}, 2, 13},  // other keys leave the bar
      {3, {"Tab"}, 3, 9},                        // the caller's own end key
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    int selection = c.from;
    VerticalPick(thb_, kArea, {9}, selection);
    EXPECT_EQ(selection, c.selection) << "from " << c.from;
    EXPECT_EQ(thb_.keys.last_key, c.last_key) << "from " << c.from;
    EXPECT_EQ(console_.keys_left(), 0u);
    for (int item = 1; item <= 5; ++item) {
      EXPECT_EQ(Attr(10 + item, 31), item == c.selection ? 0x70 : 0x07) << "item " << item;
      EXPECT_EQ(Attr(10 + item, 40), item == c.selection ? 0x70 : 0x07) << "item " << item;
    }
    EXPECT_EQ(Attr(11, 41), 0x07) << "nothing right of the width";
  }
}

TEST_F(VerticalPickTest, CtrlCEndsTheProgramWithTheFatalMessage) {
  Keys({"Down", "Ctrl-C"});
  int selection = 1;
  EXPECT_THROW(VerticalPick(thb_, kArea, {}, selection), ProgramEnd);
  EXPECT_EQ(Cells(25, 1, 26), "Program terminated by user");
}

class WindowPickTest : public ThbSessionTest {};

TEST_F(WindowPickTest, PicksALineOfTheSystemDefaultsMenu) {
  DrawSystemDefaultsMenu(thb_);
  const WindowDescriptor& d = thb_.descriptor(kSystemDefaultsWindow);
  ASSERT_EQ(d.height, 14);  // eleven subjects and three lines
  const struct {
    int from;
    std::vector<ScriptEntry> keys;
    std::optional<int> chosen;
    int selection;
  } cases[] = {
      {1, {"Down", "Enter"}, 2, 2}, {1, {"Up", "Enter"}, 14, 14},
      {50, {"Enter"}, 14, 14},  // a selection past the list is limited to it
      {0, {"Enter"}, 1, 1},         {3, {"Down", "Esc"}, std::nullopt, 4},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    int selection = c.from;
    EXPECT_EQ(WindowPick(thb_, kSystemDefaultsWindow, selection), c.chosen) << "from " << c.from;
    EXPECT_EQ(selection, c.selection) << "from " << c.from;
    if (!c.chosen) {
      EXPECT_EQ(thb_.keys.last_key, 0) << "Esc is forgotten";
    }
    EXPECT_EQ(Attr(d.top + c.selection, d.left + 1), d.highlight);
  }
}

class PrintMenuTest : public ThbSessionTest {};

TEST_F(PrintMenuTest, PickLooksAtTheExtendedFlag) {
  const struct {
    std::vector<ScriptEntry> keys;
    int result;
  } cases[] = {
      {{"Enter"}, 1},
      {{"Down", "Enter"}, 2},
      {{"Down", "Down", "Down", "Enter"}, 1},  // Down wraps from "Quit" to "Print"
      {{"Up", "Enter"}, 3},
      {{"H", "Enter"}, 3},  // a typed "H" moves up like the Up key
      {{"p"}, 1},           // typed letters act at once, either case
      {{"Down", "P"}, 1},   // a typed "P" is Print whatever the bar
      {{"b"}, 2},
      {{"B"}, 2},
      {{"q"}, 3},
      {{"Esc"}, 3},
      {{"F8", "Enter"}, 1},  // F8 shares "B"'s code: forgotten, it does nothing
      {{"PgDn", "Enter"}, 3},
      {{"End", "Enter"}, 3},
      {{"Down", "O", "Enter"}, 2},  // a typed "O" leaves the bar
      {{"End", "Home", "Enter"}, 1},
      {{"Down", "g", "Enter"}, 1},
      {{"Down", "I", "Enter"}, 1},
      {{"Down", "Ctrl-PgUp", "Enter"}, 1},
      {{"Down", "Ctrl-Home", "Enter"}, 2},  // Ctrl-Home, Ctrl-End, Ctrl-PgDn do nothing here
      {{"Down", "Ctrl-End", "Enter"}, 2},
      {{"Down", "Ctrl-PgDn", "Enter"}, 2},
      {{"Down", "F1", "x", "Enter"}, 2},  // help topic 5, closed by any key
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    const int result = PrintMenuPick(thb_);
    std::string script;
    for (const ScriptEntry& k : c.keys)
      for (PcKey key : k.Keys())
        script += std::to_string(key.ch) + "/" + std::to_string(key.scan) + " ";
    EXPECT_EQ(result, c.result) << script;
    EXPECT_EQ(console_.keys_left(), 0u) << script;
  }
}

TEST_F(PrintMenuTest, PaintsTheBarOnTheFixedRows) {
  // Subject 0 has no records: the rows off the bar are dark grey.
  Keys({"Down"});
  EXPECT_THROW(PrintMenuPick(thb_), KeyScriptExhausted);
  const WindowDescriptor& d = thb_.descriptor(kOutputWindow);
  for (int row = 8; row <= 10; ++row) {
    EXPECT_EQ(Attr(row, 61), row == 9 ? d.highlight : 0x08) << row;
    EXPECT_EQ(Attr(row, 75), row == 9 ? d.highlight : 0x08) << row;
  }
}

TEST_F(PrintMenuTest, RunsThePrintingUntilQuitWithGreyLinesForASubjectWithoutRecords) {
  thb_.table.context.subject = 0;  // no records
  std::vector<PrintMode> printed;
  std::string first_line;
  Keys({"p", "Down", "Enter", "q"});
  PrintMenu(thb_, [&](Thb&, PrintMode mode) {
    printed.push_back(mode);
    first_line = Cells(8, 62, 8);
    EXPECT_EQ(Attr(10, 62), 0x08) << "dark grey while the pick runs";
    return true;
  });
  EXPECT_EQ(printed, (std::vector<PrintMode>{PrintMode::kRecords, PrintMode::kBlankForm}));
  EXPECT_EQ(first_line, "Print   ");
  EXPECT_EQ(thb_.windows.top_index(), 0) << "the Output window is closed";
}

TEST_F(PrintMenuTest, APrinterThatFailedEndsTheMenu) {
  int runs = 0;
  Keys({"p", "p"});
  PrintMenu(thb_, [&](Thb&, PrintMode) {
    ++runs;
    return false;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(thb_.windows.top_index(), 0) << "the Output window is closed";
}

TEST_F(PrintMenuTest, LinesOfASubjectWithRecordsAreInTheWindowColour) {
  Record record;
  record.text.Assign("A record");
  thb_.table.context.subject = 0;
  AppendRecord(thb_.table, record);
  Keys({"Down"});
  EXPECT_THROW(PrintMenu(thb_, [](Thb&, PrintMode) { return true; }), KeyScriptExhausted);
  const WindowDescriptor& d = thb_.descriptor(kOutputWindow);
  EXPECT_EQ(Cells(10, 62, 4), "Quit");
  EXPECT_EQ(Attr(10, 62), d.attr);
  EXPECT_EQ(Attr(9, 62), d.highlight);
}

}  // namespace
}  // namespace thb

// Every kind of screen of both programs as an 80 x 24 terminal shows it: folded by a row with
// nothing to read, so that the title band, the windows, the record counter, the key legend,
// menus, message boxes, forms and the row with the cursor all stay in view. Each is a golden
// screen of the terminal's 24 rows (tests/golden/fold24_*.80x24.txt); the larger terminals'
// frames are golden screens of their own (frame_*.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/thb_harness.h"
#include "tests/e2e/thbinst_harness.h"
#include "tests/support/key_script.h"

namespace thb {
namespace {

struct ScreenKind {
  std::string name;                // of the golden screen
  KeyScript keys;                  // from the start to the screen
  std::vector<std::string> shown;  // texts the terminal must show, among them the last typed
};

// From the title screen into Household Inventory, the main menu's third line.
const KeyScript kOpenInventory = {"Enter", "Down", "Down", "Enter"};
const KeyScript kOpenSystemDefaults = {"Enter", "End", "Up", "Enter"};

// Every row of the screen (`rows`, from row 1) with a letter or digit on it is a row of the
// terminal (`shown`, its rows each ending in a newline).
void ExpectNothingToReadHidden(const std::vector<std::string>& rows, const std::string& shown) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& text = rows[i];
    if (std::none_of(text.begin(), text.end(), [](char c) { return std::isalnum(c & 0xFF); })) {
      continue;
    }
    EXPECT_NE(shown.find(text + "\n"), std::string::npos) << "row " << i + 1 << " hidden:\n"
                                                          << text;
  }
}

class ThbAt80x24 : public ThbHarness {};

TEST_F(ThbAt80x24, EveryScreenKindShowsAllItHas) {
  const std::vector<ScreenKind> kinds = {
      {"fold24_thb_title",
       {},
       {"Tallyvane Holdings Book", "Hit any key", "F1-Help Enter-Main Menu"}},
      {"fold24_thb_main_menu", {"Enter"}, {"Insurance Policies", "exit to DOS", "memory:"}},
      {"fold24_thb_data_window",
       kOpenInventory,
       {"Household Inventory", "Value by Room:", "Record 0 of 0", "F10-Exit"}},
      {"fold24_thb_adding",
       {kOpenInventory, {"F2", "Den", "Enter", "Lamp"}},
       {"Location: Den", "Item: Lamp", "F10-Exit"}},
      {"fold24_thb_help", {kOpenInventory, {"F1"}}, {"Command Summary", "Undo an add", "F10-Exit"}},
      {"fold24_thb_not_found",
       {kOpenInventory, {"F3", "zzz", "Enter"}},
       {"Not found", "Hit any key to continue", "F10-Exit"}},
      {"fold24_thb_print_menu", {kOpenInventory, {"F8"}}, {"Print", "Blank Form", "Quit"}},
      {"fold24_thb_system_defaults",
       kOpenSystemDefaults,
       {"Insurance Policies", "Add a new Subject"}},
      {"fold24_thb_data_definitions",
       {kOpenSystemDefaults, {"Enter"}},
       {"Data Definitions", "Esc-Quit"}},
  };
  SetTerminalSize(24, 80);
  for (const ScreenKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    WriteDefaultTable();
    ASSERT_EQ(Run(kind.keys).end, ThbEnd::kKeysRanOut);
    const std::string shown = TerminalText();
    for (const std::string& text : kind.shown) {
      EXPECT_NE(shown.find(text), std::string::npos) << text << " hidden in\n" << shown;
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
    ExpectNothingToReadHidden(rows, shown);
    ExpectGoldenScreen(kind.name);
  }
}

// Larger terminals: the 25-row screen in their middle, its status rows at its foot.
TEST_F(ThbAt80x24, LargerTerminalsFrameTheScreen) {
  SetTerminalSize(30, 100);
  WriteDefaultTable();
  ASSERT_EQ(Run({kOpenInventory, {"F2", "Den"}}).end, ThbEnd::kKeysRanOut);
  ExpectGoldenScreen("frame_100x30_thb_adding");
}

class ThbinstAt80x24 : public ThbinstHarness {};

TEST_F(ThbinstAt80x24, LargerTerminalsFrameTheScreen) {
  SetTerminalSize(43, 132);
  ASSERT_EQ(Run({"Alt-P", "C"}).end, ThbinstEnd::kKeysRanOut);
  ExpectGoldenScreen("frame_132x43_thbinst_printer_form");
}

TEST_F(ThbinstAt80x24, EveryScreenKindShowsAllItHas) {
  const std::vector<ScreenKind> kinds = {
      {"fold24_thbinst_instructions", {}, {"Installation Instructions:", "F1-help"}},
      {"fold24_thbinst_files_menu", {"Esc", "Alt-F"}, {"Update existing file", "Create new file"}},
      {"fold24_thbinst_choice_menus",
       {"Alt-C", "M"},
       {"A. Fund", "C. Frequency", "Modify a Choice Menu"}},
      {"fold24_thbinst_choice_editor",
       {"Alt-C", "M", "Enter"},
       {"Menu Name: Fund", "Entry # 12:", "CR-edit"}},
      {"fold24_thbinst_printer_form",
       {"Alt-P", "C"},
       {"Lines per Page:", "General Setup:", "3 digits", "CR-edit"}},
      {"fold24_thbinst_hard_disk", {"Alt-3"}, {"Hard Drive", "Hit Esc when finished"}},
      {"fold24_thbinst_help", {"Esc", "F1"}, {"WECOME TO THBInst", "the system.", "F1-return"}},
  };
  SetTerminalSize(24, 80);
  for (const ScreenKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    ASSERT_EQ(Run(kind.keys).end, ThbinstEnd::kKeysRanOut);
    const std::string shown = TerminalText();
    for (const std::string& text : kind.shown) {
      EXPECT_NE(shown.find(text), std::string::npos) << text << " hidden in\n" << shown;
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
    ExpectNothingToReadHidden(rows, shown);
    ExpectGoldenScreen(kind.name);
  }
}

}  // namespace
}  // namespace thb

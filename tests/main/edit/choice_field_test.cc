#include "main/edit/choice_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/edit/menu_picker.h"
#include "main/edit/type_picker.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "screen/keys.h"
#include "table/default_table.h"

namespace thb {
namespace {

// The default menus: 1 "Fund", 2 "Keogh/IRA", 3 "Frequency" (eight entries from "None").
constexpr uint8_t kFrequency = 3;
constexpr uint8_t kUnusedMenu = 7;

// A field at window row 8, column 20 of the data window: the data window's interior starts at
// screen row 5, column 2, so the field's first cell is screen row 13, column 21.
constexpr int kFieldRow = 8;
constexpr int kFieldColumn = 20;
constexpr int kScreenRow = 13;
constexpr int kScreenColumn = 21;

// A session with the default table and the data window open, as the data window calls its
// field routines.
class ChoiceFieldTest : public ::testing::Test {
 protected:
  ChoiceFieldTest() : thb_(console_, files_, "/nonexistent") {
    thb_.video.InitVideo();
    thb_.table.definitions = DefaultTable();
    thb_.windows.InitWindows(0x07, true);
    OpenDataWindow(thb_);
    data_window_top_ = thb_.windows.top_index();
  }

  std::string Run(uint8_t mode, uint8_t menu, uint8_t position,
                  std::vector<ScriptEntry> keys = {}) {
    console_.Keys(keys);
    FieldArgs args;
    args.mode = mode;
    args.type = static_cast<uint8_t>(FieldType::kChoice);
    args.row = kFieldRow;
    args.column = kFieldColumn;
    args.length = 1;
    args.value = ChoiceValue(menu, position);
    args.field_number = 5;
    return ChoiceField(thb_, args);
  }

  // What the field shows: its 21 cells.
  std::string Field() const {
    return console_.RowBytes(kScreenRow).substr(kScreenColumn - 1, kChoiceFieldWidth);
  }
  static std::string Padded(std::string text) {
    text.resize(kChoiceFieldWidth, ' ');
    return text;
  }
  // Records the screen's rows (code page 437 bytes, row 1 at index 0) each time the program
  // waits for a key.
  void WatchScreen() {
    console_.SetPresentHook([this](const PcScreen& screen) {
      std::vector<std::string> rows;
      for (int r = 1; r <= screen.rows(); ++r) rows.push_back(console_.RowBytes(r));
      seen_.push_back(rows);
      std::vector<std::string> attrs;
      for (int r = 1; r <= screen.rows(); ++r) {
        std::string row;
        for (int c = 1; c <= screen.columns(); ++c) row += static_cast<char>(screen.attr(r, c));
        attrs.push_back(row);
      }
      seen_attrs_.push_back(attrs);
    });
  }

  HeadlessConsole console_;
  PosixFileSystem files_;
  Thb thb_;
  int data_window_top_ = 0;
  std::vector<std::vector<std::string>> seen_;
  std::vector<std::vector<std::string>> seen_attrs_;  // one byte per cell
};

TEST_F(ChoiceFieldTest, ShowsTheChosenEntryAndTheFirstWhileNothingIsChosen) {
  // The entry shown is the current one: 1 while nothing is chosen.
  EXPECT_EQ(Run(kShowMode, kFrequency, 0), ChoiceValue(kFrequency, 1));
  EXPECT_EQ(Field(), Padded("None"));
  EXPECT_EQ(console_.Attr(kScreenRow, kScreenColumn), thb_.descriptor(kDataWindow).attr);

  EXPECT_EQ(Run(kShowMode, kFrequency, 3), ChoiceValue(kFrequency, 3));
  EXPECT_EQ(Field(), Padded("Weekly"));
  EXPECT_EQ(console_.keys_left(), 0u);
}

TEST_F(ChoiceFieldTest, APositionPastTheMenuShowsBlanksAndTheListStartsOnTheFirst) {
  Run(kShowMode, kFrequency, 3);
  EXPECT_EQ(Run(kShowMode, kFrequency, 9), ChoiceValue(kFrequency, 9));
  EXPECT_EQ(Field(), std::string(kChoiceFieldWidth, ' '));
  EXPECT_EQ(Run(kEnterMode, kFrequency, 9, {"Enter"}), ChoiceValue(kFrequency, 1));
}

TEST_F(ChoiceFieldTest, ALetterPicksItsEntryAndEndsTheList) {
  WatchScreen();
  EXPECT_EQ(Run(kEnterMode, kFrequency, 0, {"C"}), ChoiceValue(kFrequency, 3));
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kEnter);
  EXPECT_EQ(thb_.editor.help_number, kChoiceHelp);
  EXPECT_EQ(Field(), Padded("Weekly"));
  EXPECT_EQ(thb_.windows.top_index(), data_window_top_) << "the list is closed";

  // While the list waited: the first entry at the field in the highlight colour, and the list
  // at the right of the screen, "Semi-annual" the longest entry (11 + 8 = 19 wide).
  ASSERT_EQ(seen_.size(), 1u);
  const WindowDescriptor& list = thb_.descriptor(kChoiceWindow);
  EXPECT_EQ(list.width, 19);
  EXPECT_EQ(list.height, 10);
  EXPECT_EQ(list.left, 80 - 19 - 4);
  const std::vector<std::string>& rows = seen_[0];
  ASSERT_GE(rows.size(), 17u);
  EXPECT_NE(rows[list.top - 1].find("Frequency"), std::string::npos);
  EXPECT_EQ(rows[list.top].substr(list.left + 1, 7), "A. None");
  EXPECT_EQ(rows[list.top + 7].substr(list.left + 1, 8), "H. Other");
  EXPECT_EQ(rows[kScreenRow - 1].substr(kScreenColumn - 1, 4), "None");
}

TEST_F(ChoiceFieldTest, ALetterPastTheListBeepsAndKeepsItOpen) {
  EXPECT_EQ(Run(kEnterMode, kFrequency, 2, {"K", "Down", "Enter"}), ChoiceValue(kFrequency, 3));
  ASSERT_EQ(console_.tones().size(), 1u);
  EXPECT_EQ(console_.tones()[0], (ToneRecord{kBeepHertz, kBeepMilliseconds}));
}

TEST_F(ChoiceFieldTest, UpOnTheFirstGoesToTheLast) {
  EXPECT_EQ(Run(kEnterMode, kFrequency, 1, {"Up", "Tab"}), ChoiceValue(kFrequency, 8));
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kTab);
  EXPECT_EQ(Field(), Padded("Other"));
}

TEST_F(ChoiceFieldTest, EscChoosesNothing) {
  Run(kShowMode, kFrequency, 4);
  EXPECT_EQ(Run(kEnterMode, kFrequency, 4, {"Down", "Esc"}), ChoiceValue(kFrequency, 0));
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kEsc);
  EXPECT_EQ(thb_.keys.last_key, 0);
  EXPECT_EQ(thb_.windows.top_index(), data_window_top_);
}

TEST_F(ChoiceFieldTest, AMenuWithNoEntriesOffersNothingAndKeepsTheStoredByte) {
  thb_.table.definitions.choice_table.entry(60).menu = kUnusedMenu;  // a slot, but no name
  thb_.editor.last_entry_key = editor_key::kShiftTab;
  Run(kShowMode, kFrequency, 2);
  const std::string before = Field();
  for (uint8_t menu : {kUnusedMenu, uint8_t{0}, uint8_t{13}, uint8_t{255}}) {
    EXPECT_EQ(Run(kEnterMode, menu, 4), ChoiceValue(menu, 4)) << int{menu};
    EXPECT_EQ(Run(kShowMode, menu, 0), ChoiceValue(menu, 0)) << int{menu};
  }
  EXPECT_EQ(Field(), before) << "nothing drawn";
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kShiftTab) << "passed over as shown";
  EXPECT_EQ(thb_.windows.top_index(), data_window_top_);
}

TEST_F(ChoiceFieldTest, EntriesListInSlotOrderAndStoreTheirPlaceInIt) {
  ChoiceTable& choices = thb_.table.definitions.choice_table;
  choices = ChoiceTable();
  choices.name(4).Assign("Colours");
  auto put = [&](int slot, const char* code, const char* text) {
    choices.entry(slot).menu = 4;
    choices.entry(slot).code.Assign(code);
    choices.entry(slot).text.Assign(text);
  };
  put(7, "B", "Green");
  put(2, "A", "Red");
  put(40, "C", "A twenty-character e");
  EXPECT_EQ(Run(kEnterMode, 4, 0, {"B"}), ChoiceValue(4, 2));
  EXPECT_EQ(Field(), Padded("Green"));
  EXPECT_EQ(Run(kEnterMode, 4, 0, {"End", "Enter"}), ChoiceValue(4, 3));
  const WindowDescriptor& list = thb_.descriptor(kChoiceWindow);
  EXPECT_EQ(list.width, 28);
  EXPECT_EQ(list.left, 48);
  EXPECT_EQ(list.height, 5);
}

TEST_F(ChoiceFieldTest, CtrlCInTheListEndsTheProgram) {
  EXPECT_THROW(Run(kEnterMode, kFrequency, 0, {"Ctrl-C"}), ProgramEnd);
}

// The lists of the data-definition editor share window 6 and the pick list.
TEST_F(ChoiceFieldTest, MenuPickerChoosesAMenuByName) {
  console_.Keys({"C"});
  EXPECT_EQ(MenuPicker(thb_), 3);
  // Names up to the first empty one: "Keogh/IRA" is the longest of the three.
  const WindowDescriptor& list = thb_.descriptor(kChoiceWindow);
  EXPECT_EQ(list.height, 5);
  EXPECT_EQ(list.width, 17);
  EXPECT_EQ(list.left, 80 - 17 - 4);
  console_.Keys({"Down", "Esc"});
  EXPECT_EQ(MenuPicker(thb_), 0);
  EXPECT_EQ(thb_.windows.top_index(), data_window_top_);
  console_.Keys({"D", "Enter"});  // only three menus: D beeps
  EXPECT_EQ(MenuPicker(thb_), 1);
  EXPECT_EQ(console_.tones().size(), 1u);
}

TEST_F(ChoiceFieldTest, MenuPickerWithNoMenusChoosesNone) {
  thb_.table.definitions.choice_table = ChoiceTable();
  console_.Keys({"A", "Enter"});
  EXPECT_EQ(MenuPicker(thb_), 0);
}

TEST_F(ChoiceFieldTest, TypePicker) {
  struct Case {
    const char* what;
    uint8_t mode;
    uint8_t type;
    std::vector<ScriptEntry> keys;
    uint8_t type_after;
    std::string name;
  };
  const Case cases[] = {
      {"shown", kShowMode, 8, {}, 8, "dollar         "},
      {"11 is shown as none", kShowMode, 11, {}, 0, "none           "},
      {"a damaged code is none", kShowMode, 200, {}, 0, "none           "},
      {"picked by letter", kEnterMode, 4, {"K"}, 10, "choice         "},
      {"moved from the current type", kEnterMode, 4, {"Down", "Enter"}, 5, "date - mm/dd/yy"},
      {"11 starts on none", kEnterMode, 11, {"Up", "Enter"}, 10, "choice         "},
      {"Esc keeps the type", kEnterMode, 7, {"Down", "Esc"}, 7, "number         "},
      {"Esc keeps even 11", kEnterMode, 11, {"Esc"}, 11, "none           "},
  };
  for (const Case& c : cases) {
    console_.Keys(c.keys);
    thb_.editor.last_entry_key = 0;
    uint8_t type = c.type;
    EXPECT_EQ(TypePicker(thb_, c.mode, type), c.name) << c.what;
    EXPECT_EQ(type, c.type_after) << c.what;
    EXPECT_EQ(thb_.editor.colour_window, kDataDefaultsWindow) << c.what;
    EXPECT_EQ(thb_.editor.help_number, kDataTypesHelp) << c.what;
    EXPECT_EQ(thb_.descriptor(kChoiceWindow).height, kTypeListHeight) << c.what;
    EXPECT_EQ(thb_.descriptor(kChoiceWindow).width, kTypeListWidth) << c.what;
    EXPECT_EQ(console_.keys_left(), 0u) << c.what;
    const bool escaped = !c.keys.empty() && c.keys.back().Keys() == ScriptEntry("Esc").Keys();
    EXPECT_EQ(thb_.editor.last_entry_key, escaped                ? editor_key::kCtrlHome
                                          : c.mode == kEnterMode ? editor_key::kEnter
                                                                 : 0)
        << c.what;
  }
  EXPECT_EQ(thb_.windows.top_index(), data_window_top_);
}

TEST_F(ChoiceFieldTest, TypePickerListsTheElevenNames) {
  WatchScreen();
  console_.Keys({"Enter"});
  uint8_t type = 3;
  TypePicker(thb_, kEnterMode, type);
  ASSERT_EQ(seen_.size(), 1u);
  const WindowDescriptor& list = thb_.descriptor(kChoiceWindow);
  // Row r of the list's interior is screen row top + r; the names stand from column 2.
  const std::vector<std::string>& rows = seen_[0];
  EXPECT_EQ(rows[list.top].substr(list.left + 1, 15), "none           ");
  EXPECT_EQ(rows[list.top + 4].substr(list.left + 1, 15), "text           ");
  EXPECT_EQ(rows[list.top + 10].substr(list.left + 1, 15), "choice         ");
  // The bar on the current type, "accumulator", in window 6's highlight colour.
  // (Row top + 4 is list row 4, 0-based index top + 3; column left + 3 at index left + 2.)
  const std::vector<std::string>& attrs = seen_attrs_[0];
  EXPECT_EQ(static_cast<uint8_t>(attrs[list.top + 3][list.left + 2]), list.highlight);
  EXPECT_EQ(static_cast<uint8_t>(attrs[list.top + 2][list.left + 2]), list.attr);
}

}  // namespace
}  // namespace thb

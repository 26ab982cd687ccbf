#include "main/edit/edit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/thb_state.h"
#include "main/edit/field_routines.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "platform/program_end.h"
#include "table/default_table.h"
#include "table/field_type.h"
#include "tests/support/screen_reader.h"

namespace thb {
namespace {

constexpr auto kText = static_cast<uint8_t>(FieldType::kText);
constexpr auto kDate = static_cast<uint8_t>(FieldType::kDate);
constexpr auto kNumber = static_cast<uint8_t>(FieldType::kNumber);
constexpr auto kDollar = static_cast<uint8_t>(FieldType::kDollar);
constexpr auto kPhone = static_cast<uint8_t>(FieldType::kPhone);

// thb with its default window set-up, the data window open and its colours in force, as when a
// record is shown.
class EditFieldTest : public testing::Test {
 protected:
  static constexpr int kRow = 2;      // the field's screen row: interior row 3
  static constexpr int kColumn = 20;  // interior column of the value's first cell

  EditFieldTest() : thb_(console_, files_, ".") {
    thb_.table.definitions = DefaultTable();
    thb_.video.InitVideo();
    thb_.windows.InitWindows(0x07, true);
    const WindowDescriptor& d = thb_.descriptor(kDataWindow);
    thb_.windows.OpenWindow(d.top, d.left, d.height, d.width, d.attr, d.border_attr, d.border,
                            kDataWindow);
    thb_.editor.colour_window = kDataWindow;
    console_.SetPresentHook([this](const PcScreen& screen) { Seen(screen); });
  }

  // Screen position of a field cell.
  int ScreenRow() const { return thb_.windows.current().inner_top + kRow; }
  int ScreenCol(int cell) const { return thb_.windows.current().inner_left + kColumn - 1 + cell; }

  // The field's cells on the screen now.
  std::string Cells(int width) const {
    return console_.RowBytes(ScreenRow())
        .substr(static_cast<size_t>(ScreenCol(0) - 1), static_cast<size_t>(width));
  }
  uint8_t AttrOf(int cell) const { return console_.Attr(ScreenRow(), ScreenCol(cell)); }

  FieldArgs Args(uint8_t mode, uint8_t type, int length, std::string value) const {
    FieldArgs args;
    args.mode = mode;
    args.type = type;
    args.row = kRow;
    args.column = kColumn;
    args.length = length;
    args.value = std::move(value);
    args.field_number = 4;
    return args;
  }

  // What the user saw each time the program waited for a key.
  struct Moment {
    std::string row;
    uint8_t first_attr;
    bool cursor_visible;
    int cursor_row, cursor_col;
  };
  void Seen(const PcScreen& screen) {
    const int row = ScreenRow();
    const std::string text = ScreenReader(screen).Cells(row, 1, PcScreen::kColumns);
    moments_.push_back({text, screen.attr(row, ScreenCol(0)), screen.cursor_visible(),
                        screen.cursor_row(), screen.cursor_col()});
  }

  HeadlessConsole console_;
  PosixFileSystem files_;
  Thb thb_;
  std::vector<Moment> moments_;
};

TEST_F(EditFieldTest, EditsInTheHighlightAndLeavesTheWindowColour) {
  console_.Keys({"X", "Enter"});
  thb_.editor.last_entry_key = 0;
  const std::string text = TextField(thb_, Args(kEnterMode, kText, 5, "ABC  "));
  EXPECT_EQ(text, "X");
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kEnter);
  const WindowDescriptor& d = thb_.descriptor(kDataWindow);
  ASSERT_EQ(moments_.size(), 2u);
  // While editing: the value in the highlight attribute, the cursor shown on the first cell.
  EXPECT_EQ(moments_[0].first_attr, d.highlight);
  EXPECT_TRUE(moments_[0].cursor_visible);
  EXPECT_EQ(moments_[0].cursor_row, ScreenRow());
  EXPECT_EQ(moments_[0].cursor_col, ScreenCol(0));
  EXPECT_EQ(moments_[1].cursor_col, ScreenCol(1));
  // After: the typed value in the window attribute, the cursor hidden.
  EXPECT_EQ(Cells(5), "X    ");
  for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(AttrOf(cell), d.attr) << "cell " << cell;
  EXPECT_FALSE(console_.Screen().cursor_visible());
}

TEST_F(EditFieldTest, EscFirstReturnsTheValueUnchanged) {
  console_.Keys({"Esc"});
  EXPECT_EQ(DateField(thb_, Args(kEnterMode, kDate, 6, "123188")), "123188");
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kEsc);
}

TEST_F(EditFieldTest, EscEndingAnEditReturnsTheValueAsPassed) {
  // Typing, then Esc twice: the first blanks the field, the second leaves with Esc, and the
  // value comes back as it was.
  console_.Keys({"555", "Esc", "Esc"});
  EXPECT_EQ(PhoneField(thb_, Args(kEnterMode, kPhone, 10, "2125551234")), "2125551234");
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kEsc);
  EXPECT_EQ(moments_[moments_.size() - 1].row.substr(static_cast<size_t>(ScreenCol(0) - 1), 14),
            "(   )    -    ");
}

TEST_F(EditFieldTest, ShowingStoresTheValueAndLeavesTheLastEntryKey) {
  thb_.editor.last_entry_key = editor_key::kShiftTab;
  thb_.field_values.Set(4, 99);
  EXPECT_EQ(NumberField(thb_, Args(kShowMode, kNumber, 7, "  12345")), "    12345");
  EXPECT_EQ(Cells(11), "     12,345");
  EXPECT_DOUBLE_EQ(thb_.field_values.Get(4), 12345);
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kShiftTab);
  EXPECT_EQ(AttrOf(10), thb_.descriptor(kDataWindow).attr);
  EXPECT_TRUE(moments_.empty());  // nothing waited for a key
}

TEST_F(EditFieldTest, DollarFieldStoresTheTypedCents) {
  console_.Keys({"1250", "Enter"});
  EXPECT_EQ(DollarField(thb_, Args(kEnterMode, kDollar, 8, "        ")), "      1250");
  EXPECT_DOUBLE_EQ(thb_.field_values.Get(4), 12.50);
  EXPECT_EQ(Cells(10), "     12.50");
}

TEST_F(EditFieldTest, DollarFieldEscStoresTheOldValue) {
  console_.Keys({"9", "Esc", "Esc"});
  EXPECT_EQ(DollarField(thb_, Args(kEnterMode, kDollar, 6, "  1250")), "      1250");
  EXPECT_DOUBLE_EQ(thb_.field_values.Get(4), 12.50);
}

TEST_F(EditFieldTest, DollarBeyondThePictureShowsTheMarkAndCountsInFull) {
  EXPECT_EQ(DollarField(thb_, Args(kShowMode, kDollar, 11, "99999999999")), "99999999999");
  EXPECT_EQ(Cells(10), "**********");
  EXPECT_DOUBLE_EQ(thb_.field_values.Get(4), 999999999.99);
}

TEST_F(EditFieldTest, DigitFieldsTakeNoMoreThanTheirLength) {
  // A table file whose length byte is shorter than the type's picture: the digits typed beyond
  // the field's length would be written over the next field's characters, so they are refused.
  struct Case {
    FieldRoutineFunction routine;
    uint8_t type;
    int length;
    std::string_view keys;
    std::string_view entered;
  };
  const Case cases[] = {
      {&DateField, kDate, 4, "123188", "1231"},
      {&MonthYearField, static_cast<uint8_t>(FieldType::kMonthYear), 2, "0189", "01"},
      {&PhoneField, kPhone, 7, "2125551234", "2125551"},
      // A field with no room at all takes nothing.
      {&DateField, kDate, 0, "12", ""},
      {&TextField, kText, 0, "ab", ""},
      // The usual lengths take the whole picture.
      {&DateField, kDate, 6, "123188", "123188"},
      {&PhoneField, kPhone, 10, "2125551234", "2125551234"},
  };
  for (const Case& c : cases) {
    console_.Keys({std::string(c.keys), "Enter"});
    const size_t tones_before = console_.tones().size();
    const std::string entered = c.routine(
        thb_, Args(kEnterMode, c.type, c.length, std::string(static_cast<size_t>(c.length), ' ')));
    EXPECT_EQ(entered, c.entered) << "type " << int{c.type} << " length " << c.length;
    EXPECT_EQ(console_.tones().size() - tones_before, c.keys.size() - c.entered.size())
        << "type " << int{c.type} << " length " << c.length;
  }
}

TEST_F(EditFieldTest, RefusedCharacterBeeps) {
  console_.Keys({"1", "x", "Enter"});
  EXPECT_EQ(DateField(thb_, Args(kEnterMode, kDate, 6, "      ")), "1");
  EXPECT_EQ(console_.tones(), (std::vector<ToneRecord>{{220, 100}}));
}

TEST_F(EditFieldTest, CtrlCEndsTheProgram) {
  console_.Keys({"12", "Ctrl-C", "Enter"});
  EXPECT_THROW(NumberField(thb_, Args(kEnterMode, kNumber, 9, "")), ProgramEnd);
  EXPECT_EQ(console_.Row(25).substr(0, 26), "Program terminated by user");
}

TEST_F(EditFieldTest, F1OpensTheFieldsHelpAndTheEditGoesOn) {
  // Help is an editing key: the value is kept and the 7 goes in front of it.
  console_.Keys({"F1", "Enter", "7", "Enter"});
  bool help_seen = false;
  console_.SetPresentHook([&](const PcScreen&) {
    help_seen = help_seen || console_.Text().find("[ Input Editor ]") != std::string::npos;
  });
  EXPECT_EQ(TextField(thb_, Args(kEnterMode, kText, 3, "ABC")), "7AB");
  EXPECT_TRUE(help_seen);
  EXPECT_EQ(console_.Text().find("[ Input Editor ]"), std::string::npos);
  EXPECT_EQ(Cells(3), "7AB");
}

TEST_F(EditFieldTest, ColoursComeFromTheEditorColourWindow) {
  thb_.editor.colour_window = kDataDefaultsWindow;
  const WindowDescriptor& d = thb_.descriptor(kDataDefaultsWindow);
  ASSERT_NE(d.highlight, thb_.descriptor(kDataWindow).highlight);
  console_.Keys({"Enter"});
  TextField(thb_, Args(kEnterMode, kText, 3, "ABC"));
  ASSERT_EQ(moments_.size(), 1u);
  EXPECT_EQ(moments_[0].first_attr, d.highlight);
  EXPECT_EQ(AttrOf(0), d.attr);
}

TEST_F(EditFieldTest, ExitSetOfTheEditorStateEndsTheEdit) {
  // Enter and Tab are ordinary keys here: the first keeps the value, B goes in front.
  thb_.editor.exit_set = CodeSetOf({editor_key::kF10});
  console_.Keys({"Enter", "Tab", "B", "F10"});
  EXPECT_EQ(TextField(thb_, Args(kEnterMode, kText, 3, "ABC")), "BAB");
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kF10);
}

TEST_F(EditFieldTest, ShortEntryEditsAsWideAsItsText) {
  console_.Keys({"25", "Enter"});
  EXPECT_EQ(ShortEntry(thb_, kEnterMode, kNumber, kRow, kColumn, " 10"), " 25");
  ASSERT_FALSE(moments_.empty());
  // The number picture of three cells shows 10 with the leading zero of the two-decimal form.
  EXPECT_EQ(moments_[0].row.substr(static_cast<size_t>(ScreenCol(0) - 1), 3), "010");
  EXPECT_EQ(thb_.editor.help_number, kInputEditorHelp);
}

TEST_F(EditFieldTest, ShortEntryTakesLettersOnlyForText) {
  console_.Keys({"ab", "Enter"});
  EXPECT_EQ(ShortEntry(thb_, kEnterMode, kText, kRow, kColumn, "xx"), "ab");
  EXPECT_TRUE(console_.tones().empty());
  console_.Keys({"1a.", "Enter"});
  EXPECT_EQ(ShortEntry(thb_, kEnterMode, kNumber, kRow, kColumn, "  "), "1.");
  EXPECT_EQ(console_.tones().size(), 1u);
}

TEST(FieldRoutineDispatchTest, EachTypeReachesItsRoutine) {
  struct Case {
    FieldType type;
    FieldRoutineFunction routine;
  };
  const Case cases[] = {
      {FieldType::kFormula, &FormulaField},   {FieldType::kSubtotal, &TotalField},
      {FieldType::kAccumulator, &TotalField}, {FieldType::kText, &TextField},
      {FieldType::kDate, &DateField},         {FieldType::kMonthYear, &MonthYearField},
      {FieldType::kNumber, &NumberField},     {FieldType::kDollar, &DollarField},
      {FieldType::kPhone, &PhoneField},       {FieldType::kChoice, &ChoiceField},
  };
  for (const Case& c : cases) {
    FieldRoutine chosen = FieldRoutine::kUnset;
    ASSERT_TRUE(ChooseFieldRoutine(static_cast<uint8_t>(c.type), &chosen));
    EXPECT_EQ(FieldRoutineFunctionOf(chosen), c.routine) << "type " << int(c.type);
  }
  EXPECT_EQ(FieldRoutineFunctionOf(FieldRoutine::kUnset), &NoField);
}

TEST_F(EditFieldTest, NoFieldDrawsNothingAndKeepsTheValue) {
  const std::string before = console_.Text();
  thb_.editor.last_entry_key = editor_key::kShiftTab;
  EXPECT_EQ(RunFieldRoutine(FieldRoutine::kUnset, thb_, Args(kEnterMode, 0, 3, "abc")), "abc");
  EXPECT_EQ(console_.Text(), before);
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kShiftTab);
  EXPECT_TRUE(moments_.empty());
}

TEST_F(EditFieldTest, AFieldPlacedOffTheScreenIsEditedWithoutReachingOutside) {
  // Screen row, column and length bytes from a damaged table file: the value's cells and the
  // cursor fall outside the window and the screen, and the edit still goes on and ends.
  struct Case {
    int row, column, length;
  };
  const Case cases[] = {{200, 20, 10}, {2, 250, 10}, {19, 70, 255}, {-5, -40, 20}};
  for (const Case& c : cases) {
    console_.Keys({"AB", "Right", "End", "Backspace", "Enter"});
    FieldArgs args = Args(kEnterMode, kText, c.length, std::string(40, 'x'));
    args.row = c.row;
    args.column = c.column;
    EXPECT_EQ(TextField(thb_, args), "A") << "row " << c.row << " column " << c.column;
    args.type = kNumber;
    args.value = "123";
    console_.Keys({"45", "Enter"});
    EXPECT_EQ(NumberField(thb_, args), "         45");
  }
}

}  // namespace
}  // namespace thb

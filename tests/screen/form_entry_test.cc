// Editing a form field: conversion and range errors, the program's check, scrolling, insert and
// overwrite, the editing keys, Esc; and how a field is shown.
#include "screen/form_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/menu_system.h"
#include "tests/screen/menu_fixture.h"

namespace thb::testing {
namespace {

// The window fields are edited in: interior from row 6, column 11.
constexpr int kInnerTop = 6;
// The frame that SetUp opens at row 5, column 10 takes one row and one column, which gives these
// two values.
constexpr int kInnerLeft = 11;

// Each test declares field 1 over a local variable, plays keys into an edit and then reads the
// variable, the editor's state or the screen. The form state belongs to the menus and lasts from
// one Edit to the next within a test.
class FormEntryTest : public ::testing::Test, public MenuFixture {
 protected:
  void SetUp() override {
    // The declaration has to be in place before Start, so that the messages exist by the time an
    // edit needs them.
    program.declare = [](MenuSystem& m) {
      m.SetMessage(2, " Invalid entry");
      m.SetMessage(4, " Not that one");
    };
    Start();
    windows.OpenWindow(5, 10, 8, 40, 0x30, 0x3F, 2, 14);
  }
  // Field 1 over the variable; width and maximum length as given.
  FormField& Declare(FieldVariable variable, FormFieldType type, int width, int max_length,
                     int set = kPrintable) {
    // This is the form system's own field, not a copy. Only the members set here are replaced, so
    // a second Declare in the same test keeps the decimals, alignment, check and hooks of the
    // first.
    FormField& f = forms().field(1);
    f.variable = variable;
    f.type = type;
    f.row = 1;
    f.column = 1;
    f.width = width;
    f.max_length = max_length;
    f.character_set = set;
    f.normal_attr = 0x30;
    f.edit_attr = 0x5E;
    f.status_line = 7;
    return f;
  }
  // Edits field 1 over the keys; true when a value was stored.
  bool Edit(std::initializer_list<ScriptEntry> keys) {
    // A script without a final Enter or Esc stops in the middle of the edit. The result then stays
    // false, and the test looks at the text, view and cursor as the last key left them.
    bool stored = false;
    forms().SelectField(1);
    Drive(keys, [&] { stored = forms().EditFormField(); });
    return stored;
  }
  FormEntry& forms() { return menus.forms(); }
  // Reads from the interior's first cell, which is where field 1 starts.
  std::string Shown(int width) { return Text(kInnerTop, kInnerLeft, width); }
};

// Enter on 256 gives the message and one tone, and the edit stays open. The Esc only dismisses the
// message; Backspace then leaves 25, and the 5 makes it 255, which is stored.
TEST_F(FormEntryTest, AByteFieldRefuses256WithTheMessageAndTakes255) {
  uint8_t value = 0;
  Declare(&value, FormFieldType::kByte, 3, 3, kDigits);
  EXPECT_TRUE(Edit({"Ctrl-Y", "256", "Enter", "Esc", "Backspace", "5", "Enter"}));
  EXPECT_EQ(value, 255);
  ASSERT_EQ(console.tones().size(), 1u);
  EXPECT_EQ(console.tones()[0], (ToneRecord{100, 30}));
}

// The refused -129 is the one tone. The count is still 1 after the second edit, which shows that
// -32768 was taken at once.
TEST_F(FormEntryTest, SignedTypesTakeTheirLowestValueAndNoLower) {
  int8_t shortint = 0;
  Declare(&shortint, FormFieldType::kShortInt, 4, 4, kSignedDigits);
  EXPECT_TRUE(Edit({"Ctrl-Y", "-129", "Enter", "Esc", "Ctrl-Y", "-128", "Enter"}));
  EXPECT_EQ(shortint, -128);
  EXPECT_EQ(console.tones().size(), 1u);

  int16_t integer = 0;
  Declare(&integer, FormFieldType::kInteger, 6, 6, kSignedDigits);
  EXPECT_TRUE(Edit({"Ctrl-Y", "-32768", "Enter"}));
  EXPECT_EQ(integer, -32768);
  EXPECT_EQ(console.tones().size(), 1u);
}

TEST_F(FormEntryTest, ARealThatDoesNotFitIsShownInExponentForm) {
  double value = 12345678.9;
  // The maximum length exceeds the width, so more can be typed than the field shows.
  FormField& f = Declare(&value, FormFieldType::kReal, 8, 12, kRealChars);
  f.decimals = 2;
  f.alignment = kAlignRight;
  forms().SelectField(1);
  forms().ShowFormField();
  // The exponent form has seven characters, so right alignment puts one blank before it.
  EXPECT_EQ(Shown(8), " 1.2E+07");
  EXPECT_EQ(Attr(kInnerTop, kInnerLeft), 0x30);
  EXPECT_TRUE(Edit({"Ctrl-Y", "2.5e1", "Enter"}));
  EXPECT_DOUBLE_EQ(value, 25);
}

// first_visible counts characters from 1, cursor_offset counts columns from 0. Nine characters put
// the cursor on offset 9, the tenth column, so the view need not move yet.
TEST_F(FormEntryTest, AWideFieldScrollsAtItsLastColumnAndKeepsItFree) {
  std::string value;
  Declare(&value, FormFieldType::kText, 10, 20);
  Edit({"abcdefghi"});
  EXPECT_EQ(forms().first_visible(), 1);
  EXPECT_EQ(forms().cursor_offset(), 9);
  EXPECT_EQ(Shown(10), "abcdefghi ");
}

TEST_F(FormEntryTest, TheTenthCharacterMovesTheViewOn) {
  std::string value;
  Declare(&value, FormFieldType::kText, 10, 20);
  // After twelve characters the cursor belongs at position 13; keeping it on offset 9 makes the
  // view start at 13 - 9 = 4. Home and Right go back to the start first, so End has to work that
  // view out afresh.
  Edit({"abcdefghijkl", "Home", "Right", "End"});
  EXPECT_EQ(forms().first_visible(), 4);
  EXPECT_EQ(forms().cursor_offset(), 9);
  EXPECT_EQ(Shown(10), "defghijkl ");
  EXPECT_EQ(Attr(kInnerTop, kInnerLeft), 0x5E);
}

TEST_F(FormEntryTest, MovingLeftPastTheViewScrollsBack) {
  std::string value = "abcdefghijkl";
  Declare(&value, FormFieldType::kText, 10, 20);
  // The edit opens with the cursor at the end and the view from 4. Nine steps reach the left edge
  // at d, and the other two scroll the view to 3 and then 2.
  Edit({"Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left"});
  EXPECT_EQ(forms().first_visible(), 2);
  EXPECT_EQ(forms().cursor_offset(), 0);
  EXPECT_EQ(Shown(10), "bcdefghijk");
}

TEST_F(FormEntryTest, BackspaceAtTheLeftEdgeOfAScrolledViewMovesTheViewBack) {
  std::string value = "abcdefghijkl";
  Declare(&value, FormFieldType::kText, 10, 20);
  // From the end (view from 4), nine to the left edge, then Backspace.
  Edit({"Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Backspace"});
  // The cursor was on d, so c is deleted and the cursor's position becomes 3. The view goes back
  // two, from 4 to 2, which leaves the character before the cursor visible at offset 0.
  EXPECT_EQ(forms().text(), "abdefghijkl");
  EXPECT_EQ(forms().first_visible(), 2);
  EXPECT_EQ(forms().cursor_offset(), 1);
}

// At the end there is no character to overwrite and no room to add one, so x is dropped. After
// Home, y and z replace a and b.
TEST_F(FormEntryTest, OverwritingAtTheEndOfAFullFieldIsIgnored) {
  std::string value = "abcde";
  Declare(&value, FormFieldType::kText, 5, 5);
  ASSERT_FALSE(forms().insert_mode());
  Edit({"x", "Home", "yz"});
  EXPECT_EQ(forms().text(), "yzcde");
  EXPECT_EQ(forms().cursor_offset(), 2);
}

TEST_F(FormEntryTest, InsertModeInsertsUntilTheMaximumLength) {
  std::string value = "abc";
  Declare(&value, FormFieldType::kText, 5, 5);
  // Three characters plus x and y make five, the maximum, so z is dropped and nothing is pushed
  // off the end.
  Edit({"Home", "Ins", "xyz"});
  EXPECT_TRUE(forms().insert_mode());
  EXPECT_EQ(forms().text(), "xyabc");
  // Ctrl-V toggles it back: overwrite.
  Edit({"Ctrl-V", "Home", "q"});
  // Insert mode outlasts an edit, but the unsaved text does not: the second edit starts from "abc"
  // again, so overwriting its first character gives "qbc".
  EXPECT_FALSE(forms().insert_mode());
  EXPECT_EQ(forms().text(), "qbc");
}

TEST_F(FormEntryTest, InsertModeShowsTheHalfCursor) {
  std::string value = "abc";
  Declare(&value, FormFieldType::kText, 5, 5);
  Edit({"Ins"});
  EXPECT_EQ(video.GetCursorShape(), video.state().half_cursor_shape);
  // The mode is still on from the edit before, so this Ins turns it off.
  Edit({"Ins"});
  EXPECT_EQ(video.GetCursorShape(), video.state().normal_cursor_shape);
  EXPECT_EQ(video.CursorRow(), kInnerTop);
  EXPECT_EQ(video.CursorCol(), kInnerLeft + 3);
}

// The text comes back from the variable, which typing does not touch before Enter. Ctrl-U and
// Ctrl-R both do this, and the cursor goes to the end of the restored text.
TEST_F(FormEntryTest, CtrlUBringsTheStoredValueBack) {
  std::string value = "hello";
  Declare(&value, FormFieldType::kText, 10, 10);
  EXPECT_TRUE(Edit({"Ctrl-Y", "abc", "Del", "Ctrl-U", "Enter"}));
  EXPECT_EQ(value, "hello");
  Edit({"Backspace", "Ctrl-R"});
  EXPECT_EQ(forms().text(), "hello");
  EXPECT_EQ(forms().cursor_offset(), 5);
}

TEST_F(FormEntryTest, EscLeavesTheVariableAsItWas) {
  std::string value = "hello";
  Declare(&value, FormFieldType::kText, 10, 10);
  EXPECT_FALSE(Edit({"Ctrl-Y", "abc", "Esc"}));
  EXPECT_EQ(value, "hello");
}

TEST_F(FormEntryTest, CharactersOutsideTheSetAreIgnored) {
  uint8_t value = 1;
  Declare(&value, FormFieldType::kByte, 3, 3, kDigits);
  // Only 2 and 3 belong to kDigits; the other keys neither enter the text nor end the edit.
  EXPECT_TRUE(Edit({"Ctrl-Y", "a-2.x3", "Enter"}));
  EXPECT_EQ(value, 23);
}

TEST_F(FormEntryTest, TheProgramsCheckRejectsWithItsMessage) {
  uint8_t value = 1;
  FormField& f = Declare(&value, FormFieldType::kByte, 3, 3, kDigits);
  std::vector<int32_t> checked;
  // The check gets the converted value and answers with a message number, or 0 to accept. Here 4
  // picks the message declared in SetUp.
  f.check = [&checked](MenuSystem&, const FormValue& v) {
    checked.push_back(v.integer);
    return v.integer == 13 ? 4 : 0;
  };
  EXPECT_TRUE(Edit({"Ctrl-Y", "13", "Enter", "Esc", "Backspace", "Enter"}));
  EXPECT_EQ(value, 1);
  // The accepted value equals the starting one, so it alone could not show a store; this list
  // shows that the check ran once for each Enter.
  EXPECT_EQ(checked, (std::vector<int32_t>{13, 1}));
  EXPECT_EQ(console.tones().size(), 1u);
}

// Each typed character takes the place of the one before, although the mode is overwrite and
// nothing moves the cursor back. Right does not step past the single column, so Enter stores c.
TEST_F(FormEntryTest, AOneCharacterFieldReplacesItsCharacter) {
  uint8_t value = 'A';
  Declare(&value, FormFieldType::kChar, 1, 1);
  EXPECT_TRUE(Edit({"b", "c", "Right", "Enter"}));
  EXPECT_EQ(value, 'c');
}

TEST_F(FormEntryTest, TheKeyHookSeesEveryKeyFirst) {
  std::string value;
  FormField& f = Declare(&value, FormFieldType::kText, 5, 5);
  std::string seen;
  // The hook is not handed the key and reads it from the menu system, so the last key must be set
  // before the hook runs. The carriage return in the result shows that it runs for Enter too,
  // before the edit ends.
  f.key_hook = [&seen](MenuSystem& m) { seen.push_back(static_cast<char>(m.last_key())); };
  Edit({"ab", "Enter"});
  EXPECT_EQ(seen, "ab\r");
}

TEST_F(FormEntryTest, ShownFieldsArePaddedToTheirAlignment) {
  uint8_t count = 7;
  std::string name = "Al";
  FormField& left = Declare(&name, FormFieldType::kText, 5, 5);
  (void)left;
  FormField& right = forms().field(2);
  // Copies all of field 1 into field 2, so row and colours carry over and only the differences are
  // set below.
  right = forms().field(1);
  right.variable = &count;
  right.type = FormFieldType::kByte;
  right.column = 10;
  right.width = 4;
  right.alignment = kAlignRight;
  forms().ShowFormFields(1, 2);
  // Five columns of the left field, four blank window columns and four of the right field make the
  // thirteen.
  EXPECT_EQ(Text(kInnerTop, kInnerLeft, 13), "Al          7");
  // A right-aligned text longer than its width shows its end.
  name = "abcdefgh";
  forms().field(1).alignment = kAlignRight;
  forms().ShowFormFields(1, 1);
  EXPECT_EQ(Shown(5), "defgh");
}

TEST_F(FormEntryTest, F1ShowsTheFieldsHelpAndTheEditGoesOn) {
  std::string value = "abc";
  FormField& f = Declare(&value, FormFieldType::kText, 5, 5);
  f.help_number = 1;
  program.declare = nullptr;
  menus.SetHelpText({"field help"});
  menus.SetHelpTopic(1, 1, 1);
  // The first Esc closes the help window, not the edit. Text and cursor are as before, so d lands
  // at the end and Enter stores it.
  EXPECT_TRUE(Edit({"F1", "Esc", "d", "Enter"}));
  EXPECT_EQ(value, "abcd");
}

}  // namespace
}  // namespace thb::testing

// Entering records field by field: Enter on, Shift-Tab back, Esc and Ctrl-X cancelling, every
// field of a full subject, and the fields that only show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/menus.h"
#include "main/core/data_window_fields.h"
#include "tests/main/core/data_window_session.h"

namespace thb {
namespace {

class DataWindowEntryTest : public DataWindowSession {};

TEST_F(DataWindowEntryTest, ShiftTabGoesBackAFieldAndOnTheFirstReentersIt) {
  AddField(FieldType::kText, "A:", 3);
  AddField(FieldType::kText, "B:", 3);
  AddField(FieldType::kText, "C:", 3);
  // Field 1, Shift-Tab stays; field 2, Shift-Tab back to 1 (retyped), then on to 2 and 3.
  EXPECT_FALSE(RunWindow({"F2", "aa", "Shift-Tab", "a1", "Enter", "b1", "Shift-Tab", "a2", "Enter",
                          "Enter", "c1", "Enter", "Esc"}));
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(Texts(9)[0], "a2 b1 c1 ");
}

TEST_F(DataWindowEntryTest, EveryFieldOfAnEighteenFieldSubjectIsEntered) {
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const int row = (j + 1) / 2;
    const int column = j % 2 == 1 ? 2 : 40;
    AddField(FieldType::kText, "F" + std::to_string(j) + ":", 2, 0, row, column);
  }
  std::vector<ScriptEntry> keys = {"F2"};
  std::string expected;
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const std::string value = std::string(1, static_cast<char>('a' + j - 1)) + "!";
    keys.push_back(value);
    keys.push_back("Enter");
    expected += value;
  }
  keys.push_back("Esc");
  EXPECT_FALSE(RunWindow(keys));
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(Texts(36)[0], expected);
  // Each value is shown one blank after its title: the last field's too.
  EXPECT_EQ(Shown(kTitleLineRow + 9, 40 + 3 + 5, 2), "r!");
}

TEST_F(DataWindowEntryTest, EscInTheSecondFieldOfAModifyLeavesTheRecordButCountsAsAChange) {
  AddField(FieldType::kText, "A:", 3);
  AddField(FieldType::kText, "B:", 3);
  Store("abcxyz");
  const Record before = List()[0];
  // "New" is typed into field 1; in field 2 Esc with nothing typed abandons the whole entry.
  EXPECT_FALSE(RunWindow({"F4", "New", "Enter", "Esc"}));
  EXPECT_EQ(List()[0], before);
  EXPECT_EQ(Shown(kTitleLineRow + 1, 5 + 3, 3), "abc") << "the stored record is shown again";
  EXPECT_TRUE(thb_.table.changes.records_changed);
}

TEST_F(DataWindowEntryTest, EscOnTypedContentBlanksTheFieldAndASecondEscCancels) {
  AddField(FieldType::kText, "A:", 3);
  Store("abc");
  EXPECT_FALSE(RunWindow({"F4", "zz", "Esc", "Esc", "F4", "zz", "Esc", "q", "Enter"}));
  EXPECT_EQ(Texts(3), (std::vector<std::string>{"q  "}));
}

TEST_F(DataWindowEntryTest, NumbersAndDollarsKeepTheirRightmostCharactersRightAligned) {
  AddField(FieldType::kNumber, "N:", 4);
  AddField(FieldType::kDollar, "D:", 6);
  AddField(FieldType::kDate, "T:", 6);
  AddField(FieldType::kPhone, "P:", 10);
  // The number field stores four characters, so its editor takes four digits: the fifth
  // replaces the last, the sixth beeps, and what the field shows is what it keeps.
  EXPECT_FALSE(RunWindow(
      {"F2", "123456", "Enter", "1250", "Enter", "1231", "Enter", "5551234", "Enter", "Esc"}));
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(Texts(26)[0], "1235  1250" + std::string("1231  ") + "5551234   ");
  EXPECT_EQ(console_.tones().size(), 1u);
}

// Short number and dollar fields take no more characters than they store, so nothing typed is
// lost between the screen and the record; fields as long as the editor's own limit, and values
// stored longer than they should be, keep what they always had.
TEST_F(DataWindowEntryTest, ShortAmountFieldsTakeNoMoreDigitsThanTheyStore) {
  const struct {
    FieldType type;
    int length;
    std::string stored;  // before the entry; empty for a new record
    std::string typed;   // nothing: Enter keeps the stored value
    std::string kept;
    std::string shown;  // the picture's cells once the record is shown again
    size_t beeps;
  } cases[] = {
      {FieldType::kDollar, 6, "", "12345678", "123457", "  1,234.57", 1},
      // A typed point marks the cents; the record holds the digits alone.
      {FieldType::kDollar, 6, "", "12.50", "  1250", "     12.50", 0},
      {FieldType::kDollar, 6, "", "1500.5", "150050", "  1,500.50", 0},
      // A point after which the value would not fit is refused with the beep (never cut);
      // the digit after it flows in as it does without one.
      {FieldType::kDollar, 6, "", "12345.6", "123456", "  1,234.56", 1},
      {FieldType::kDollar, 8, "", "123456789", "12345679", "123,456.79", 0},
      {FieldType::kNumber, 4, "", "98765", "9875", "      9,875", 0},
      {FieldType::kNumber, 9, "", "12345678901", "123456780", "123,456,780", 1},
      {FieldType::kNumber, 0, "", "5", "", "        000", 1},
      {FieldType::kNumber, 12, "123456789012", "", "123456789012", "***********", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + " in " + std::to_string(c.length));
    List().Clear();
    ClearFields();
    const Placed field = AddField(c.type, "A:", c.length);
    std::vector<ScriptEntry> keys;
    if (c.stored.empty()) {
      keys = {"F2", c.typed, "Enter", "Esc"};
    } else {
      Store(c.stored);
      keys = {"F4", "Enter"};
    }
    const size_t tones_before = console_.tones().size();
    EXPECT_FALSE(RunWindow(keys));
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(Texts(static_cast<size_t>(c.length))[0], c.kept);
    EXPECT_EQ(List()[0].text.view().substr(static_cast<size_t>(c.length)),
              std::string(kRecordTextCapacity - static_cast<size_t>(c.length), ' '));
    const size_t width = c.type == FieldType::kNumber ? 11 : 10;
    EXPECT_EQ(Cells(field.row, field.value_column, static_cast<int>(width)), c.shown);
    EXPECT_EQ(console_.tones().size() - tones_before, c.beeps);
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowEntryTest, ACancelledAddAfterAFinishedOneKeepsTheFinishedOne) {
  AddField(FieldType::kText, "A:", 3);
  AddField(FieldType::kText, "B:", 3);
  EXPECT_FALSE(RunWindow({"F2", "one", "Enter", "two", "Enter", "thr", "Enter", "Esc"}));
  EXPECT_EQ(Texts(6), (std::vector<std::string>{"onetwo"}));
}

// A subject whose first field is a total: it only shows, and hands on the key it was reached
// with. Shift-Tab on the first field that takes an entry re-enters that field; a key left over
// from before is not taken for one of this entry.
class ShowOnlyFirstFieldTest : public DataWindowSession {
 protected:
  ShowOnlyFirstFieldTest() {
    AddField(FieldType::kAccumulator, "Sum:", 3);
    AddField(FieldType::kText, "Name:", 4);
    AddField(FieldType::kDollar, "Amount:", 6);
  }
};

TEST_F(ShowOnlyFirstFieldTest, ShiftTabOnTheFirstEnteredFieldReentersIt) {
  EXPECT_FALSE(RunWindow({"F2", "Ab", "Shift-Tab", "Cd", "Enter", "500", "Enter", "Esc"}));
  EXPECT_EQ(Texts(10), (std::vector<std::string>{"Cd     500"}));
}

TEST_F(ShowOnlyFirstFieldTest, CtrlXThenEscAndCancelledModifiesDoNotCarryOver) {
  Store("Zed      1");
  EXPECT_FALSE(RunWindow({"F4", "Esc",                     // modify cancelled: Esc is left over
                          "F2", "One", "Ctrl-X",           // a record dropped: Ctrl-X left over
                          "Two", "Enter", "700", "Enter",  // the next one still entered
                          "Esc"}));
  EXPECT_EQ(Texts(10), (std::vector<std::string>{"Two    700", "Zed      1"}));
  // The accumulator shows the sum of the stored amounts on record 1.
  EXPECT_EQ(Shown(kTitleLineRow + 1, 5 + 5, 14), "          7.01");
}

TEST_F(DataWindowEntryTest, ShiftTabStopsAtAGapBehindAFieldThatOnlyShows) {
  // A layout from a damaged or hand-made file: a field of type none between two entered fields,
  // with a formula behind it. Going back would pass the formula, meet the gap, be sent forward
  // onto the formula again, and never end: Shift-Tab re-enters the field it was pressed in.
  AddField(FieldType::kText, "A:", 2);
  AddField(FieldType::kText, "Gap:", 2);
  AddField(FieldType::kFormula, "F:", 1);
  AddField(FieldType::kText, "B:", 2);
  thb_.table.definitions.subject(0).field(2).type = 0;
  ChooseRoutines(thb_.table, 0);
  EXPECT_FALSE(RunWindow({"F2", "ab", "Enter", "cd", "Shift-Tab", "ef", "Enter", "Esc"}));
  EXPECT_EQ(Texts(6), (std::vector<std::string>{"ab  ef"}));
}

TEST_F(DataWindowEntryTest, ASubjectWithNothingToEnterBeepsAndAddsNothing) {
  AddField(FieldType::kAccumulator, "Sum:", 1);
  EXPECT_FALSE(RunWindow({"F2"}));
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(console_.tones().size(), 1u);
  EXPECT_EQ(console_.tones()[0], (ToneRecord{220, 100}));
  EXPECT_FALSE(thb_.table.changes.records_changed);
}

TEST_F(DataWindowEntryTest, ValuesFollowTheirTitlesWhereverTheDataWindowStands) {
  const Placed name = AddField(FieldType::kText, "Name:", 5);
  Store("Alpha");
  WindowDescriptor& d = thb_.descriptor(kDataWindow);
  d.left = 5;
  d.width = 70;
  EXPECT_FALSE(RunWindow({}));
  // Four columns right of where the default window puts them, title and value alike.
  EXPECT_EQ(Shown(name.row, name.title_column + 4, 5), "Name:");
  EXPECT_EQ(Shown(name.row, name.value_column + 4, 5), "Alpha");
}

}  // namespace
}  // namespace thb

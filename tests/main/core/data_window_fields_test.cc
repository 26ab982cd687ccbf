// What the data window hands each field's routine.
#include "main/core/data_window_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/main/core/data_window_session.h"

namespace thb {
namespace {

// Subject 0: a text at 1..4, a dollar at 5..10, a choice (menu 1) at 11, a subtotal of field 2
// broken by field 1, an accumulator of field 2, a formula, a number at 12..14.
class DataWindowFieldsTest : public DataWindowSession {
 protected:
  DataWindowFieldsTest() {
    AddField(FieldType::kText, "Room:", 4);
    AddField(FieldType::kDollar, "Cost:", 6);
    AddField(FieldType::kChoice, "Kind:", 1, 1);
    AddField(FieldType::kSubtotal, "By room:", 2, 1);
    AddField(FieldType::kAccumulator, "All:", 2);
    AddField(FieldType::kFormula, "F:", 1);
    AddField(FieldType::kNumber, "N:", 3);
  }
  const SubjectDefinition& Subject() { return thb_.table.definitions.subject(0); }
  static RecordText TextOf(std::string s) {
    s.resize(kRecordTextCapacity, ' ');
    RecordText text;
    text.Assign(s);
    return text;
  }
};

TEST_F(DataWindowFieldsTest, EachTypeGetsItsValueText) {
  const RecordText text = TextOf(
      "Hall  1250\x02"
      "42 ");
  const struct {
    int field;
    std::string value;
  } cases[] = {
      {1, "Hall"},
      {2, "  1250"},
      {3, std::string("\x01\x02", 2)},  // the menu number, then the stored position
      {4, "Hall"},                      // a subtotal gets its break field's characters
      {5, ""},
      {6, ""},
      {7, "42 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoutineValue(Subject(), c.field, FieldCharacters(Subject(), c.field, text), text),
              c.value)
        << "field " << c.field;
  }
  // A blank position is handed over as 0: nothing chosen.
  const RecordText blank = BlankRecordText();
  EXPECT_EQ(RoutineValue(Subject(), 3, FieldCharacters(Subject(), 3, blank), blank),
            std::string("\x01\x00", 2));
}

TEST_F(DataWindowFieldsTest, TotalsGetTheirOwnNumberInPlaceOfTheModeAndSubtotalsTheirBreakField) {
  const FieldArgs subtotal = RoutineArgs(Subject(), 4, kEnterMode, "Hall");
  EXPECT_EQ(subtotal.mode, 4);
  EXPECT_EQ(subtotal.break_position, 1);
  EXPECT_EQ(subtotal.break_length, 4);
  EXPECT_EQ(RoutineArgs(Subject(), 5, kShowMode, "").mode, 5);
  const FieldArgs text = RoutineArgs(Subject(), 1, kEnterMode, "Hall");
  EXPECT_EQ(text.mode, kEnterMode);
  EXPECT_EQ(text.field_number, 1);
  EXPECT_EQ(text.row, 1);
  EXPECT_EQ(text.column, 2 + 2 + 5 + 1) << "one blank after the title's interior column";
  EXPECT_EQ(text.length, 4);
}

TEST_F(DataWindowFieldsTest, AChoiceFieldIsPickedAndItsPositionStored) {
  // Menu 1 of the default choice table has entries; Down then Enter picks the second.
  EXPECT_FALSE(
      RunWindow({"F2", "Hall", "Enter", "1250", "Enter", "Down", "Enter", "5", "Enter", "Esc"}));
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(Texts(14)[0], "Hall  1250\x02  5");
}

TEST_F(DataWindowFieldsTest, AChoiceOfAMenuNotInUseKeepsItsBlank) {
  thb_.table.definitions.subject(0).field(3).second = 12;
  thb_.table.definitions.choice_table.name(12).Assign("");
  EXPECT_FALSE(RunWindow({"F2", "Hall", "Enter", "1250", "Enter", "5", "Enter", "Esc"}));
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(Texts(14)[0], "Hall  1250   5");
}

}  // namespace
}  // namespace thb

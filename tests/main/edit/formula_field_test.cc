#include "main/edit/formula_field.h"

#include <gtest/gtest.h>

#include "tests/main/edit/formula_session.h"

namespace thb {
namespace {

// Numbers at 1, 4 and 6; formulas at 2, 3 and 5.
class FormulaFieldTest : public FormulaSession {
 protected:
  FormulaFieldTest() {
    Define(1, FieldType::kNumber, 5, 0, 1);
    Define(2, FieldType::kFormula, 1);
    Define(3, FieldType::kFormula, 2);
    Define(4, FieldType::kNumber, 5, 0, 6);
    Define(5, FieldType::kFormula, 3);
    Define(6, FieldType::kNumber, 5, 0, 11);
  }
};

TEST_F(FormulaFieldTest, ShowsTheResultAndStoresItRounded) {
  SetFormula(1, "F1/3");
  SetFormula(2, "F2*300");
  SetFormula(3, "F1+10*(F4/(F4*7))");
  ShowRecord(RecordOf("    5    2"));
  EXPECT_EQ(Shown(2), "          1.67");
  EXPECT_DOUBLE_EQ(Value(2), 1.67);
  EXPECT_EQ(shown_[2], "          167");
  // The next formula sees 1.67, not 1.6666...
  EXPECT_EQ(Shown(3), "        501.00");
  EXPECT_DOUBLE_EQ(Value(3), 501);
  EXPECT_EQ(Shown(5), "          6.43");
  EXPECT_DOUBLE_EQ(Value(5), 6.43);
}

TEST_F(FormulaFieldTest, AnEmptyFormulaShowsZero) {
  ShowRecord(RecordOf("    5    2"));
  EXPECT_EQ(Shown(2), "          0.00");
  EXPECT_EQ(Value(2), 0);
}

TEST_F(FormulaFieldTest, AFormulaSeesZeroForItselfAndTheFieldsAfterIt) {
  SetFormula(1, "F1+F2+F3");  // F2 is itself, F3 comes later
  SetFormula(2, "F2");
  SetFormula(3, "F4+F6");
  ShowRecord(RecordOf("    5    2    7"));
  EXPECT_EQ(Shown(2), "          5.00");
  EXPECT_EQ(Shown(3), "          5.00");
  EXPECT_EQ(Shown(5), "          2.00") << "F6 holds 7 but is processed after F5";
  // Shown again, the values are cleared first: nothing carries over from the last showing.
  ShowRecord(RecordOf("    1"));
  EXPECT_EQ(Shown(2), "          1.00");
  EXPECT_EQ(Shown(5), "          0.00");
}

TEST_F(FormulaFieldTest, ErrorsShowZero) {
  SetFormula(1, "F1/0");
  SetFormula(2, "F1+");
  SetFormula(3, "-F1");
  ShowRecord(RecordOf("    5"));
  EXPECT_EQ(Shown(2), "          0.00");
  EXPECT_EQ(Shown(3), "          0.00");
  EXPECT_EQ(Shown(5), "         -5.00");
  EXPECT_DOUBLE_EQ(Value(5), -5);
}

TEST_F(FormulaFieldTest, ASlotOutsideTheTableIsAnEmptyFormula) {
  Define(2, FieldType::kFormula, 0);
  Define(3, FieldType::kFormula, 25);
  ShowRecord(RecordOf("    5"));
  EXPECT_EQ(Shown(2), "          0.00");
  EXPECT_EQ(Shown(3), "          0.00");
}

TEST_F(FormulaFieldTest, ShowingLeavesTheLastEntryKeyAndReadsNoKey) {
  SetFormula(1, "F1");
  thb_.editor.last_entry_key = editor_key::kShiftTab;
  ShowRecord(RecordOf("    5"));
  EXPECT_EQ(thb_.editor.last_entry_key, editor_key::kShiftTab);
  EXPECT_EQ(console_.keys_left(), 0u);
}

}  // namespace
}  // namespace thb

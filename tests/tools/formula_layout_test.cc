// Formula texts follow their fields through the layout editor's insert, delete and move: the
// renamed text, and the value the record's formula shows (computed as the data window does)
// before and after the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/computed_fields.h"
#include "table/field_layout.h"
#include "table/field_type.h"
#include "table/table_state.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

// Steps run on subject 2. Slot 3 belongs to subject 0 and names F2 and F3 as well, so a rename
// that ignored the subject of a slot would show up there.
constexpr int kSubject = 2;
constexpr int kOtherSubject = 0;
constexpr int kOtherSlot = 3;

enum class Step { kInsert, kDelete, kMove };

// Qty (line 2) 3, Price (3) 12.50, a formula (4, slot 1), lines 6..9 the numbers 6..9, line 10
// 10.00, a formula (11, slot 2) and line 12 the number 12.
class FormulaLayoutTest : public ::testing::Test {
 protected:
  FormulaLayoutTest() { Build(); }

  void Build() {
    state_ = TableState();
    SubjectDefinition& subject = state_.definitions.subject(kSubject);
    subject.title.Assign("Things");
    SubjectBuilder build(subject);
    build.Add(FieldType::kText, "A:", 2);
    build.Add(FieldType::kNumber, "Qty:", 3);
    build.Add(FieldType::kDollar, "Price:", 6);
    // For a formula field the last argument is its slot number, not a width: slot 1 here and slot
    // 2 for "Sum:".
    build.Add(FieldType::kFormula, "Value:", 1);
    build.Add(FieldType::kText, "B:", 2);
    for (int j = 6; j <= 9; ++j) build.Add(FieldType::kNumber, "N:", 2);
    build.Add(FieldType::kDollar, "D:", 5);
    build.Add(FieldType::kFormula, "Sum:", 2);
    build.Add(FieldType::kNumber, "N12:", 2);
    ChooseRoutines(state_, kSubject);
    Record record;
    record.subject = kSubject;
    // The two formula fields take no characters here. The other widths, 2 + 3 + 6 + 2 + 4 * 2 + 5
    // + 2, make up the 28 characters. Dollar amounts stand in cents, so "  1250" is 12.50 and "
    // 1000" is 10.00.
    record.text.Assign("ab  3  1250cd 6 7 8 9 100012");
    NewList(state_, kSubject).Append(record);
    Slot(1, 4, "");
    Slot(2, 11, "");
    FormulaSlot& other = state_.definitions.formula_table.slot(kOtherSlot);
    other.subject = kOtherSubject;
    other.field = 4;
    other.text.Assign("F2*F3");
    // Slots count from 1, so the count takes in the other subject's slot 3.
    state_.definitions.formula_table.count = 3;
  }

  // Ties slot n to the formula field on the given line and replaces its text; the line must be the
  // one where the field with length n stands.
  void Slot(int n, int line, const std::string& text) {
    FormulaSlot& slot = state_.definitions.formula_table.slot(n);
    slot.subject = kSubject;
    slot.field = static_cast<uint8_t>(line);
    slot.text.Assign(text);
  }
  const FormulaSlot& SlotOf(int n) const { return state_.definitions.formula_table.slot(n); }

  // The value the formula of slot n shows for the record.
  double ValueOf(int n) {
    // Built anew on each call, so the value comes from the definitions and the list as they are
    // after a step. The line is read from the slot, which lets the same call find a formula that
    // has moved.
    ComputedFields computed(state_.definitions, kSubject, *state_.list(kSubject));
    return computed.Compute((*state_.list(kSubject))[0]).Get(SlotOf(n).field);
  }

  // Only a move uses before: the line ahead of which the field is put, counted before the step.
  // With twelve lines, 13 therefore means the end.
  LayoutStep Do(Step step, int line, int before) {
    switch (step) {
      case Step::kInsert:
        return InsertDefinition(state_, kSubject, line);
      case Step::kDelete:
        return DeleteDefinition(state_, kSubject, line);
      case Step::kMove:
        return MoveDefinition(state_, kSubject, line, before);
    }
    return {};
  }

  TableState state_;
};

struct FollowCase {
  const char* name;
  Step step;
  int line;
  int before;  // a move's target
  int slot;
  const char* text;
  const char* renamed;
  double value_before;
  double value_after;
};

TEST_F(FormulaLayoutTest, FormulaTextsNameTheSameFieldsAfterEveryStep) {
  const FollowCase cases[] = {
      {"insert above the fields", Step::kInsert, 1, 0, 1, "F2*F3", "F3*F4", 37.5, 37.5},
      {"insert on a referenced line", Step::kInsert, 3, 0, 1, "F2*F3", "F2*F4", 37.5, 37.5},
      {"insert below the formula", Step::kInsert, 5, 0, 1, "F2*F3", "F2*F3", 37.5, 37.5},
      {"delete a line above", Step::kDelete, 1, 0, 1, "F2*F3", "F1*F2", 37.5, 37.5},
      {"delete a referenced line", Step::kDelete, 2, 0, 1, "F2*F3", "F0*F2", 37.5, 0},
      {"move one field across the other", Step::kMove, 2, 4, 1, "F2*F3", "F3*F2", 37.5, 37.5},
      {"move a field to the top", Step::kMove, 3, 1, 1, "F2*F3", "F3*F1", 37.5, 37.5},
      {"move the formula down", Step::kMove, 4, 13, 1, "F2*F3", "F2*F3", 37.5, 37.5},
      {"several references", Step::kInsert, 2, 0, 1, "F2*F3+F2+F3", "F3*F4+F3+F4", 53, 53},
      {"number constants that look like fields", Step::kInsert, 1, 0, 1, "F2*3+F3/2+0*2",
       "F3*3+F4/2+0*2", 15.25, 15.25},
      {"letter case and leading zeros", Step::kInsert, 1, 0, 1, "f2 * F03", "f3 * F04", 37.5, 37.5},
      {"two digits grow", Step::kInsert, 1, 0, 2, "F10+F9*2", "F11+F10*2", 28, 28},
      {"two digits shrink", Step::kDelete, 5, 0, 2, "F10+F9*2", "F9+F8*2 ", 28, 28},
      {"a range moves whole", Step::kInsert, 5, 0, 2, "F6:F9+F10", "F7:F10+F11", 40, 40},
      {"a range loses a field inside", Step::kDelete, 7, 0, 2, "F6:F9", "F6:F8", 30, 23},
      {"a range loses its end", Step::kDelete, 9, 0, 2, "F6:F9", "F6:F0", 30, 0},
      {"every field moves down past 9", Step::kMove, 12, 1, 2, "F10+F9*2", "F11+F10*2", 28, 28},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a rebuild the steps would add up and the line numbers of the next case would be
    // wrong.
    Build();
    Slot(c.slot, c.slot == 1 ? 4 : 11, c.text);
    // A copy, not a reference, since the step changes the table in place.
    const FormulaTable other = state_.definitions.formula_table;
    EXPECT_DOUBLE_EQ(ValueOf(c.slot), c.value_before);
    ASSERT_TRUE(Do(c.step, c.line, c.before));
    EXPECT_EQ(SlotOf(c.slot).text.view(), c.renamed);
    EXPECT_DOUBLE_EQ(ValueOf(c.slot), c.value_after);
    EXPECT_EQ(SlotOf(kOtherSlot), other.slot(kOtherSlot)) << "another subject's formula";
    // The formula numbers are no field numbers: the formula fields keep theirs.
    const SubjectDefinition& subject = state_.definitions.subject(kSubject);
    // The slot's field is the formula's line after the step, for example 5 after an insert at 1.
    // Finding length 1 there shows that slot and field still point at each other and that the
    // rename did not take the slot number for a line.
    EXPECT_EQ(subject.field(SlotOf(1).field).length, 1);
    EXPECT_EQ(subject.field(SlotOf(2).field).length, 2);
  }
}

TEST_F(FormulaLayoutTest, AStepThatWouldMakeAFormulaTooLongChangesNothing) {
  // Twelve references to line 9 in 35 characters: each grows by one when line 9 moves down.
  std::string text;
  for (int i = 0; i < 11; ++i) text += "F9+";
  text += "F9";
  Slot(2, 11, text);
  const TableState before = state_;
  const double value = ValueOf(2);
  EXPECT_DOUBLE_EQ(value, 108);

  const LayoutStep insert = InsertDefinition(state_, kSubject, 1);
  EXPECT_FALSE(insert);
  EXPECT_EQ(insert.refused, LayoutStep::Refused::kFormulaTooLong);
  // The refusal names the line of the formula that would not fit, here that of slot 2.
  EXPECT_EQ(insert.formula_line, 11);
  const LayoutStep move = MoveDefinition(state_, kSubject, 12, 1);
  EXPECT_EQ(move.refused, LayoutStep::Refused::kFormulaTooLong);
  EXPECT_EQ(state_.definitions, before.definitions);
  EXPECT_EQ(state_.routines, before.routines);
  EXPECT_EQ((*state_.list(kSubject))[0].text, (*before.list(kSubject))[0].text);

  // Lines below 9 still move, and the text shrinks on a delete above it.
  EXPECT_TRUE(InsertDefinition(state_, kSubject, 10));
  EXPECT_TRUE(DeleteDefinition(state_, kSubject, 1));
  EXPECT_EQ(SlotOf(2).text.view().substr(0, 6), "F8+F8+");
  EXPECT_DOUBLE_EQ(ValueOf(2), value);
}

}  // namespace
}  // namespace thb

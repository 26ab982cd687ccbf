// Subjects added, renamed and deleted: the slots stay filled from 0, and a deleted subject's
// followers move down with their records, definitions, routines and formula slots.
#include "table/subjects.h"

#include <gtest/gtest.h>

#include <string>

#include "table/formula_slots.h"

namespace thb {
namespace {

// Runs the adding, titling and deleting of subjects, and the taking of formula slots, against a
// small table state. Fill writes each subject's starting number into its titles, record text and
// formula text, while the record's subject byte and the formula slot's owner hold its current
// number. After a delete the tests can thus see both that contents moved and that numbers were
// rewritten. Each test gets a new fixture, so Fill begins with a fresh state; the formula slot
// test at the end needs only a table of its own.
class SubjectsTest : public ::testing::Test {
 protected:
  // Subjects "S0".."S<n-1>", each with one text field titled after it, one record "r<s>" and,
  // for every subject, a formula slot on its line 2.
  void Fill(int n) {
    // All slots are marked free first, so AddSubject hands them out from 0 up and its result
    // equals s.
    for (int s = 0; s < kSubjectCount; ++s) state_.definitions.subject(s).free_flag = 1;
    for (int s = 0; s < n; ++s) {
      ASSERT_EQ(AddSubject(state_, "S" + std::to_string(s)), s);
      SubjectDefinition& d = state_.definitions.subject(s);
      d.field(1).type = 4;
      d.field(1).length = 2;
      d.field(1).title.Assign("F" + std::to_string(s));
      // The routine follows from the field's type, so this comes after type 4 is set, which gives
      // kText.
      ChooseRoutines(state_, s);
      Record record;
      // The record goes straight into the list that AddSubject made, not through AppendRecord, so
      // nothing else stamps its subject.
      record.subject = static_cast<uint8_t>(s);
      record.text.Assign("r" + std::to_string(s));
      state_.list(s)->Append(record);
      // With one slot taken per subject from an empty table, subject s gets slot s + 1.
      const auto slot = TakeFormulaSlot(state_.definitions.formula_table, s, 2);
      ASSERT_TRUE(slot);
      state_.definitions.formula_table.slot(*slot).text.Assign("F" + std::to_string(s));
    }
  }
  std::string Title(int s) { return state_.definitions.subject(s).title.str(); }

  TableState state_;
};

TEST_F(SubjectsTest, AddTakesTheFirstFreeSlotUntilAll18AreInUse) {
  Fill(17);
  EXPECT_EQ(SubjectsInUse(state_.definitions), 17);
  EXPECT_EQ(AddSubject(state_, "Wine Cellar   "), 17);
  EXPECT_EQ(Title(17), "Wine Cellar");
  EXPECT_TRUE(state_.list(17)->empty());
  EXPECT_EQ(state_.definitions.subject(17).field(1), FieldDefinition::Blank());
  EXPECT_EQ(state_.routine(17, 18), FieldRoutine::kText);
  // Slot 17 was the last one, so a nineteenth subject is refused and the count stays at 18.
  EXPECT_EQ(AddSubject(state_, "Nineteenth"), std::nullopt);
  EXPECT_EQ(SubjectsInUse(state_.definitions), 18);
}

TEST_F(SubjectsTest, TitlesLoseTheirTrailingBlanksAndStopAt40) {
  Fill(1);
  // Only blanks at the end are cut; those in front are part of the title. A title of nothing but
  // blanks becomes empty.
  SetSubjectTitle(state_, 0, "  Stamps  ");
  EXPECT_EQ(Title(0), "  Stamps");
  SetSubjectTitle(state_, 0, "    ");
  EXPECT_EQ(Title(0), "");
  SetSubjectTitle(state_, 0, std::string(45, 'x'));
  EXPECT_EQ(Title(0), std::string(40, 'x'));
}

TEST_F(SubjectsTest, DeletingTheFirstOfThreeMovesTheOthersDownWithAllThatIsTheirs) {
  Fill(3);
  DeleteSubject(state_, 0);
  EXPECT_TRUE(state_.changes.records_changed);
  EXPECT_EQ(SubjectsInUse(state_.definitions), 2);
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    // What stands in slot s now was subject s + 1 before the delete.
    EXPECT_EQ(Title(s), "S" + std::to_string(s + 1));
    EXPECT_EQ(state_.definitions.subject(s).field(1).title.view(), "F" + std::to_string(s + 1));
    EXPECT_EQ(state_.routine(s, 1), FieldRoutine::kText);
    ASSERT_EQ(state_.list(s)->size(), 1u);
    // The record that came along must carry its new number: "r1" now lies in list 0 with subject
    // 0.
    EXPECT_EQ((*state_.list(s))[0].subject, s);
    EXPECT_EQ((*state_.list(s))[0].text.view(), "r" + std::to_string(s + 1));
    const auto slot = FindFormulaSlot(state_.definitions.formula_table, s, 2);
    ASSERT_TRUE(slot);
    EXPECT_EQ(state_.definitions.formula_table.slot(*slot).text.view(),
              "F" + std::to_string(s + 1));
  }
  // Slot 1 belonged to subject 0. It stays free although the followers' formulas are found under
  // their new numbers, so after a delete the count can exceed the slots taken: 3 against 2.
  EXPECT_TRUE(state_.definitions.formula_table.slot(1).free()) << "the deleted subject's slot";
  EXPECT_EQ(state_.definitions.formula_table.count, 3) << "the count is left as it was";
  EXPECT_FALSE(state_.definitions.subject(2).in_use());
  EXPECT_EQ(state_.list(2), nullptr);
  EXPECT_EQ(state_.definitions.subject(2).title.view(), "");
}

TEST_F(SubjectsTest, DeletingTheLastMovesNothing) {
  Fill(3);
  // A copy, so that the whole definition can be compared after the delete.
  const SubjectDefinition first = state_.definitions.subject(0);
  DeleteSubject(state_, 2);
  EXPECT_EQ(SubjectsInUse(state_.definitions), 2);
  EXPECT_EQ(state_.definitions.subject(0), first);
  EXPECT_EQ(state_.list(2), nullptr);
  EXPECT_EQ(FindFormulaSlot(state_.definitions.formula_table, 2, 2), std::nullopt);
  EXPECT_TRUE(FindFormulaSlot(state_.definitions.formula_table, 1, 2));
}

TEST_F(SubjectsTest, ASubjectBehindAGapIsNotDestroyed) {
  Fill(4);
  // In use are now 0, 1 and 3. Deleting 0 moves S1 down, and the moving ends at the gap: slot 1
  // becomes free, while subject 3 keeps its place and its record.
  state_.definitions.subject(2).free_flag = SubjectDefinition::kFree;  // a damaged table
  DeleteSubject(state_, 0);
  EXPECT_EQ(Title(0), "S1");
  EXPECT_FALSE(state_.definitions.subject(1).in_use());
  EXPECT_TRUE(state_.definitions.subject(3).in_use());
  EXPECT_EQ((*state_.list(3))[0].text.view(), "r3");
}

TEST(FormulaSlotsTest, ANewFormulaTakesTheFirstFreeSlotAndNeverATakenOne) {
  FormulaTable formulas;
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    // Slots count from 1 and are taken in order. The line stays within 1 to 18: n = 17 gives 18
    // and n = 18 gives 1.
    ASSERT_EQ(TakeFormulaSlot(formulas, 3, n % 18 + 1), n);
  }
  EXPECT_EQ(formulas.count, kFormulaSlotCount);
  const FormulaTable full = formulas;
  // A refused request must leave the table as it was, which the copy taken before shows.
  EXPECT_EQ(TakeFormulaSlot(formulas, 4, 1), std::nullopt);
  EXPECT_EQ(formulas, full);
  // A default slot counts as free, and as the only free one it is the next to be taken.
  formulas.slot(7) = FormulaSlot();
  EXPECT_EQ(TakeFormulaSlot(formulas, 4, 1), 7);
  // A newly taken slot holds 36 blanks, not an empty text.
  EXPECT_EQ(formulas.slot(7).text.view(), std::string(36, ' '));
  EXPECT_EQ(FindFormulaSlot(formulas, 4, 1), 7);
  EXPECT_EQ(FindFormulaSlot(formulas, 4, 2), std::nullopt);
  // Filling slot 7 again does not raise the count, which already stood at the number of slots.
  EXPECT_EQ(formulas.count, kFormulaSlotCount);
}

}  // namespace
}  // namespace thb

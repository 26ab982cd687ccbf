/*
 * Pins down the table that DefaultTable() returns: the subjects in use with their titles and
 * layouts, the stored windows, the choice menus, the printer codes and an empty formula table.
 * Each test calls DefaultTable() anew and only reads the result, so the tests share no state and
 * need no order. Layouts are checked as a whole through FindLayoutProblems, while a few fields,
 * windows and menu entries are compared value by value, so a change to one of those has to be made
 * here too.
 */
#include "table/default_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/field_type.h"
#include "table/table_check.h"

namespace thb {
namespace {

TEST(DefaultTableTest, ElevenSubjectsInUseThenFreeSlots) {
  const TableDefinitions table = DefaultTable();
  const std::vector<std::string> titles = {
      "Insurance Policies",        "Art, Jewelry & Collectibles",
      "Household Inventory",       "Credit Card Inventory",
      "Safe Deposit Boxes",        "Safe Deposit Box Inventory",
      "Video Cassette Recordings", "Book Inventory",
      "Computer Inventory",        "Software Inventory",
      "Investment Portfolio"};
  // The free slots are looped over as well, so a title or field left behind in an unused subject
  // fails here.
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = table.subject(s);
    if (s < kDefaultSubjectCount) {
      EXPECT_TRUE(subject.in_use()) << s;
      EXPECT_EQ(subject.title.str(), titles[static_cast<size_t>(s)]);
    } else {
      EXPECT_FALSE(subject.in_use()) << s;
      EXPECT_TRUE(subject.title.empty());
      for (const FieldDefinition& field : subject.fields)
        EXPECT_EQ(field, FieldDefinition::Blank());
    }
  }
}

TEST(DefaultTableTest, EveryLayoutKeepsTheFieldInvariants) {
  const TableDefinitions table = DefaultTable();
  for (int s = 0; s < kDefaultSubjectCount; ++s) {
    EXPECT_TRUE(FindLayoutProblems(table.subject(s)).empty()) << "subject " << s;
  }
}

TEST(DefaultTableTest, FieldsCarryTheirParameters) {
  const TableDefinitions table = DefaultTable();
  // Insurance Policies, line 7: "Coverage by Company:" sub-totals field 3 by field 1.
  const FieldDefinition& subtotal = table.subject(0).field(7);
  EXPECT_EQ(subtotal.title.str(), "Coverage by Company:");
  EXPECT_EQ(subtotal.type, static_cast<uint8_t>(FieldType::kSubtotal));
  EXPECT_EQ(subtotal.screen_row, 6);
  EXPECT_EQ(subtotal.screen_column, 41);
  EXPECT_EQ(subtotal.length, 3);
  EXPECT_EQ(subtotal.second, 1);
  // A total takes no characters of the record, so its position is 0, and its length and second
  // byte hold field numbers instead.
  EXPECT_EQ(subtotal.position, 0);
  EXPECT_EQ(subtotal.sequence, 7);
  EXPECT_EQ(subtotal.print_flag, ' ');
  // Investment Portfolio, line 6: "Keogh/IRA:" a choice of menu 2 at position 63.
  const FieldDefinition& choice = table.subject(10).field(6);
  EXPECT_EQ(choice.title.str(), "Keogh/IRA:");
  EXPECT_EQ(choice.type, static_cast<uint8_t>(FieldType::kChoice));
  EXPECT_EQ(choice.length, 1);
  EXPECT_EQ(choice.position, 63);
  EXPECT_EQ(choice.second, 2);
  // Household Inventory has twelve fields; line 13 is blank.
  EXPECT_EQ(table.subject(2).field(12).title.str(), "Value by Room:");
  EXPECT_EQ(table.subject(2).field(13), FieldDefinition::Blank());
}

TEST(DefaultTableTest, WindowsAsStored) {
  const TableDefinitions table = DefaultTable();
  std::vector<uint8_t> bytes(WindowDescriptor::kSize);
  table.window_setup.window(3).EncodeTo(bytes.data());
  // Sixteen bytes come before the name's characters; the last of them, 11, is the length of "Data
  // Window". Zeros fill the rest of the descriptor.
  std::vector<uint8_t> expected = {4, 1, 19, 80, 2, 7, 112, 7, 14, 79, 0, 0, 47, 16, 0, 11};
  const std::string name = "Data Window";
  expected.insert(expected.end(), name.begin(), name.end());
  expected.resize(WindowDescriptor::kSize, 0);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(table.window_setup.window(13).name.str(), "Status Area");
  EXPECT_EQ(table.window_setup.window(13).extra2, 116);
  EXPECT_EQ(table.window_setup.window(7).name.str(), "[ Output ]");
}

TEST(DefaultTableTest, ThreeChoiceMenusInSlotsOneToSeventeen) {
  // If the table is returned by value, binding a reference to its data member keeps the whole
  // temporary alive to the end of the test.
  const ChoiceTable& choices = DefaultTable().choice_table;
  EXPECT_EQ(choices.name(1).str(), "Fund");
  EXPECT_EQ(choices.name(2).str(), "Keogh/IRA");
  EXPECT_EQ(choices.name(3).str(), "Frequency");
  for (int m = 4; m <= kChoiceMenuCount; ++m) EXPECT_FALSE(choices.MenuInUse(m));
  EXPECT_EQ(choices.EntriesOf(1).size(), 6u);
  // Six entries in menu 1, these three and eight in menu 3 make 17, so slot 18 is the first unused
  // one.
  EXPECT_EQ(choices.EntriesOf(2), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(choices.EntriesOf(3).size(), 8u);
  EXPECT_EQ(choices.entry(1).text.str(), " ");
  EXPECT_EQ(choices.entry(1).code.str(), "A");
  EXPECT_EQ(choices.entry(17).text.str(), "Other");
  EXPECT_EQ(choices.entry(17).code.str(), "H");
  EXPECT_EQ(choices.entry(17).menu, 3);
  EXPECT_EQ(choices.entry(18), ChoiceEntry());
}

TEST(DefaultTableTest, EpsonCodesAndNoFormulas) {
  const TableDefinitions table = DefaultTable();
  EXPECT_EQ(table.printer_codes, PrinterCodes::BuiltIn());
  EXPECT_EQ(table.formula_table, FormulaTable());
}

}  // namespace
}  // namespace thb

// Formula fields as the user sees them: "Book Inventory" given a gain (value less cost) and a
// gain over all books computed from its totals.
#include <gtest/gtest.h>

#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

constexpr int kCost = 4;
constexpr int kValue = 5;
constexpr int kGain = 8;       // formula slot 1
constexpr int kTotalGain = 9;  // formula slot 2

class FormulaFields : public FormulaHarness {
 protected:
  // The second formula is in lower case with blanks, so both spellings of a field reference are
  // exercised. AddFormula puts titles in column 2; moving Total Gain to column 41 lets the two
  // share row 12.
  FormulaFields() : table_(DefaultTable()) {
    books_ = SubjectIndex(table_, "Book Inventory");
    AddFormula(kGain, 1, 12, "Gain:", "F5-F4");
    AddFormula(kTotalGain, 2, 12, "Total Gain:", "f7 - f6");
    table_.subject(books_).field(kTotalGain).screen_column = 41;
  }
  // Field and slot point at each other: the field names its slot, and the slot names its subject
  // and field. Both halves are set here so that they agree.
  void AddFormula(int j, int slot, int row, const char* title, const char* text) {
    FieldDefinition& f = table_.subject(books_).field(j);
    f = FieldDefinition::Blank();
    f.type = static_cast<uint8_t>(FieldType::kFormula);
    // For a formula field the length holds the slot number, not a width.
    f.length = static_cast<uint8_t>(slot);
    f.sequence = static_cast<uint8_t>(j);
    f.screen_row = static_cast<uint8_t>(row);
    f.screen_column = 2;
    f.title.Assign(title);
    FormulaSlot& s = table_.formula_table.slot(slot);
    s.subject = static_cast<uint8_t>(books_);
    s.field = static_cast<uint8_t>(j);
    s.text.Assign(text);
    // The count only grows, so slots may be added in any order: adding 2 and then 1 leaves it at
    // 2.
    table_.formula_table.count =
        static_cast<uint8_t>(std::max<int>(table_.formula_table.count, slot));
  }
  // Amounts are digits without a decimal point, the last two being cents: "2550" is 25.50.
  std::pair<int, std::string> Book(std::string title, std::string cost, std::string value) const {
    return {books_,
            RecordText(table_.subject(books_), {{1, title}, {kCost, cost}, {kValue, value}})};
  }
  KeyScript OpenBooks() const { return OpenSubject(table_, "Book Inventory"); }

  TableDefinitions table_;
  int books_ = 0;
};

// Atlas gains 25.50 - 10.00 = 15.50 and Bible 10.00 - 40.00 = -30.00. The totals are 35.50 in
// value and 50.00 in cost, so Total Gain is -14.50 whichever record is shown.
TEST_F(FormulaFields, ComputedFromTheRecordAndFromTheTotalsBeforeThem) {
  WriteTable(table_, {Book("Atlas", "1000", "2550"), Book("Bible", "4000", "1000")});
  ASSERT_EQ(Run(OpenBooks()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Gain:"), "         15.50");
  EXPECT_EQ(ValueAfter("Total Gain:"), "        -14.50");
  ASSERT_EQ(Run({OpenBooks(), {"Down"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Gain:"), "        -30.00");
  EXPECT_EQ(ValueAfter("Total Gain:"), "        -14.50");
}

TEST_F(FormulaFields, AFormulaInErrorShowsZero) {
  // F4-F4 is 0, so this divides by zero whatever the cost.
  table_.formula_table.slot(1).text.Assign("F5/(F4-F4)");
  table_.formula_table.slot(2).text.Assign("F1*2");  // a text field
  WriteTable(table_, {Book("Atlas", "1000", "2550")});
  ASSERT_EQ(Run(OpenBooks()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Gain:"), "          0.00");
  EXPECT_EQ(ValueAfter("Total Gain:"), "          0.00");
}

TEST_F(FormulaFields, AddingARecordShowsTheFormulaAsTheValuesAreEntered) {
  WriteTable(table_);
  // Title, author, subject, cost 12.00, value 20.00: the gain follows when the record is shown
  // again after it is stored.
  ASSERT_EQ(
      Run({OpenBooks(),
           {"F2", "Atlas", "Enter", "Enter", "Enter", "1200", "Enter", "2000", "Enter", "Esc"}})
          .end,
      ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record 1 of 1"), std::string::npos);
  // 20.00 - 12.00 is 8.00, and with a single book the total gain is the same.
  EXPECT_EQ(ValueAfter("Gain:"), "          8.00");
  EXPECT_EQ(ValueAfter("Total Gain:"), "          8.00");
}

}  // namespace
}  // namespace thb

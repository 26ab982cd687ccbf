// Amounts of 21,474,836.48 and more, as the Investment Portfolio shows them: each value in its
// own picture, the same way smaller values are shown, never as 0.00.
#include <gtest/gtest.h>

#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

constexpr int kValue = 10;      // dollar, ten digits
constexpr int kValueCopy = 13;  // a formula "F10", added in the first free line
constexpr int kValueLength = 10;

class LargeAmounts : public FormulaHarness {
 protected:
  LargeAmounts() : table_(DefaultTable()) {
    portfolio_ = SubjectIndex(table_, "Investment Portfolio");
    FieldDefinition& f = table_.subject(portfolio_).field(kValueCopy);
    f = FieldDefinition::Blank();
    f.type = static_cast<uint8_t>(FieldType::kFormula);
    f.length = 1;  // formula slot 1
    f.sequence = kValueCopy;
    f.screen_row = 16;
    f.screen_column = 2;
    f.title.Assign("Value Again:");
    FormulaSlot& slot = table_.formula_table.slot(1);
    slot.subject = static_cast<uint8_t>(portfolio_);
    slot.field = kValueCopy;
    slot.text.Assign("F10");
    table_.formula_table.count = 1;
  }
  std::pair<int, std::string> Holding(const std::string& name, const std::string& value) const {
    return {portfolio_, RecordText(table_.subject(portfolio_), {{1, name}, {kValue, value}})};
  }

  TableDefinitions table_;
  int portfolio_ = 0;
};

TEST_F(LargeAmounts, ShowInTheirPicturesAsSmallerOnesDo) {
  const struct {
    std::string stored;
    std::string value;  // the dollar picture holds eight digits: the rightmost show
    std::string total;  // the total and the formula show the whole amount
  } cases[] = {
      {"2147483647", "474,836.47", " 21,474,836.47"},
      {"2147483648", "474,836.48", " 21,474,836.48"},
      {"2500000000", "000,000.00", " 25,000,000.00"},
      {"9999999999", "999,999.99", " 99,999,999.99"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.stored.size(), static_cast<size_t>(kValueLength));
    WriteTable(table_, {Holding("Fund", c.stored)});
    ASSERT_EQ(Run(OpenSubject(table_, "Investment Portfolio")).end, ThbEnd::kKeysRanOut);
    EXPECT_EQ(ValueAfter("Value:", 10), c.value) << c.stored;
    EXPECT_EQ(ValueAfter("Total Value:"), c.total) << c.stored;
    EXPECT_EQ(ValueAfter("Value Again:"), c.total) << c.stored;
  }
}

TEST_F(LargeAmounts, ATotalOfTwoLargeValuesShowsInFull) {
  WriteTable(table_, {Holding("Fund A", "9999999999"), Holding("Fund B", "9999999999")});
  ASSERT_EQ(Run(OpenSubject(table_, "Investment Portfolio")).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Total Value:"), "199,999,999.98");
}

}  // namespace
}  // namespace thb

// Large amounts, as the Investment Portfolio and the Insurance Policies show them: a value too
// large for its picture is shown whole without the grouping commas where the cells hold that,
// else as a run of marks; never as 0.00 and never as some of its digits. Printed, it is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(LargeAmounts, AreNeverShownAsOtherDigits) {
  const struct {
    std::string stored;
    std::string value;  // the dollar picture's ten cells: grouped, plain, or the mark
    std::string total;  // the total and the formula have fourteen cells
  } cases[] = {
      {"  12345678", "123,456.78", "    123,456.78"},
      {"2147483647", "**********", " 21,474,836.47"},
      {"2500000000", "**********", " 25,000,000.00"},
      {"9999999999", "**********", " 99,999,999.99"},
      {" 100000000", "1000000.00", "  1,000,000.00"},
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

// An umbrella policy of $1,000,000 and one of $25,000,000 in the Insurance Policies: each shown
// whole or as the mark, printed whole, and found as the user types it.
class LargePolicies : public FormulaHarness {
 protected:
  LargePolicies() : table_(DefaultTable()) {
    insurance_ = SubjectIndex(table_, "Insurance Policies");
  }
  std::pair<int, std::string> Policy(const std::string& company, const std::string& coverage) {
    return {insurance_, RecordText(table_.subject(insurance_), {{1, company}, {3, coverage}})};
  }
  std::string Printed() const {
    const std::vector<uint8_t> bytes = FileBytes("THB.PRN");
    return std::string(bytes.begin(), bytes.end());
  }
  TableDefinitions table_;
  int insurance_ = 0;
};

TEST_F(LargePolicies, ShowPrintAndAreFoundWhole) {
  WriteTable(table_,
             {Policy("Acme Umbrella", " 100000000"), Policy("Zenith Mutual", "2500000000")});
  ASSERT_EQ(Run(OpenSubject(table_, "Insurance Policies")).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Coverage:", 10), "1000000.00");
  EXPECT_EQ(ValueAfter("Coverage by Company:"), "  1,000,000.00");

  KeyScript keys = OpenSubject(table_, "Insurance Policies");
  keys += {"Down"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Coverage:", 10), "**********");
  EXPECT_EQ(ValueAfter("Total Coverage:"), " 26,000,000.00");

  keys = OpenSubject(table_, "Insurance Policies");
  keys += {"Down", "F3", "1,000,000", "Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Company:", 13), "Acme Umbrella");
  EXPECT_EQ(Text().find("Not found"), std::string::npos) << Text();
  keys = OpenSubject(table_, "Insurance Policies");
  keys += {"F3", "25,000,000.00", "Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Company:", 13), "Zenith Mutual");

  keys = OpenSubject(table_, "Insurance Policies");
  keys += {"F8", "p", "q"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string printed = Printed();
  for (std::string_view seen :
       {"Coverage: 1,000,000.00", "Coverage: 25,000,000.00", "Total Coverage:  26,000,000.00"}) {
    EXPECT_NE(printed.find(seen), std::string::npos) << seen << "\n" << printed;
  }
}

TEST_F(LargeAmounts, ATotalOfTwoLargeValuesShowsInFull) {
  WriteTable(table_, {Holding("Fund A", "9999999999"), Holding("Fund B", "9999999999")});
  ASSERT_EQ(Run(OpenSubject(table_, "Investment Portfolio")).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Total Value:"), "199,999,999.98");
}

}  // namespace
}  // namespace thb

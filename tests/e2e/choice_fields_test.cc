// Choice fields as the user meets them in "Investment Portfolio": the entry lists that pop up
// at the right of the screen, the entry shown at the field, the position stored in the record.
#include <gtest/gtest.h>

#include "main/base/menus.h"
#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

constexpr int kInvestmentType = 5;  // menu 1, "Fund"
constexpr int kKeoghIra = 6;        // menu 2, "Keogh/IRA"

class ChoiceFields : public FormulaHarness {
 protected:
  ChoiceFields() : table_(DefaultTable()) {
    portfolio_ = SubjectIndex(table_, "Investment Portfolio");
  }
  KeyScript OpenPortfolio() const { return OpenSubject(table_, "Investment Portfolio"); }
  // F2 and the first four fields (name, account, date, company) up to the Investment Type list.
  KeyScript AddUpToTheFundList() const {
    return {OpenPortfolio(), {"F2", "Acme Growth", "Enter", "Enter", "Enter", "Enter"}};
  }
  const Record& Stored(int i) {
    return (*session().table.list(portfolio_))[static_cast<size_t>(i)];
  }
  uint8_t StoredByte(int i, int field) {
    return Stored(i).text.at(table_.subject(portfolio_).field(field).position);
  }

  TableDefinitions table_;
  int portfolio_ = 0;
};

TEST_F(ChoiceFields, TheListPopsUpAndTheChosenEntryIsStoredAndShown) {
  // While the fund list waits: the Fund menu at the right of the screen, its longest entry
  // "Cert of Deposit" (15) making it 23 wide at column 80 - 23 - 4.
  WriteTable(table_);
  ASSERT_EQ(Run(AddUpToTheFundList()).end, ThbEnd::kKeysRanOut);
  const WindowDescriptor& list = session().descriptor(kChoiceWindow);
  EXPECT_EQ(list.width, 23);
  EXPECT_EQ(list.left, 53);
  EXPECT_EQ(list.height, 8);
  EXPECT_NE(RowBytes(list.top).find("Fund"), std::string::npos);
  EXPECT_EQ(Cells(list.top + 2, list.left + 2, 12), "B. Bond Fund");
  EXPECT_EQ(Cells(list.top + 6, list.left + 2, 8), "F. Stock");

  // "E" picks Money Market (the fifth entry), "C" IRA Fund; the rest of the record, then Esc.
  const KeyScript added = {
      AddUpToTheFundList(),
      {"E", "C", "Enter", "Enter", "100000", "Enter", "150000", "Enter", "Esc"}};
  ASSERT_EQ(Run(added).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record 1 of 1"), std::string::npos);
  EXPECT_EQ(StoredByte(0, kInvestmentType), 5);
  EXPECT_EQ(StoredByte(0, kKeoghIra), 3);
  EXPECT_EQ(ValueAfter("Investment Type:", 21), "Money Market         ");
  EXPECT_EQ(ValueAfter("Keogh/IRA:", 21), "IRA Fund             ");
  EXPECT_EQ(ValueAfter("Total Investment:"), "      1,000.00");

  // Saved and read again, the record shows the same entries.
  ASSERT_EQ(Run({added, {"F10", "End", "Enter"}}).end, ThbEnd::kFinished);
  ASSERT_EQ(Run(OpenPortfolio()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Investment Type:", 12), "Money Market");
  EXPECT_EQ(ValueAfter("Keogh/IRA:", 8), "IRA Fund");
}

TEST_F(ChoiceFields, EscInTheListAbandonsTheRecord) {
  WriteTable(table_);
  ASSERT_EQ(Run({AddUpToTheFundList(), {"Down", "Esc"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record 0 of 0"), std::string::npos);
  EXPECT_EQ(session().table.list(portfolio_)->size(), 0u);
}

TEST_F(ChoiceFields, ModifyingKeepsTheChoiceUnlessAnotherIsPicked) {
  WriteTable(table_, {{portfolio_,
                       RecordText(table_.subject(portfolio_),
                                  {{1, "Acme"}, {kInvestmentType, "\x02"}, {kKeoghIra, "\x02"}})}});
  ASSERT_EQ(Run(OpenPortfolio()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Investment Type:", 9), "Bond Fund");
  // Enter modifies. The lists start on the stored entries: Enter keeps Bond Fund, Up and
  // Enter move Keogh Fund to the blank first entry; Enter through the rest stores the record.
  ASSERT_EQ(Run({OpenPortfolio(),
                 {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Up", "Enter", "Enter",
                  "Enter", "Enter", "Enter"}})
                .end,
            ThbEnd::kKeysRanOut);
  EXPECT_EQ(StoredByte(0, kInvestmentType), 2);
  EXPECT_EQ(StoredByte(0, kKeoghIra), 1);
  EXPECT_EQ(ValueAfter("Investment Type:", 9), "Bond Fund");
}

TEST_F(ChoiceFields, ABlankChoiceShowsTheMenusFirstEntry) {
  // The Keogh/IRA field on the Frequency menu: a record that never chose shows "None".
  table_.subject(portfolio_).field(kKeoghIra).second = 3;
  WriteTable(table_, {{portfolio_, RecordText(table_.subject(portfolio_), {{1, "Acme"}})}});
  ASSERT_EQ(Run(OpenPortfolio()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Keogh/IRA:", 21), "None                 ");
}

}  // namespace
}  // namespace thb

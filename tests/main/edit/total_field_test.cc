#include "main/edit/total_field.h"

#include <gtest/gtest.h>

#include "tests/main/edit/formula_session.h"

namespace thb {
namespace {

// A company text at 1..2, an amount at 3..12, its accumulator, its subtotal by company, and a
// formula reading both totals.
class TotalFieldTest : public FormulaSession {
 protected:
  TotalFieldTest() {
    Define(1, FieldType::kText, 2, 0, 1);
    Define(2, FieldType::kDollar, 10, 0, 3);
    Define(3, FieldType::kAccumulator, 2);
    Define(4, FieldType::kSubtotal, 2, 1);
    Define(5, FieldType::kFormula, 1);
    SetFormula(1, "F3-F4");
  }
  static std::string Row(std::string company, std::string amount) {
    company.resize(2, ' ');
    return company + std::string(10 - amount.size(), ' ') + amount;
  }
};

TEST_F(TotalFieldTest, TotalsAndSubtotalsOnEveryRecord) {
  Store(Row("A", "100"));
  Store(Row("A", "200"));
  Store(Row("B", "400"));
  const struct {
    int record;
    std::string subtotal;
    std::string rest;
  } cases[] = {
      {0, "          3.00", "          4.00"},
      {1, "          3.00", "          4.00"},
      {2, "          4.00", "          3.00"},
  };
  for (const auto& c : cases) {
    ShowRecord((*thb_.table.list(0))[static_cast<size_t>(c.record)]);
    EXPECT_EQ(Shown(3), "          7.00") << c.record;
    EXPECT_EQ(Shown(4), c.subtotal) << c.record;
    EXPECT_EQ(Shown(5), c.rest) << c.record;
    EXPECT_DOUBLE_EQ(Value(3), 7) << c.record;
  }
}

TEST_F(TotalFieldTest, TheRecordBeingAddedDoesNotCountUntilStored) {
  Store(Row("", "1000"));
  Store(Row("", "250"));
  Store(Row("", ""));
  ShowRecord(RecordOf(""));  // a new record: 254 blanks
  EXPECT_EQ(Shown(3), "         12.50");
  EXPECT_EQ(Shown(4), "         12.50") << "blank break fields group together";
}

TEST_F(TotalFieldTest, AnEmptySubjectShowsZero) {
  ShowRecord(RecordOf(""));
  EXPECT_EQ(Shown(3), "          0.00");
  EXPECT_EQ(Shown(4), "          0.00");
}

TEST_F(TotalFieldTest, ASubjectWithNoListShowsZero) {
  FreeList(thb_.table, 0);
  ShowRecord(RecordOf(""));
  EXPECT_EQ(Shown(3), "          0.00");
}

TEST_F(TotalFieldTest, TheNumberInPlaceOfTheModeNamesTheField) {
  FieldArgs args;
  args.mode = kShowMode;  // a letter, not a number: the field being worked on decides
  args.field_number = 3;
  EXPECT_EQ(TotalFieldNumber(args), 3);
  args.mode = 4;
  EXPECT_EQ(TotalFieldNumber(args), 4);
}

}  // namespace
}  // namespace thb

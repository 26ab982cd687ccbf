#include "fields/total_walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "table/field_type.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

// A subject laid out as the defaults lay out a household list: a 2-character break text at 1,
// a dollar amount at 3..12, a number at 13..21; then the total fields.
constexpr int kBreak = 1;
constexpr int kAmount = 2;
constexpr int kCount = 3;
constexpr int kAmountTotal = 4;
constexpr int kAmountSubtotal = 5;
constexpr int kCountTotal = 6;
constexpr int kTotalOfTotal = 7;     // sums an arithmetic field: nothing
constexpr int kTotalOfNothing = 8;   // sums field 0
constexpr int kTotalOfNineteen = 9;  // sums a field number beyond 18
constexpr int kTotalOfNone = 10;     // sums a field of type none
constexpr int kSubtotalOfArithmeticBreak = 11;

constexpr auto Field = SubjectBuilder::FieldOf;

SubjectDefinition Household() {
  SubjectDefinition s;
  s.field(kBreak) = Field(FieldType::kText, 2, 0, 1);
  s.field(kAmount) = Field(FieldType::kDollar, 10, 0, 3);
  s.field(kCount) = Field(FieldType::kNumber, 9, 0, 13);
  s.field(kAmountTotal) = Field(FieldType::kAccumulator, kAmount, 0, 0);
  s.field(kAmountSubtotal) = Field(FieldType::kSubtotal, kAmount, kBreak, 0);
  s.field(kCountTotal) = Field(FieldType::kAccumulator, kCount, 0, 0);
  s.field(kTotalOfTotal) = Field(FieldType::kAccumulator, kAmountTotal, 0, 0);
  s.field(kTotalOfNothing) = Field(FieldType::kAccumulator, 0, 0, 0);
  s.field(kTotalOfNineteen) = Field(FieldType::kAccumulator, 19, 0, 0);
  s.field(kTotalOfNone) = Field(FieldType::kAccumulator, 18, 0, 0);
  s.field(kSubtotalOfArithmeticBreak) = Field(FieldType::kSubtotal, kAmount, kAmountTotal, 0);
  return s;
}

// A record as the data window stores it: 254 characters, the break text left-aligned, the
// amounts right-aligned.
Record Row(std::string break_text, std::string amount, std::string count = "") {
  std::string text(kRecordTextCapacity, ' ');
  text.replace(0, break_text.size(), break_text);
  text.replace(3 + 10 - 1 - amount.size(), amount.size(), amount);
  text.replace(13 + 9 - 1 - count.size(), count.size(), count);
  Record r;
  r.text.Assign(text);
  return r;
}

RecordList ListOf(std::vector<Record> rows) {
  RecordList list;
  for (const Record& r : rows) list.Append(r);
  return list;
}

std::string Shown(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string TotalShown(const RecordList& list, int field, const Record& shown) {
  TotalPlan plan = PlanTotal(Household(), field);
  return Shown(TotalOverRecords(list, plan, BreakValueOf(shown, plan)));
}

TEST(TotalWalkTest, AccumulatorShowsTheSameTotalOnEveryRecord) {
  RecordList list = ListOf({Row("A", "1000"), Row("B", "250"), Row("C", "")});
  for (const Record& shown : list) EXPECT_EQ(TotalShown(list, kAmountTotal, shown), "12.50");
}

TEST(TotalWalkTest, SubtotalsGroupByTheBreakText) {
  RecordList list = ListOf({Row("A", "100"), Row("A", "200"), Row("B", "400")});
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, list[0]), "3.00");
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, list[1]), "3.00");
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, list[2]), "4.00");
}

TEST(TotalWalkTest, BreakTextsCompareOverTheWholeLengthBlanksIncluded) {
  // "A" and "A " are one text over the field's two characters; " A" is another, and the blank
  // break fields form a group of their own.
  RecordList list = ListOf({Row("", "100"), Row("  ", "200"), Row("A", "400"), Row(" A", "800")});
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, list[0]), "3.00");
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, list[2]), "4.00");
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, list[3]), "8.00");
  // The record being added (254 blanks) belongs to the blank group without counting itself.
  EXPECT_EQ(TotalShown(list, kAmountSubtotal, Row("", "")), "3.00");
}

TEST(TotalWalkTest, EmptySubjectShowsZero) {
  RecordList empty;
  EXPECT_EQ(TotalShown(empty, kAmountTotal, Row("", "")), "0.00");
  EXPECT_EQ(TotalShown(empty, kAmountSubtotal, Row("", "")), "0.00");
}

TEST(TotalWalkTest, SummedCharactersAreHundredthsWhateverTheType) {
  RecordList list = ListOf({Row("A", "", "5"), Row("B", "", "10")});
  EXPECT_EQ(TotalShown(list, kCountTotal, list[0]), "0.15");
}

struct SummedCase {
  std::string characters;
  bool reads;
  long double hundredths;
};

TEST(TotalWalkTest, ReadingTheSummedCharacters) {
  const SummedCase cases[] = {
      {"      1000", true, 1000},
      {"  1000  ", true, 1000},  // blanks behind the digits too
      {"  999999999999999999", true, 999999999999999999.0L},
      {"  1234567890123456789", true, 1234567890123456789.0L},
      {"     12.50", true, 1250},  // a typed point is not a decimal point here
      {"      12.5", true, 125},
      {" 1 2 3", true, 123},
      {"-5", true, -5},
      {"+5", true, 5},
      {"1E3", true, 1000},
      {"1e3", true, 1000},
      {"1.5E2", true, 1500},  // the point goes before the real is read
      {"999999999999999999", true, 999999999999999999.0L},
      {"1234567890123456789", true, 1234567890123456789.0L},  // past the exact integer path
      {"12345678901234567a", false, 0},
      {"", false, 0},
      {"     ", false, 0},
      {"...", false, 0},
      {"1,000", false, 0},
      {"abc", false, 0},
      {"12a", false, 0},
      {"1E", false, 0},
      {"E5", false, 0},
      {"--5", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"1E99999", false, 0},
  };
  for (const SummedCase& c : cases) {
    long double h = -1;
    EXPECT_EQ(ReadSummedHundredths(c.characters, &h), c.reads) << '"' << c.characters << '"';
    if (c.reads) {
      EXPECT_EQ(h, c.hundredths) << '"' << c.characters << '"';
    }
  }
}

TEST(TotalWalkTest, FieldsWithNoPlaceSumNothing) {
  RecordList list = ListOf({Row("A", "100"), Row("B", "200")});
  for (int field : {kTotalOfTotal, kTotalOfNothing, kTotalOfNineteen, kTotalOfNone, kBreak}) {
    EXPECT_EQ(TotalShown(list, field, list[0]), "0.00") << "field " << field;
  }
  EXPECT_EQ(TotalShown(list, 0, list[0]), "0.00");
  EXPECT_EQ(TotalShown(list, 19, list[0]), "0.00");
}

TEST(TotalWalkTest, BreakFieldWithNoPlaceGroupsEveryRecord) {
  RecordList list = ListOf({Row("A", "100"), Row("B", "200")});
  EXPECT_EQ(TotalShown(list, kSubtotalOfArithmeticBreak, list[0]), "3.00");
}

TEST(TotalWalkTest, ShortRecordTextsAreReadOnlyAsFarAsTheyGo) {
  // Records from an old file may be shorter than the layout: an amount cut by the text's end
  // counts with what is there, one behind it adds nothing.
  Record cut;
  cut.text.Assign("AB   12");  // the amount field runs 3..12: "   12"
  Record before_amount;
  before_amount.text.Assign("A");
  RecordList list = ListOf({cut, before_amount, Row("", "100")});
  EXPECT_EQ(TotalShown(list, kAmountTotal, list[0]), "1.12");
}

TEST(TotalWalkTest, ManySmallAmountsAddUpExactly) {
  // Ten records of one cent: adding 0.01 ten times in binary reals gives 0.0999...; the walk
  // counts hundredths, so the total is the real nearest to 0.10.
  std::vector<Record> rows(10, Row("A", "1"));
  RecordList list = ListOf(rows);
  EXPECT_EQ(TotalOverRecords(list, PlanTotal(Household(), kAmountTotal), ""), 0.1);
}

}  // namespace
}  // namespace thb

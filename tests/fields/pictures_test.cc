#include "fields/pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "fields/field_values.h"
#include "fields/type_name.h"
#include "table/field_type.h"

namespace thb {
namespace {

// Right-aligns the expected cells of a picture, as the screen shows them.
std::string Cells(std::string_view shown, std::string_view picture) {
  return std::string(picture.size() - shown.size(), ' ') + std::string(shown);
}

struct NumericCase {
  std::string_view picture;
  int width;
  std::string_view text;
  std::string_view shown;  // right-aligned in the picture
};

class NumericPictureTest : public testing::TestWithParam<NumericCase> {};

TEST_P(NumericPictureTest, ShowsRightToLeft) {
  const NumericCase& c = GetParam();
  EXPECT_EQ(ShowNumericValue(c.picture, c.text, c.width).cells, Cells(c.shown, c.picture))
      << "text \"" << c.text << "\" in " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, NumericPictureTest,
    testing::Values(
        // Number fields show their digits with grouping commas and the two-decimal form's
        // leading zeros.
        NumericCase{kNumberPicture, kNumberLimit, "    12345", "12,345"},
        NumericCase{kNumberPicture, kNumberLimit, "123456789", "123,456,789"},
        NumericCase{kNumberPicture, kNumberLimit, "        5", "005"},
        NumericCase{kNumberPicture, kNumberLimit, "       50", "050"},
        NumericCase{kNumberPicture, kNumberLimit, "      100", "100"},
        NumericCase{kNumberPicture, kNumberLimit, "     1000", "1,000"},
        NumericCase{kNumberPicture, kNumberLimit, "", "000"},
        // Dollar fields show cents; a typed "." is ignored in the reading.
        NumericCase{kDollarPicture, kDollarLimit, "     12345", "123.45"},
        NumericCase{kDollarPicture, kDollarLimit, "     12.50", "12.50"},
        NumericCase{kDollarPicture, kDollarLimit, "      12.5", "1.25"},
        NumericCase{kDollarPicture, kDollarLimit, "         5", "0.05"},
        NumericCase{kDollarPicture, kDollarLimit, "", "0.00"},
        NumericCase{kDollarPicture, kDollarLimit, "  12345678", "123,456.78"},
        // More digits than cells: shown whole without the grouping commas where the cells
        // hold that, else as a run of one mark; never as some of the digits.
        NumericCase{kDollarPicture, kDollarLimit, " 100000000", "1000000.00"},
        NumericCase{kDollarPicture, kDollarLimit, "1234567890", "**********"},
        NumericCase{kDollarPicture, kDollarLimit, "2147483648", "**********"},
        NumericCase{kDollarPicture, kDollarLimit, "99999999999", "**********"},
        NumericCase{kNumberPicture, kNumberLimit, "1234567890", "1234567890"},
        NumericCase{kNumberPicture, kNumberLimit, "123456789012", "***********"},
        NumericCase{kTotalPicture, kTotalLimit, "-12345678901", "-123456789.01"},
        NumericCase{kTotalPicture, kTotalLimit, "100000000000", "1000000000.00"},
        // The short entries of two and three cells show their digits (the leading zero of the
        // two-decimal form is no digit of the value).
        NumericCase{"##", 2, "52", "52"}, NumericCase{"##", 2, " 5", "05"},
        NumericCase{"###", 3, " 10", "010"}, NumericCase{"##", 2, "123", "**"},
        // Amounts are read as 64-bit counts: past 21,474,836.47 they show as they are.
        NumericCase{kTotalPicture, kTotalLimit, "2147483647", "21,474,836.47"},
        NumericCase{kTotalPicture, kTotalLimit, "2147483648", "21,474,836.48"},
        NumericCase{kTotalPicture, kTotalLimit, "9999999999", "99,999,999.99"},
        NumericCase{kTotalPicture, kTotalLimit, "   25000000.00", "25,000,000.00"},
        NumericCase{kTotalPicture, kTotalLimit, "-2147483649", "-21,474,836.49"},
        NumericCase{kTotalPicture, kTotalLimit, "9223372036854775807", "**************"},
        // Digits beyond the 64-bit range are still too large, never 0.00; a text that is no
        // number at all shows 0.00.
        NumericCase{kTotalPicture, kTotalLimit, "9223372036854775808", "**************"},
        NumericCase{kDollarPicture, kDollarLimit, "99999999999999999999999", "**********"},
        NumericCase{kDollarPicture, kDollarLimit, "12a", "0.00"},
        NumericCase{kTotalPicture, kTotalLimit, "00000000000000000000000000012345", "123.45"},
        NumericCase{kNumberPicture, kNumberLimit, "1,234", "000"},
        // Negative results: no comma between the sign and the digits.
        NumericCase{kTotalPicture, kTotalLimit, "-12345", "-123.45"},
        NumericCase{kTotalPicture, kTotalLimit, "-123456", "-1,234.56"},
        NumericCase{kTotalPicture, kTotalLimit, "-5", "-0.05"},
        NumericCase{kTotalPicture, kTotalLimit, "-12345678", "-123,456.78"},
        NumericCase{kTotalPicture, kTotalLimit, "-1234567", "-12,345.67"},
        NumericCase{kTotalPicture, kTotalLimit, "-2147483648", "-21,474,836.48"},
        NumericCase{kTotalPicture, kTotalLimit, "   123456789", "1,234,567.89"},
        NumericCase{kTotalPicture, kTotalLimit, "0", "0.00"}));

struct LeftToRightCase {
  std::string_view picture;
  std::string_view text;
  std::string_view shown;
  int end_cell;
};

class PictureValueTest : public testing::TestWithParam<LeftToRightCase> {};

TEST_P(PictureValueTest, ShowsLeftToRight) {
  const LeftToRightCase& c = GetParam();
  const PictureDisplay shown = ShowPictureValue(c.picture, c.text);
  EXPECT_EQ(shown.cells, c.shown) << "text \"" << c.text << "\" in " << c.picture;
  EXPECT_EQ(shown.end_cell, c.end_cell) << "text \"" << c.text << "\" in " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureValueTest,
                         testing::Values(LeftToRightCase{kDatePicture, "123188", "12/31/88", 7},
                                         // Literals after the first unfilled "#" are not shown.
                                         LeftToRightCase{kDatePicture, "1231", "12/31/  ", 6},
                                         LeftToRightCase{kDatePicture, "      ", "  /  /  ", 7},
                                         LeftToRightCase{kDatePicture, "993188", "99/31/88", 7},
                                         LeftToRightCase{kMonthYearPicture, "0189", "01/89", 4},
                                         LeftToRightCase{kMonthYearPicture, "01", "01/  ", 3},
                                         LeftToRightCase{kPhonePicture, "", "(             ", 1},
                                         LeftToRightCase{kPhonePicture, "212", "(212)         ", 6},
                                         LeftToRightCase{kPhonePicture, "2125551234",
                                                         "(212) 555-1234", 13},
                                         LeftToRightCase{"#####", "AB", "AB   ", 2},
                                         // A text longer than the picture shows what fits.
                                         LeftToRightCase{"###", "ABCDE", "ABC", 2}));

TEST(NumericPictureTest, EndCellIsTheLeftmostCellReached) {
  // The number picture is filled to its first cell whatever the value; a narrow width leaves
  // the filling short of it.
  EXPECT_EQ(ShowNumericValue(kNumberPicture, "5", kNumberLimit).end_cell, 0);
  EXPECT_EQ(ShowNumericValue(kTotalPicture, "5", kTotalLimit).end_cell, 0);
  EXPECT_EQ(ShowNumericValue("#####", "5", 4).end_cell, 1);
}

TEST(ReadSigned64Test, ReadsOnlyWholeNumbersInRange) {
  struct Case {
    std::string_view text;
    bool reads;
    int64_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"12345", true, 12345},
      {"-12345", true, -12345},
      {"+7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", true, 2147483648},
      {"-2147483649", true, -2147483649},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"-9223372036854775809", false, 0},
      {"18446744073709551626", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1 2", false, 0},
      {"12.5", false, 0},
      {"$FF", false, 0},
  };
  for (const Case& c : cases) {
    int64_t value = 0;
    EXPECT_EQ(ReadSigned64(c.text, &value), c.reads) << "\"" << c.text << "\"";
    if (c.reads) {
      EXPECT_EQ(value, c.value) << "\"" << c.text << "\"";
    }
  }
}

TEST(FieldValueTest, StoringRuleReadsHundredthsExceptForNumbers) {
  constexpr auto kNumber = static_cast<uint8_t>(FieldType::kNumber);
  constexpr auto kDollar = static_cast<uint8_t>(FieldType::kDollar);
  constexpr auto kFormula = static_cast<uint8_t>(FieldType::kFormula);
  struct Case {
    uint8_t type;
    std::string_view text;
    double value;
  };
  const Case cases[] = {
      {kNumber, "      12345", 12345},
      {kNumber, "1,234", 1234},
      {kDollar, "     12345", 123.45},
      {kDollar, "     12.50", 12.50},
      {kDollar, "      12.5", 1.25},
      // Beyond the 32-bit reading of the display: the full value counts.
      {kDollar, "99999999999", 999999999.99},
      {kDollar, "2147483648", 21474836.48},
      {kFormula, "      -12345", -123.45},
      {kDollar, "", 0},
      {kDollar, "    ", 0},
      {kDollar, "1x", 0},
      {kDollar, "inf", 0},
      {kNumber, "nan", 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FieldValueOfText(c.type, c.text), c.value)
        << "type " << int{c.type} << " text \"" << c.text << "\"";
  }
  // A text longer than any field is read all the same.
  EXPECT_DOUBLE_EQ(FieldValueOfText(kDollar, std::string(200, ' ') + "1,234.50"), 1234.50);
}

TEST(FieldValueTest, StoresAtTheFieldNumberAndNowhereElse) {
  FieldValues values;
  StoreFieldValue(values, 3, static_cast<uint8_t>(FieldType::kDollar), "1250");
  StoreFieldValue(values, 0, static_cast<uint8_t>(FieldType::kDollar), "999");
  StoreFieldValue(values, 19, static_cast<uint8_t>(FieldType::kDollar), "999");
  for (int field = 1; field <= kFieldValueCount; ++field) {
    EXPECT_DOUBLE_EQ(values.Get(field), field == 3 ? 12.5 : 0) << "field " << field;
  }
  values.Clear();
  EXPECT_DOUBLE_EQ(values.Get(3), 0);
}

TEST(TypeNameTest, NamesAreFifteenCharactersAndElevenIsNone) {
  EXPECT_EQ(TypeName(11), "none           ");
  EXPECT_EQ(TypeName(0), "none           ");
  EXPECT_EQ(TypeName(5), "date - mm/dd/yy");
  EXPECT_EQ(TypeName(10), "choice         ");
  EXPECT_EQ(TypeName(255), "none           ");
  for (int code = 0; code <= 12; ++code) {
    EXPECT_EQ(TypeName(static_cast<uint8_t>(code)).size(), 15u) << "code " << code;
  }
}

}  // namespace
}  // namespace thb

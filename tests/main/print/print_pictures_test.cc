#include "main/print/print_pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

struct FillCase {
  std::string_view picture;
  std::string_view text;
  std::string_view printed;
};

class RightToLeftTest : public testing::TestWithParam<FillCase> {};

TEST_P(RightToLeftTest, GroupsAndRightAligns) {
  const FillCase& c = GetParam();
  EXPECT_EQ(FillRightToLeft(c.picture, c.text), c.printed)
      << "text \"" << c.text << "\" in " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(
    PrintPictures, RightToLeftTest,
    testing::Values(
        // Stored right-aligned and blank-padded, a number comes out grouped in 11 characters.
        FillCase{kPrintNumberPicture, "     12345", "     12,345"},
        FillCase{kPrintNumberPicture, "         5", "          5"},
        FillCase{kPrintNumberPicture, "123456789", "123,456,789"},
        // More digits than the picture holds: the value whole, grouped, never cut.
        FillCase{kPrintNumberPicture, "1234567890", "1,234,567,890"},
        FillCase{kPrintNumberPicture, "", "           "},
        // Dollars: the last two digits set off by a point, in 12 characters; 5 stays "5".
        FillCase{kPrintDollarPicture, "      1250", "       12.50"},
        FillCase{kPrintDollarPicture, "         5", "           5"},
        FillCase{kPrintDollarPicture, "  12345678", "  123,456.78"},
        FillCase{kPrintDollarPicture, "999999999", "9,999,999.99"},
        FillCase{kPrintDollarPicture, "9999999999", "99,999,999.99"},
        FillCase{kPrintDollarPicture, "2500000000", "25,000,000.00"},
        // A separator goes in only where a digit stands on its left.
        FillCase{kPrintDollarPicture, "        50", "          50"},
        FillCase{kPrintDollarPicture, "       150", "        1.50"}));

class LeftToRightTest : public testing::TestWithParam<FillCase> {};

TEST_P(LeftToRightTest, PutsTheSeparatorsBetweenTheDigits) {
  const FillCase& c = GetParam();
  EXPECT_EQ(FillLeftToRight(c.picture, c.text), c.printed)
      << "text \"" << c.text << "\" in " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(PrintPictures, LeftToRightTest,
                         testing::Values(FillCase{kPrintDatePicture, "123188", "12/31/88"},
                                         FillCase{kPrintDatePicture, "      ", "  /  /  "},
                                         // A short text takes the separators behind its end.
                                         FillCase{kPrintDatePicture, "12", "12//"},
                                         FillCase{kPrintDatePicture, "", "//"},
                                         FillCase{kPrintMonthYearPicture, "1289", "12/89"},
                                         FillCase{kPrintPhonePicture, "5551234567",
                                                  "(555) 123-4567"},
                                         FillCase{kPrintPhonePicture, "555", "(555) -"}));

struct TotalCase {
  int64_t hundredths;
  std::string_view printed;
};

class PrintedTotalTest : public testing::TestWithParam<TotalCase> {};

TEST_P(PrintedTotalTest, WritesGroupsAndPoints) {
  EXPECT_EQ(FormatPrintedTotal(GetParam().hundredths), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    PrintPictures, PrintedTotalTest,
    testing::Values(TotalCase{1250, "          12.50"}, TotalCase{0, "             0"},
                    TotalCase{5, "             5"}, TotalCase{123456789, "     1,234,567.89"},
                    // Beyond 14 characters nothing is cut; the picture groups its last 11 digits.
                    TotalCase{123456789012345678, "1234567890,123,456.78"},
                    // No comma behind a sign.
                    TotalCase{-12345678, "     -123,456.78"}, TotalCase{-1250, "         -12.50"}));

}  // namespace
}  // namespace thb

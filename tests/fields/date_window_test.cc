#include "fields/date_window.h"

#include <gtest/gtest.h>

#include <string_view>

namespace thb {
namespace {

TEST(FullYear, ReadsTwoDigitsInTheWindow) {
  const struct {
    int two_digits;
    int year;
  } cases[] = {{0, 2000},
               {5, 2005},
               {69, 2069},
               {70, 1970},
               {88, 1988},
               {99, 1999},
               // Already a full year, or no year at all: given back as it is.
               {1988, 1988},
               {-1, -1},
               {100, 100}};
  for (const auto& c : cases) EXPECT_EQ(FullYear(c.two_digits), c.year) << c.two_digits;
}

TEST(DateOrderKey, ReadsStoredDigitsAsYearMonthDay) {
  const struct {
    std::string_view digits;
    bool with_day;
    int64_t key;
  } cases[] = {
      {"123188", true, 19881231},
      {"010105", true, 20050101},
      {"063069", true, 20690630},
      {"010170", true, 19700101},
      {"993188", true, 19889931},  // no test of month or day: the
                                   // digits as stored
      {"1231  ", true, 1231},      // no year: before every dated record
      {"12    ", true, 1200},
      {"      ", true, 0},
      {"", true, 0},
      {"12a188", true, 1200},  // a part that is not two digits ends the reading
      {"1288", false, 19881200},
      {"0104", false, 20040100},
      {"12  ", false, 1200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateOrderKey(c.digits, c.with_day), c.key) << "\"" << c.digits << "\"";
  }
}

TEST(DateOrderKey, OrdersAcrossTheCenturyBoundary) {
  // 01/01/70 is before 12/31/99, which is before 01/01/00, which is before 06/30/69.
  EXPECT_LT(DateOrderKey("010170", true), DateOrderKey("123199", true));
  EXPECT_LT(DateOrderKey("123199", true), DateOrderKey("010100", true));
  EXPECT_LT(DateOrderKey("010100", true), DateOrderKey("063069", true));
  EXPECT_LT(DateOrderKey("1299", false), DateOrderKey("0100", false));
}

}  // namespace
}  // namespace thb

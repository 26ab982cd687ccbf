// The days date fields name: the two-digit-year window, month-years at their month's end, leap
// days, and digits that name no day.
#include "fields/field_dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "table/field_type.h"

namespace thb {
namespace {

constexpr uint8_t kDate = static_cast<uint8_t>(FieldType::kDate);
constexpr uint8_t kMonthYear = static_cast<uint8_t>(FieldType::kMonthYear);

TEST(FieldDatesTest, StoredDatesNameTheirDay) {
  struct Case {
    uint8_t type;
    std::string stored;
    std::optional<CalendarDay> day;
  };
  const Case cases[] = {
      {kDate, "123188", CalendarDay{1988, 12, 31}},
      {kDate, "010169", CalendarDay{2069, 1, 1}},  // 69 is the window's last year of 20xx
      {kDate, "010170", CalendarDay{1970, 1, 1}},  // 70 its first of 19xx
      {kDate, "010100", CalendarDay{2000, 1, 1}},
      {kDate, "022924", CalendarDay{2024, 2, 29}},  // a leap day
      {kDate, "022900", CalendarDay{2000, 2, 29}},  // 2000 was a leap year
      {kDate, "022923", std::nullopt},              // 2023 was not
      {kDate, "133188", std::nullopt},              // no 13th month
      {kDate, "1231  ", std::nullopt},              // no year typed
      {kDate, "      ", std::nullopt},
      {kDate, "12 188", std::nullopt},
      {kMonthYear, "1288", CalendarDay{1988, 12, 31}},  // through the month's last day
      {kMonthYear, "0224", CalendarDay{2024, 2, 29}},
      {kMonthYear, "0225", CalendarDay{2025, 2, 28}},
      {kMonthYear, "0469", CalendarDay{2069, 4, 30}},
      {kMonthYear, "0470", CalendarDay{1970, 4, 30}},
      {kMonthYear, "0088", std::nullopt},
      {kMonthYear, "12", std::nullopt},
      {static_cast<uint8_t>(FieldType::kText), "123188", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoredDateDay(c.type, c.stored), c.day) << c.stored;
  }
}

TEST(FieldDatesTest, DayNumbersCountDaysAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2024, 3, 1}) - DayNumber({2024, 2, 28}), 2);
  EXPECT_EQ(DayNumber({2023, 3, 1}) - DayNumber({2023, 2, 28}), 1);
  EXPECT_EQ(DayNumber({2027, 1, 4}) - DayNumber({2026, 12, 25}), 10);
  for (int64_t n = -800000; n <= 800000; n += 997) {
    EXPECT_EQ(DayNumber(DayOfNumber(n)), n);
  }
  EXPECT_EQ(ReadIsoDay("2024-02-29"), (CalendarDay{2024, 2, 29}));
  EXPECT_EQ(ReadIsoDay("2023-02-29"), std::nullopt);
  EXPECT_EQ(ReadIsoDay("2024-2-29"), std::nullopt);
}

}  // namespace
}  // namespace thb

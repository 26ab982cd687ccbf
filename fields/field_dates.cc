#include "fields/field_dates.h"

#include "table/field_type.h"

namespace thb {
namespace {

constexpr int kDaysPerEra = 146097;  // 400 years of the Gregorian calendar

bool ReadDigits(std::string_view text, int* value) {
  *value = 0;
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    *value = *value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsCalendarDay(const CalendarDay& day) {
  return day.month >= 1 && day.month <= 12 && day.day >= 1 &&
         day.day <= DaysInMonth(day.year, day.month);
}

std::optional<CalendarDay> StoredDateDay(uint8_t type, std::string_view stored) {
  while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
  const FieldType kind = FieldTypeOf(type);
  CalendarDay day;
  int year = 0;
  if (kind == FieldType::kDate) {
    if (stored.size() != 6 || !ReadDigits(stored.substr(0, 2), &day.month) ||
        !ReadDigits(stored.substr(2, 2), &day.day) || !ReadDigits(stored.substr(4, 2), &year)) {
      return std::nullopt;
    }
    day.year = FullYear(year);
  } else if (kind == FieldType::kMonthYear) {
    if (stored.size() != 4 || !ReadDigits(stored.substr(0, 2), &day.month) ||
        !ReadDigits(stored.substr(2, 2), &year)) {
      return std::nullopt;
    }
    day.year = FullYear(year);
    day.day = DaysInMonth(day.year, day.month);
  } else {
    return std::nullopt;
  }
  if (!IsCalendarDay(day)) return std::nullopt;
  return day;
}

// The civil-calendar day count of Howard Hinnant's days_from_civil.
int64_t DayNumber(const CalendarDay& day) {
  const int64_t y = day.year - (day.month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t m = day.month;
  const int64_t day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * kDaysPerEra + day_of_era - 719468;
}

CalendarDay DayOfNumber(int64_t number) {
  number += 719468;
  const int64_t era = (number >= 0 ? number : number - kDaysPerEra + 1) / kDaysPerEra;
  const int64_t day_of_era = number - era * kDaysPerEra;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  CalendarDay day;
  day.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  day.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  day.year = static_cast<int>(year_of_era + era * 400 + (day.month <= 2 ? 1 : 0));
  return day;
}

std::optional<CalendarDay> ReadIsoDay(std::string_view text) {
  CalendarDay day;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !ReadDigits(text.substr(0, 4), &day.year) || !ReadDigits(text.substr(5, 2), &day.month) ||
      !ReadDigits(text.substr(8, 2), &day.day) || !IsCalendarDay(day)) {
    return std::nullopt;
  }
  return day;
}

}  // namespace thb

// The days that date fields name. A date field stores the digits typed ("123188" for
// 12/31/88, "1288" for a month and year), with no century: a two-digit year is read in the one
// window of fields/date_window.h (00 to 69 as 2000 to 2069, 70 to 99 as 1970 to 1999), as
// everywhere the programs compare dates. A month-year date stands for the last day of its month (a
// card that "expires 12/88" is good through December 31). Digits that name no day of the calendar
// (a 13th month, February 30, a field not filled in) name nothing.
// Pure: no clock, no table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "fields/date_window.h"

namespace thb {

struct CalendarDay {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsCalendarDay(const CalendarDay& day);

// The day a date field's stored characters name: type 5 (mm/dd/yy, six digits) the day
// itself, type 6 (mmyy, four digits) the last day of the month. Blanks after the digits are
// the field's padding; any other character, or too few digits, names nothing.
std::optional<CalendarDay> StoredDateDay(uint8_t type, std::string_view stored);

// Days counted from 1 January 1970 (negative before it), so that the days between two dates
// are a subtraction.
int64_t DayNumber(const CalendarDay& day);
CalendarDay DayOfNumber(int64_t number);

// A date as YYYY-MM-DD, as settings and options write it; nothing for another form or a day
// the calendar lacks.
std::optional<CalendarDay> ReadIsoDay(std::string_view text);

}  // namespace thb

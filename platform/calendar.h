// The calendar and the paper of the machine: today's date from the system clock in local time
// (or the day the setting THB_TODAY names, YYYY-MM-DD, so that what is due can be seen as of
// another day, and tests see a day of their own), and the paper size the locale prints on
// (LC_PAPER), or the setting THB_PAPER ("A4" or "Letter") where it is set; and the setting
// THB_ALARM_DAYS, the days before a due date that its calendar alarm goes off.
#pragma once

#include <cstdint>
#include <string>

namespace thb {

inline constexpr const char* kTodaySetting = "THB_TODAY";
inline constexpr const char* kPaperSetting = "THB_PAPER";
inline constexpr const char* kAlarmDaysSetting = "THB_ALARM_DAYS";

struct LocalDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// Today by the clock, in local time.
LocalDate ClockToday();

// The day THB_TODAY names where it is set to a day (YYYY-MM-DD), else the clock's.
LocalDate SettingOrClockToday();

// The value of THB_TODAY, or "" where it is not set.
std::string TodaySetting();

// Seconds since 1970-01-01 00:00 UTC, by the clock.
int64_t ClockSeconds();

// How many days before a due date its calendar alarm goes off: THB_ALARM_DAYS as it is set,
// "" where it is not.
std::string AlarmDaysSetting();

// "A4" or "Letter": THB_PAPER where it is set (any letter case, as typed, for the caller to
// check), else the locale's paper (297 mm high is A4, 279 mm is Letter), else "" where
// neither says.
std::string PaperSetting();
std::string LocalePaper();

// The date and time of day by the clock, in local time, to the second: what names a backup
// generation of the table file.
struct CalendarTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
  friend auto operator<=>(const CalendarTime&, const CalendarTime&) = default;
};

// Now, in local time (a leap second reads as :59).
CalendarTime LocalCalendarTime();
// The moment `seconds` after 1970-01-01 00:00 UTC, in local time (a file's date).
CalendarTime LocalCalendarTimeOf(int64_t seconds);

}  // namespace thb

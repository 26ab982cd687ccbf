#include "platform/calendar.h"

#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/settings.h"

namespace thb {

namespace {

// The locale's paper height in millimetres (glibc), 0 where it does not say.
int LocalePaperHeight() {
#ifdef __GLIBC__
  // Only LC_PAPER is taken from the environment, and given back as it was, so that nothing
  // else of the program changes with the user's locale.
  const char* before = std::setlocale(LC_PAPER, nullptr);
  const std::string kept = before != nullptr ? before : "C";
  if (std::setlocale(LC_PAPER, "") == nullptr) return 0;
  const char* height = nl_langinfo(_NL_PAPER_HEIGHT);
  const int mm = static_cast<int>(reinterpret_cast<intptr_t>(height));
  std::setlocale(LC_PAPER, kept.c_str());
  return mm;
#else
  return 0;
#endif
}

}  // namespace

LocalDate ClockToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalDate SettingOrClockToday() {
  const std::string setting = TodaySetting();
  const auto digits = [&](size_t at, size_t count, int* value) {
    *value = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (setting[i] < '0' || setting[i] > '9') return false;
      *value = *value * 10 + (setting[i] - '0');
    }
    return true;
  };
  LocalDate day;
  if (setting.size() == 10 && setting[4] == '-' && setting[7] == '-' && digits(0, 4, &day.year) &&
      digits(5, 2, &day.month) && digits(8, 2, &day.day) && day.month >= 1 && day.month <= 12 &&
      day.day >= 1 && day.day <= 31) {
    return day;
  }
  return ClockToday();
}

std::string TodaySetting() {
  return SettingText(kTodaySetting);
}

int64_t ClockSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

std::string AlarmDaysSetting() {
  return SettingText(kAlarmDaysSetting);
}

std::string PaperSetting() {
  if (std::string value = SettingText(kPaperSetting); !value.empty()) return value;
  return LocalePaper();
}

std::string LocalePaper() {
  switch (LocalePaperHeight()) {
    case 297:
      return "A4";
    case 279:
      return "Letter";
    default:
      return "";
  }
}

CalendarTime LocalCalendarTime() {
  return LocalCalendarTimeOf(static_cast<int64_t>(std::time(nullptr)));
}

CalendarTime LocalCalendarTimeOf(int64_t seconds) {
  const auto moment = static_cast<std::time_t>(seconds);
  std::tm local{};
  ::localtime_r(&moment, &local);
  constexpr int kTmYearBase = 1900;
  constexpr int kLastSecond = 59;
  return {local.tm_year + kTmYearBase,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec > kLastSecond ? kLastSecond : local.tm_sec};
}

}  // namespace thb

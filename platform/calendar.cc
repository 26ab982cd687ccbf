#include "platform/calendar.h"

#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>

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

std::string TodaySetting() {
  const char* value = std::getenv(kTodaySetting);
  return value != nullptr ? value : "";
}

std::string PaperSetting() {
  if (const char* value = std::getenv(kPaperSetting); value != nullptr && *value != '\0') {
    return value;
  }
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

}  // namespace thb

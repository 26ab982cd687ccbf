#include "fields/date_window.h"

#include <array>
#include <cstddef>

namespace thb {
namespace {

constexpr int kCentury = 100;

// The two digits at `at`, or -1 when they are not two digits.
int TwoDigitsAt(std::string_view digits, size_t at) {
  if (at + 2 > digits.size()) return -1;
  const char high = digits[at];
  const char low = digits[at + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') return -1;
  return (high - '0') * 10 + (low - '0');
}

}  // namespace

int FullYear(int two_digit_year) {
  if (two_digit_year < 0 || two_digit_year >= kCentury) return two_digit_year;
  return two_digit_year < kFirstYearOfThe1900s ? 2000 + two_digit_year : 1900 + two_digit_year;
}

int64_t DateOrderKey(std::string_view digits, bool with_day) {
  // The parts in the order they are stored: month, then day (dates only), then year.
  const size_t parts = with_day ? 3 : 2;
  std::array<int, 3> value{};
  size_t read = 0;
  while (read < parts) {
    const int part = TwoDigitsAt(digits, 2 * read);
    if (part < 0) break;
    value[read++] = part;
  }
  const int month = value[0];
  const int day = with_day ? value[1] : 0;
  const int year = read == parts ? FullYear(value[parts - 1]) : 0;
  return static_cast<int64_t>(year) * 10000 + month * 100 + day;
}

}  // namespace thb

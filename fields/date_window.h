// Dates of the table in time order. Date fields keep their digits as typed, without a century:
// "mmddyy" for a date, "mmyy" for a month and year. Wherever two dates must be put in order or
// set against today, the two-digit year is read in one window: 00 to 69 are 2000 to 2069,
// 70 to 99 are 1970 to 1999. Everything that orders or compares dates reads years through here,
// so that all of them agree on which of two dates comes first.
// Pure: no clock, no screen; the digits are never changed.
#pragma once

#include <cstdint>
#include <string_view>

namespace thb {

// The first two-digit year read as of the 1900s.
inline constexpr int kFirstYearOfThe1900s = 70;

// The full year of a two-digit year 0..99: 00..69 give 2000..2069, 70..99 give 1970..1999.
// Any other number is taken as a full year already and given back as it is.
int FullYear(int two_digit_year);

// The stored digits of a date field as one number that orders dates in time: the full year,
// month and day as yyyymmdd (`with_day`: "mmddyy"), or year and month as yyyymm00 ("mmyy").
// Parts are read two digits at a time from the left; a part that is not two digits (blanks, a
// date typed only in part) ends the reading, and the parts not read count as 0, so that a date
// without its year comes before every date that has one, and a blank field before them all.
int64_t DateOrderKey(std::string_view digits, bool with_day);

}  // namespace thb

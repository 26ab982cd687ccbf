// What is due: the dates of a table that end something (a policy that expires, a card, a
// renewal, a warranty), and how far each is from today. A due date is a date field (mm/dd/yy or
// mmyy) whose title says it ends something: a word of it, in any letter case, is "expires",
// "expiration", "expiry", "expired", "renewal", "due" or "warranty" ("Date Expires", "Warranty
// Ends", "RENEWAL"); the user may name other date fields by their titles and turn any off.
// A month-year date is due at the end of its month (fields/field_dates.h); two-digit years are
// read in the one window of fields/date_window.h.
// Pure: today is handed in, the table is only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_dates.h"
#include "table/table_state.h"

namespace thb {

inline constexpr int kDefaultDueWithin = 30;

// Whether a field title says the date ends something.
bool TitleSaysDue(std::string_view cp437_title);

// The fields the user names beyond those the titles give (`extra`) and those turned off
// (`off`): titles as typed, letter case, blanks around and a final colon not mattering.
struct DueFieldChoice {
  std::vector<std::string> extra;
  std::vector<std::string> off;
};

struct DueDate {
  int subject = 0;
  int field = 0;
  size_t record = 0;          // in the data window's order, from 1
  std::string subject_title;  // code page 437, without blanks around
  std::string first_field;    // the record's first field as the data window shows it (cp437)
  std::string field_title;    // without blanks around and a final colon (cp437)
  std::string shown_date;     // "12/31/88", "12/88"
  CalendarDay day;
  int64_t days_from_today = 0;  // negative when overdue
};

// Every due date of the table, soonest first (then by subject, record and field), each with
// its days from `today`. Nothing, with *error naming it, for an extra field that is no date
// field of any subject in use or a field turned off that no subject has. A due-date field that
// is filled in but names no day of the calendar (13/45/27, or digits missing: 06/30/) is no
// due date; where `unreadable` is given it gets each of them (day and days left at 0), in
// subject, record and field order, so the user can hear of it.
std::optional<std::vector<DueDate>> FindDueDates(const TableState& state,
                                                 const DueFieldChoice& choice,
                                                 const CalendarDay& today, std::string* error,
                                                 std::vector<DueDate>* unreadable = nullptr);

// Those of them due within `days` of today: overdue ones and those up to `days` ahead.
std::vector<DueDate> DueWithin(const std::vector<DueDate>& dates, int64_t days);

// How many dates the titles make due dates are due within `days` of today (overdue ones
// included): what the main menu tells. Leaves the records unsorted, so it costs one walk.
size_t CountDueWithin(const TableState& state, const CalendarDay& today, int64_t days);

// "today", "in 1 day", "in 12 days", "1 day ago", "3 days ago".
std::string WhenDue(int64_t days_from_today);

}  // namespace thb

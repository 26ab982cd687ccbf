// The due dates of a table as an iCalendar file (RFC 5545), made with libical (loaded for it,
// ical_library.h): one all-day
// event per due date, its summary the record's first field and the date field's title, an
// alarm some days before (14 unless the setting or option says otherwise), and a UID made from
// the subject, the record's first field and the date field's title, so that a date that is
// renewed moves its event and importing the file again into a calendar updates rather than
// doubles. Also the fields a command watches, from its --field and --no-field options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fields/due_dates.h"
#include "tools/tool_options.h"

namespace thb {

inline constexpr int kDefaultAlarmDays = 14;

DueFieldChoice DueChoiceOf(const ToolOptions& options);

// The UID of a due date's event: "thb-" and 16 hex digits of a hash of the subject's title, the
// first field and the field's title, then "@thb"; `occurrence` (from 1) tells apart records
// that share all three.
std::string DueUid(const DueDate& date, int occurrence);

// The calendar's text. `stamp_seconds` is the moment the events are stamped with (DTSTAMP, in
// seconds since 1970, UTC). Draws with that library.
class IcalLibrary;
std::string DueCalendar(const IcalLibrary& ical, const std::vector<DueDate>& dates, int alarm_days,
                        int64_t stamp_seconds);

}  // namespace thb

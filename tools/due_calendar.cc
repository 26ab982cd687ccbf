#include "tools/due_calendar.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/cp437.h"
#include "tools/ical_library.h"

namespace thb {
namespace {

constexpr const char* kProductId = "-//Tallyvane//THB " THB_VERSION "//EN";
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Hash(uint64_t hash, std::string_view text) {
  for (char c : text) {
    hash ^= static_cast<uint8_t>(c);
    hash *= kFnvPrime;
  }
  // A separator no text holds, so that ("ab", "c") and ("a", "bc") hash apart.
  hash ^= 0x1F;
  return hash * kFnvPrime;
}

icaltimetype DateOf(const IcalLibrary& ical, const CalendarDay& day) {
  icaltimetype time = ical.icaltime_null_date();
  time.year = day.year;
  time.month = day.month;
  time.day = day.day;
  time.is_date = 1;
  return time;
}

}  // namespace

DueFieldChoice DueChoiceOf(const ToolOptions& options) {
  DueFieldChoice choice;
  if (const auto it = options.lists.find("--field"); it != options.lists.end()) {
    choice.extra = it->second;
  }
  if (const auto it = options.lists.find("--no-field"); it != options.lists.end()) {
    choice.off = it->second;
  }
  return choice;
}

std::string DueUid(const DueDate& date, int occurrence) {
  uint64_t hash = kFnvOffset;
  hash = Hash(hash, date.subject_title);
  hash = Hash(hash, date.first_field);
  hash = Hash(hash, date.field_title);
  char uid[64];
  std::snprintf(uid, sizeof uid, "thb-%016llx%s@thb", static_cast<unsigned long long>(hash),
                occurrence > 1 ? ("-" + std::to_string(occurrence)).c_str() : "");
  return uid;
}

std::string DueCalendar(const IcalLibrary& ical, const std::vector<DueDate>& dates, int alarm_days,
                        int64_t stamp_seconds) {
  icalcomponent* calendar = ical.icalcomponent_new_vcalendar();
  ical.icalcomponent_add_property(calendar, ical.icalproperty_new_version("2.0"));
  ical.icalcomponent_add_property(calendar, ical.icalproperty_new_prodid(kProductId));
  ical.icalcomponent_add_property(calendar, ical.icalproperty_new_calscale("GREGORIAN"));
  icaltimetype stamp = ical.icaltime_from_timet_with_zone(static_cast<time_t>(stamp_seconds), 0,
                                                          ical.icaltimezone_get_utc_timezone());
  std::map<std::tuple<std::string, std::string, std::string>, int> seen;
  for (const DueDate& date : dates) {
    const int occurrence = ++seen[{date.subject_title, date.first_field, date.field_title}];
    const std::string first = Cp437ToUtf8(date.first_field);
    const std::string title = Cp437ToUtf8(date.field_title);
    const std::string summary = (first.empty() ? "" : first + " \xE2\x80\x94 ") + title;
    const std::string subject = Cp437ToUtf8(date.subject_title);
    icalcomponent* event = ical.icalcomponent_new_vevent();
    ical.icalcomponent_add_property(event,
                                    ical.icalproperty_new_uid(DueUid(date, occurrence).c_str()));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_dtstamp(stamp));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_dtstart(DateOf(ical, date.day)));
    ical.icalcomponent_add_property(
        event, ical.icalproperty_new_dtend(DateOf(ical, DayOfNumber(DayNumber(date.day) + 1))));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_summary(summary.c_str()));
    ical.icalcomponent_add_property(
        event,
        ical.icalproperty_new_description((subject + ", record " + std::to_string(date.record) +
                                           ": " + title + " " + date.shown_date)
                                              .c_str()));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_categories(subject.c_str()));
    ical.icalcomponent_add_property(event, ical.icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (alarm_days > 0) {
      icalcomponent* alarm = ical.icalcomponent_new_valarm();
      ical.icalcomponent_add_property(alarm, ical.icalproperty_new_action(ICAL_ACTION_DISPLAY));
      icaltriggertype trigger;
      trigger.time = ical.icaltime_null_time();
      trigger.duration = ical.icaldurationtype_null_duration();
      trigger.duration.is_neg = 1;
      trigger.duration.days = static_cast<unsigned int>(alarm_days);
      ical.icalcomponent_add_property(alarm, ical.icalproperty_new_trigger(trigger));
      ical.icalcomponent_add_property(alarm, ical.icalproperty_new_description(summary.c_str()));
      ical.icalcomponent_add_component(event, alarm);
    }
    ical.icalcomponent_add_component(calendar, event);
  }
  char* text = ical.icalcomponent_as_ical_string_r(calendar);
  std::string out = text != nullptr ? text : "";
  std::free(text);
  ical.icalcomponent_free(calendar);
  // libical keeps its built-in time zones and its buffers for the process; one calendar at a
  // time is all the tool makes, so they go with it.
  ical.icaltimezone_free_builtin_timezones();
  ical.icalmemory_free_ring();
  return out;
}

}  // namespace thb

// libical, loaded only when a calendar file is asked for (thbtool export --format ics), as
// cairo is for a PDF: libical brings ICU's libraries along, whose loading at every start would
// slow every thbtool command, `check` among them, for one command's sake; and a system without
// libical still runs everything else.
#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>

namespace thb {

inline constexpr const char* kIcalLibraryName = "libical.so.3";

// The libical functions the calendar writer uses: a member of IcalLibrary of the function's
// own name and type each, and the symbol looked up for it.
#define THB_ICAL_FUNCTIONS(X)            \
  X(icalcomponent_add_component)         \
  X(icalcomponent_add_property)          \
  X(icalcomponent_as_ical_string_r)      \
  X(icalcomponent_free)                  \
  X(icalcomponent_new_valarm)            \
  X(icalcomponent_new_vcalendar)         \
  X(icalcomponent_new_vevent)            \
  X(icaldurationtype_null_duration)      \
  X(icalmemory_free_ring)                \
  X(icalproperty_new_action)             \
  X(icalproperty_new_calscale)           \
  X(icalproperty_new_categories)         \
  X(icalproperty_new_description)        \
  X(icalproperty_new_dtend)              \
  X(icalproperty_new_dtstamp)            \
  X(icalproperty_new_dtstart)            \
  X(icalproperty_new_prodid)             \
  X(icalproperty_new_summary)            \
  X(icalproperty_new_transp)             \
  X(icalproperty_new_trigger)            \
  X(icalproperty_new_uid)                \
  X(icalproperty_new_version)            \
  X(icaltime_from_timet_with_zone)       \
  X(icaltime_null_date)                  \
  X(icaltime_null_time)                  \
  X(icaltimezone_free_builtin_timezones) \
  X(icaltimezone_get_utc_timezone)

class IcalLibrary {
 public:
  // Loads the library of that name and finds each function in it; null when the library or one
  // of its functions is not there, *error then saying which and how to get it.
  static std::unique_ptr<IcalLibrary> Load(const std::string& name, std::string* error);
  ~IcalLibrary();
  IcalLibrary(const IcalLibrary&) = delete;
  IcalLibrary& operator=(const IcalLibrary&) = delete;

#define THB_ICAL_MEMBER(function) decltype(&::function) function = nullptr;
  THB_ICAL_FUNCTIONS(THB_ICAL_MEMBER)
#undef THB_ICAL_MEMBER

 private:
  IcalLibrary() = default;
  void* handle_ = nullptr;
};

}  // namespace thb

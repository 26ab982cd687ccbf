// thbtool due FILE [--within DAYS] [--field TITLE]... [--no-field TITLE]...
// [--format text|csv|json] [--today YYYY-MM-DD]: the records whose due dates (fields/due_dates.h)
// are past or fall within DAYS of today, soonest first, across all subjects. Exit 0 when nothing
// is due and 1 when something is, so that a cron job or a timer can act on it. Only reads.
#include <ostream>

#include "fields/due_dates.h"
#include "platform/cp437.h"
#include "tools/csv.h"
#include "tools/due_calendar.h"
#include "tools/json_document.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kDueDetails =
    "\n"
    "A due date is a date field (mm/dd/yy or mmyy) whose title has the word expires,\n"
    "expiration, expiry, expired, renewal, due or warranty, in any letter case (\"Date\n"
    "Expires\", \"Expires\"); a month-year date is due at the end of its month.\n"
    "Two-digit years are read 00-69 as 2000-2069, 70-99 as 1970-1999.\n"
    "  --within DAYS        how far ahead to look (default 30); overdue dates are\n"
    "                       listed too\n"
    "  --field TITLE        another date field to watch, by its title (again for\n"
    "                       more)\n"
    "  --no-field TITLE     a date field not to watch, though its title says so\n"
    "                       (again for more)\n"
    "  --format text|csv|json  text by default: subject, the record's first field,\n"
    "                       the field, the date and \"in 12 days\" / \"3 days ago\", one\n"
    "                       line each\n"
    "  --today YYYY-MM-DD   count from this day; without it the setting THB_TODAY,\n"
    "                       else today\n"
    "\n"
    "Exit 0 when nothing is due, 1 when something is, 2 on a wrong call or a file\n"
    "that cannot be read.\n";

namespace {

constexpr std::string_view kCommand = "due";
constexpr int64_t kMostDays = 100000;

std::string IsoDay(const CalendarDay& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

std::string Column(const std::string& text, size_t width) {
  size_t glyphs = 0;
  for (char c : text) glyphs += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
  return glyphs < width ? text + std::string(width - glyphs, ' ') : text;
}

std::string Text(const std::vector<DueDate>& due) {
  std::vector<std::array<std::string, 5>> rows;
  rows.reserve(due.size());
  std::array<size_t, 5> widths{};
  for (const DueDate& date : due) {
    rows.push_back({Cp437ToUtf8(date.subject_title), Cp437ToUtf8(date.first_field),
                    Cp437ToUtf8(date.field_title), date.shown_date, WhenDue(date.days_from_today)});
  }
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      size_t glyphs = 0;
      for (char ch : row[c]) glyphs += (static_cast<uint8_t>(ch) & 0xC0) != 0x80 ? 1 : 0;
      widths[c] = std::max(widths[c], glyphs);
    }
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += c + 1 < row.size() ? Column(row[c], widths[c]) + "  " : row[c];
    }
    out += line + "\n";
  }
  return out;
}

std::string Csv(const std::vector<DueDate>& due) {
  std::string out;
  AppendCsvRecord(out,
                  {"Subject", "Record", "First Field", "Field", "Date", "Day", "Days", "When"});
  for (const DueDate& date : due) {
    AppendCsvRecord(out, {Cp437ToUtf8(date.subject_title), std::to_string(date.record),
                          Cp437ToUtf8(date.first_field), Cp437ToUtf8(date.field_title),
                          date.shown_date, IsoDay(date.day), std::to_string(date.days_from_today),
                          WhenDue(date.days_from_today)});
  }
  return out;
}

std::string Json(const std::vector<DueDate>& due, const CalendarDay& today, int64_t within) {
  std::string out = "{\n  \"today\": " + JsonString(IsoDay(today)) +
                    ",\n  \"within\": " + std::to_string(within) + ",\n  \"due\": [";
  for (size_t i = 0; i < due.size(); ++i) {
    const DueDate& date = due[i];
    out += i > 0 ? ",\n    " : "\n    ";
    out += "{\"subject\": " + JsonString(Cp437ToUtf8(date.subject_title)) +
           ", \"record\": " + std::to_string(date.record) +
           ", \"first_field\": " + JsonString(Cp437ToUtf8(date.first_field)) +
           ", \"field\": " + JsonString(Cp437ToUtf8(date.field_title)) +
           ", \"date\": " + JsonString(date.shown_date) +
           ", \"day\": " + JsonString(IsoDay(date.day)) +
           ", \"days\": " + std::to_string(date.days_from_today) +
           ", \"when\": " + JsonString(WhenDue(date.days_from_today)) + "}";
  }
  return out + (due.empty() ? "" : "\n  ") + "]\n}\n";
}

}  // namespace

int RunDue(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, {"--within", "--format", "--today"}, {}, &options, &error,
                        {"--field", "--no-field"})) {
    return WrongCall(context, kCommand, error);
  }
  if (options.arguments.size() != 1) return WrongCall(context, kCommand, "name one table file");
  int64_t within = kDefaultDueWithin;
  if (const std::optional<std::string> days = options.Value("--within")) {
    const std::string& text = *days;
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoll(text) > kMostDays) {
      return WrongCall(context, kCommand,
                       "--within is a number of days, 0 to " + std::to_string(kMostDays));
    }
    within = std::stoll(text);
  }
  const std::string format = options.Value("--format").value_or("text");
  if (format != "text" && format != "csv" && format != "json") {
    return WrongCall(context, kCommand, "--format is text, csv or json");
  }
  CalendarDay today;
  if (!ToolToday(context, options, kCommand, &today)) return kToolFailed;
  const DueFieldChoice choice = DueChoiceOf(options);

  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, kCommand, options.arguments[0], state, report)) return kToolFailed;
  std::vector<DueDate> unreadable;
  const std::optional<std::vector<DueDate>> dates =
      FindDueDates(state, choice, today, &error, &unreadable);
  if (!dates) return WrongCall(context, kCommand, error);
  // A date that names no day is never due: the user hears of it rather than missing a renewal.
  for (const DueDate& date : unreadable) {
    const std::string shown = date.shown_date.substr(0, date.shown_date.find_last_not_of(' ') + 1);
    context.err << "thbtool " << kCommand << ": " << Cp437ToUtf8(date.subject_title) << ", record "
                << date.record << " (" << Cp437ToUtf8(date.first_field)
                << "): " << Cp437ToUtf8(date.field_title) << " " << shown
                << " is no day of the calendar; it is not watched\n";
  }
  const std::vector<DueDate> due = DueWithin(*dates, within);
  if (format == "csv") {
    context.out << Csv(due);
  } else if (format == "json") {
    context.out << Json(due, today, within);
  } else if (due.empty()) {
    context.out << "nothing due within " << within << (within == 1 ? " day\n" : " days\n");
  } else {
    context.out << Text(due);
  }
  return due.empty() ? kToolOk : kToolFindings;
}

}  // namespace thb

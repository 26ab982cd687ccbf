// thbtool export FILE [--subject N|TITLE | --all] [--format csv|json] [--out PATH]: a
// subject's records, or every subject's, as CSV or JSON (subject_export.h), to the standard
// output or to --out. Only reads the table file: it takes no lock, since a save replaces the
// file in one step and a reader always sees a whole table.
#include <algorithm>
#include <ostream>
#include <set>

#include "platform/calendar.h"
#include "tools/due_calendar.h"
#include "tools/file_text.h"
#include "tools/ical_library.h"
#include "tools/json_document.h"
#include "tools/papers_archive.h"
#include "tools/subject_export.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kExportDetails =
    "\n"
    "  --subject N|TITLE  the subject, by its number as `thbtool check` lists it or\n"
    "                     its title; needed unless the table has only one subject\n"
    "  --all              every subject in use: one JSON document, or with CSV one\n"
    "                     file per subject (NN_Title.csv) in the directory --out\n"
    "                     names\n"
    "  --format csv|json|ics  csv unless --out ends in .json or .ics\n"
    "  --out PATH         the file (or with --all and CSV, the directory) to write;\n"
    "                     without it the standard output\n"
    "  --with-papers OUT.tar  one subject's CSV and the files of its papers in one\n"
    "                     POSIX tar archive: NN_Title.csv and papers/STORED, the\n"
    "                     names the CSV's Papers column gives\n"
    "\n"
    "CSV (RFC 4180, UTF-8): a header row of the field titles, then one row per record\n"
    "in the order the data window shows them. Values as the data window shows them,\n"
    "amounts without thousands separators (1234.56, 12345); dates MM/DD/YY,\n"
    "month-years MM/YY, phone numbers (212) 555-1234, a choice its entry's text, a\n"
    "formula its computed value (its column marked \"(computed)\"). JSON: the subject's\n"
    "title and fields, and its records as objects keyed by the same names, amounts as\n"
    "numbers. A subject with papers gets a Papers column: the stored names of each\n"
    "record's papers, which `thbtool import` reads to give them back.\n"
    "A record that `thbtool import` would not give back byte for byte (an amount\n"
    "typed with a point, a date the calendar lacks) is named on the standard error;\n"
    "the export still runs.\n"
    "\n"
    "ics (RFC 5545): the due dates of every subject (as `thbtool due` finds them, or\n"
    "of the subject --subject names), one all-day event each, its summary the\n"
    "record's first field and the field's title, an alarm 14 days before\n"
    "(--alarm-days N, or the setting THB_ALARM_DAYS; 0 for none), a UID from the\n"
    "subject, the first field and the field's title, so that importing it again into\n"
    "a calendar updates its events. --field TITLE and --no-field TITLE choose the\n"
    "date fields as for `thbtool due`.\n"
    "\n"
    "Exit 0 when written, 2 on a wrong call or a file that cannot be read or written.\n";

namespace {

// rw for the owner alone.
constexpr uint32_t kOwnerOnly = 0600;

// At most this many losses are named for each subject; ReportLosses gives the rest as a count.
constexpr int kLossesShown = 10;

// A subject's file name inside the --all directory: its number and its title's letters and
// digits, every other run of characters one "_" ("01_Art_Jewelry_Collectibles.csv"), so that
// no title can name a path outside the directory.
std::string SubjectFileName(const SubjectExport& exported) {
  // The number is padded to two digits, 3 giving "03" and 12 staying "12". As it differs for each
  // subject, two subjects with the same title still get different files.
  std::string name = (exported.subject < 10 ? "0" : "") + std::to_string(exported.subject);
  // Starting inside a gap puts a "_" between the number and the title. A "_" is written only when
  // a kept character follows, so a run at the end leaves nothing: subject 1 titled "Art &
  // Jewelry!" gives "01_Art_Jewelry.csv", and a title without letters or digits gives "01.csv".
  bool gap = true;
  for (char c : exported.title) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (keep) {
      if (gap) name += '_';
      name += c;
    }
    gap = !keep;
  }
  return name + ".csv";
}

// Losses go to the error stream, so they never mix with CSV or JSON on the standard output. They
// are a warning and do not change the exit code. With 13 losses, ten are listed and the last line
// says "and 3 more".
void ReportLosses(ToolContext& context, const SubjectExport& exported) {
  if (exported.losses.empty()) return;
  context.err << "thbtool export: subject " << exported.subject << " " << JsonString(exported.title)
              << ": " << RecordCount(exported.losses.size())
              << " would not come back byte for byte through thbtool import:\n";
  for (size_t i = 0; i < exported.losses.size() && i < kLossesShown; ++i) {
    context.err << "  " << exported.losses[i] << "\n";
  }
  if (exported.losses.size() > kLossesShown) {
    context.err << "  and " << exported.losses.size() - kLossesShown << " more\n";
  }
}

// What the table file at `path` lets others do: what a file made from it may let them do. Where
// that cannot be told, the owner's reading and writing alone.
FileInfo MadeFrom(ToolContext& context, const std::string& path) {
  FileInfo info;
  if (!context.fs.Inspect(path, &info).ok()) info.mode = kOwnerOnly;
  return info;
}

// `table` is the table file the text was made from: the file written gets no more permission.
bool Write(ToolContext& context, const std::optional<std::string>& out, std::string_view text,
           const FileInfo& table) {
  if (!out) {
    context.out << text;
    context.out.flush();
    return true;
  }
  const Status status = WriteWholeFile(context.fs, *out, text, table);
  if (!status.ok()) {
    context.err << "thbtool export: could not write " << *out << ": " << status.message() << "\n";
    return false;
  }
  return true;
}

int WriteCsvFiles(ToolContext& context, const std::string& dir,
                  const std::vector<SubjectExport>& subjects, const FileInfo& table) {
  if (FileInfo info;
      context.fs.Inspect(dir, &info).ok() && info.kind != FileInfo::Kind::kDirectory) {
    context.err << "thbtool export: " << dir
                << " is not a directory; --all with CSV writes a file per subject into the "
                   "directory --out names\n";
    return kToolFailed;
  }
  if (!context.fs.Exists(dir)) {
    const Status made = context.fs.MakeDirectory(dir);
    if (!made.ok()) {
      context.err << "thbtool export: could not make the directory " << dir << ": "
                  << FailureReason(made, dir) << "\n";
      return kToolFailed;
    }
  }
  for (const SubjectExport& exported : subjects) {
    const std::string path = JoinPath(dir, SubjectFileName(exported));
    if (!Write(context, path, FormatCsv(exported), table)) return kToolFailed;
    context.out << "wrote " << path << " (" << RecordCount(exported.rows.size()) << ")\n";
  }
  return kToolOk;
}

// The due dates of every subject (or of the one --subject names) as an iCalendar file.
int ExportCalendar(ToolContext& context, const ToolOptions& options) {
  if (options.Flag("--all") && options.Value("--subject")) {
    return WrongCall(context, "export", "--subject and --all exclude each other");
  }
  int alarm_days = kDefaultAlarmDays;
  const std::optional<std::string> alarm = options.Value("--alarm-days");
  const std::string alarm_text = alarm ? *alarm : AlarmDaysSetting();
  if (!alarm_text.empty()) {
    if (alarm_text.size() > 3 || alarm_text.find_first_not_of("0123456789") != std::string::npos) {
      return WrongCall(context, "export",
                       std::string(alarm ? "--alarm-days" : kAlarmDaysSetting) +
                           " is a number of days before the date, 0 (no alarm) to 999");
    }
    alarm_days = std::stoi(alarm_text);
  }
  CalendarDay today;
  if (!ToolToday(context, options, "export", &today)) return kToolFailed;
  const std::string& path = options.arguments[0];
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, "export", path, state, report)) return kToolFailed;
  std::string error;
  std::optional<std::vector<DueDate>> dates =
      FindDueDates(state, DueChoiceOf(options), today, &error);
  if (!dates) return WrongCall(context, "export", error);
  if (const std::optional<std::string> named = options.Value("--subject")) {
    const std::optional<int> subject = FindSubject(state.definitions, *named, &error);
    if (!subject) {
      context.err << "thbtool export: " << error << "\n";
      return kToolFailed;
    }
    std::erase_if(*dates, [&](const DueDate& date) { return date.subject != *subject; });
  }
  // Stamped with the moment of the export; with a day of its own (--today), that day's start,
  // so that the same table gives the same file.
  const bool given = options.Value("--today").has_value() || !TodaySetting().empty();
  const int64_t stamp = given ? DayNumber(today) * 86400 : ClockSeconds();
  const std::unique_ptr<IcalLibrary> ical = IcalLibrary::Load(context.ical_library, &error);
  if (ical == nullptr) {
    context.err << "thbtool export: " << error << "\n";
    return kToolFailed;
  }
  return Write(context, options.Value("--out"), DueCalendar(*ical, *dates, alarm_days, stamp),
               MadeFrom(context, path))
             ? kToolOk
             : kToolFailed;
}

// The subject's CSV and the files of its papers, each once, in one archive (papers_archive.h).
int WriteArchive(ToolContext& context, const TableState& state, const SubjectExport& exported,
                 const std::string& out, const FileInfo& table) {
  std::vector<ArchiveMember> members;
  members.push_back({SubjectFileName(exported), FormatCsv(exported), ""});
  std::set<std::string, std::less<>> stored;
  for (const std::string& names : exported.papers) {
    for (size_t start = 0; start < names.size();) {
      const size_t blank = std::min(names.find(' ', start), names.size());
      stored.insert(names.substr(start, blank - start));
      start = blank + 1;
    }
  }
  for (const std::string& name : stored) {
    members.push_back({"papers/" + name, "", JoinPath(state.papers.folder(), name)});
  }
  const Status status = WriteTarArchive(context.fs, out, table, members, ClockSeconds());
  if (!status.ok()) {
    context.err << "thbtool export: could not write " << out << ": " << FailureReason(status)
                << "\n";
    return kToolFailed;
  }
  context.out << "wrote " << out << ": " << members.front().name << " and "
              << Counted(stored.size(), "paper") << "\n";
  return kToolOk;
}

}  // namespace

int RunExport(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(
          args, {"--subject", "--format", "--out", "--alarm-days", "--today", "--with-papers"},
          {"--all"}, &options, &error, {"--field", "--no-field"})) {
    return WrongCall(context, "export", error);
  }
  if (options.arguments.size() != 1) return WrongCall(context, "export", "name one table file");
  const bool all = options.Flag("--all");
  const std::optional<std::string> named = options.Value("--subject");
  if (all && named) return WrongCall(context, "export", "--subject and --all exclude each other");
  const std::optional<std::string> out = options.Value("--out");
  std::string format = options.Value("--format")
                           .value_or(out && EndsWithIgnoringCase(*out, ".json")  ? "json"
                                     : out && EndsWithIgnoringCase(*out, ".ics") ? "ics"
                                                                                 : "csv");
  if (format != "csv" && format != "json" && format != "ics")
    return WrongCall(context, "export", "--format is csv, json or ics");
  const std::optional<std::string> archive = options.Value("--with-papers");
  if (archive && (all || out || format != "csv")) {
    return WrongCall(context, "export",
                     "--with-papers writes one subject's CSV and its papers into the archive it "
                     "names: without --all, --out or --format");
  }
  if (format == "ics") return ExportCalendar(context, options);
  for (const char* ics_only : {"--alarm-days", "--today"}) {
    if (options.Value(ics_only)) {
      return WrongCall(context, "export", std::string(ics_only) + " is for --format ics");
    }
  }
  if (!options.lists.empty()) return WrongCall(context, "export", "--field is for --format ics");
  if (all && format == "csv" && !out) {
    return WrongCall(context, "export",
                     "--all with CSV writes one file per subject: name a directory by --out");
  }

  const std::string& path = options.arguments[0];
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, "export", path, state, report)) return kToolFailed;
  // The papers' stored names go out in a column of their own, so that an import gives each
  // record its papers back. An export only reads: a cut-short save is looked at, not settled.
  if (const Status papers = state.papers.Load(
          context.fs, path, [&state] { return FingerprintOf(state); }, false);
      !papers.ok()) {
    context.err << "thbtool export: the papers index cannot be read (" << papers.message()
                << "); the records go out without their papers\n";
  }

  std::vector<int> chosen;
  if (all) {
    for (int s = 0; s < kSubjectCount; ++s) {
      if (state.definitions.subject(s).in_use()) chosen.push_back(s);
    }
  } else if (named) {
    const std::optional<int> subject = FindSubject(state.definitions, *named, &error);
    if (!subject) {
      context.err << "thbtool export: " << error << "\n";
      return kToolFailed;
    }
    chosen.push_back(*subject);
  } else {
    for (int s = 0; s < kSubjectCount; ++s) {
      if (state.definitions.subject(s).in_use()) chosen.push_back(s);
    }
    if (chosen.size() != 1) {
      return WrongCall(context, "export",
                       "name a subject by --subject N|TITLE, or --all; the subjects are " +
                           ListSubjects(state.definitions));
    }
  }

  std::vector<SubjectExport> subjects;
  for (int s : chosen) {
    subjects.push_back(ExportSubject(state, s));
    ReportLosses(context, subjects.back());
  }
  const FileInfo table = MadeFrom(context, path);
  if (archive) return WriteArchive(context, state, subjects.front(), *archive, table);
  if (all && format == "csv") return WriteCsvFiles(context, *out, subjects, table);
  const std::string text = format == "csv" ? FormatCsv(subjects.front())
                           : all           ? FormatJson(state.definitions, subjects)
                                           : FormatJson(state.definitions, subjects.front());
  return Write(context, out, text, table) ? kToolOk : kToolFailed;
}

}  // namespace thb

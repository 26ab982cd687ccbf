// thbtool import FILE --subject N|TITLE [--format csv|json] [--dry-run] INPUT|-: appends the
// rows of a CSV or JSON file to a subject, as records built the way the data window builds
// them (record_import.h). All or nothing: every problem of the input is reported with its row,
// column and reason, and the table file is written only when every row reads. Like every
// writer it holds the directory's table lock for its whole run, and saves as thb saves
// (THBTable.NEW written, synced and renamed over the table file), so a complete table file
// exists at every moment and `thbtool check` finds it clean.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "platform/calendar.h"
#include "platform/settings.h"
#include "table/papers_link.h"
#include "table/table_backups.h"
#include "table/table_check.h"
#include "table/table_file.h"
#include "table/table_lock.h"
#include "tools/file_text.h"
#include "tools/record_import.h"
#include "tools/subject_export.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kImportDetails =
    "\n"
    "FILE is a directory's table file (THBTable.FIL); the records are added at the\n"
    "end of the subject's list, and the data window sorts them in as it does every\n"
    "record. A row whose record would equal one the subject holds (\"row 7 is the same\n"
    "as record 3 of Household Inventory\", numbered as the data window shows them) is\n"
    "skipped.\n"
    "  --subject N|TITLE  the subject, by its number as `thbtool check` lists it or\n"
    "                     its title\n"
    "  --format csv|json  csv unless INPUT ends in .json\n"
    "  --dry-run          read and check everything, report, write nothing\n"
    "  --replace          the subject's records become exactly the input's rows (all\n"
    "                     or nothing): a record no row equals goes, a row no record\n"
    "                     equals comes\n"
    "  --allow-duplicates also add a row whose record equals one the subject holds\n"
    "                     already (without it such a row is named and skipped)\n"
    "  INPUT|-            the file to read, or - for the standard input\n"
    "\n"
    "Columns are matched to fields by title, in any order (letter case, blanks around\n"
    "a title and a final colon do not matter); a column no field has is an error, a\n"
    "field without a column stays blank, computed columns are passed over. Values:\n"
    "dates as MM/DD/YY, MMDDYY or YYYY-MM-DD; amounts with or without $, thousands\n"
    "separators and cents; numbers with or without separators; phone numbers as ten\n"
    "digits with any punctuation; a choice as its entry's text (letter case ignored)\n"
    "or its letter; a text that fits the field and code page 437. CSV rows are\n"
    "numbered as a spreadsheet numbers them (the header is row 1); JSON reads what\n"
    "export writes, or a list of record objects.\n"
    "\n"
    "The dry run and the run count the records added, skipped and replaced.\n"
    "Exit 0 when the records were added (or with --dry-run would be), 1 when the\n"
    "input was rejected or another program holds the table for writing (nothing is\n"
    "written), 2 on a wrong call or a file that cannot be read or written.\n";

namespace {

constexpr size_t kProblemsShown = 100;

// The directory and name of a path: "data/THBTable.FIL" gives "data" and "THBTable.FIL".
void SplitPath(const std::string& path, std::string* dir, std::string* name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir->clear();
    *name = path;
    return;
  }
  *dir = slash == 0 ? "/" : path.substr(0, slash);
  *name = path.substr(slash + 1);
}

// Loads the table the records go into. Only a directory's own table file is taken, since the
// save writes that name; and only a table that a save gives back whole, so that adding records
// never drops what a damaged file held.
bool LoadTarget(ToolContext& context, const std::string& path, const std::string& dir,
                TableState& state) {
  std::string name;
  std::string ignored;
  SplitPath(path, &ignored, &name);
  std::string found;
  if (FindTableFile(context.fs, dir, &found).ok() && found != name) {
    context.err << "thbtool import: " << path << " is not the table file of its directory ("
                << JoinPath(dir.empty() ? "." : dir, found)
                << " is); import saves a directory's table file as thb does\n";
    return false;
  }
  LoadReport report;
  if (!ReadTableForTool(context, "import", path, state, report)) return false;
  if (report.damaged()) {
    context.err << "thbtool import: " << path << " holds "
                << Counted(report.anomaly_count, "anomaly", "anomalies")
                << " that saving it would not keep (`thbtool check " << path
                << "` lists them); nothing imported\n";
    return false;
  }
  return true;
}

int ReportProblems(ToolContext& context, std::vector<ImportProblem> problems,
                   const std::string& input) {
  // In the order of the input, whichever step found them.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ImportProblem& a, const ImportProblem& b) { return a.row < b.row; });
  for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    context.err << "thbtool import: " << DescribeProblem(problems[i]) << "\n";
  }
  if (problems.size() > kProblemsShown) {
    context.err << "thbtool import: and " << problems.size() - kProblemsShown << " more\n";
  }
  context.err << "thbtool import: nothing imported: " << problems.size()
              << (problems.size() == 1 ? " problem in " : " problems in ")
              << (input == "-" ? "the standard input" : input) << "\n";
  return kToolFindings;
}

}  // namespace

// The papers column of an input (PapersColumnName), taken out of it: per row, the stored names
// its cell gives. Nothing where the input has no such column.
std::optional<std::vector<std::vector<std::string>>> TakePapersColumn(
    const SubjectDefinition& subject, ImportInput& input) {
  const std::string name = PapersColumnName(subject);
  const auto found =
      std::find_if(input.columns.begin(), input.columns.end(),
                   [&name](const std::string& c) { return SameIgnoringCase(c, name); });
  if (found == input.columns.end()) return std::nullopt;
  const size_t column = static_cast<size_t>(found - input.columns.begin());
  input.columns.erase(found);
  std::vector<std::vector<std::string>> papers(input.rows.size());
  for (size_t r = 0; r < input.rows.size(); ++r) {
    std::vector<std::optional<std::string>>& values = input.rows[r].values;
    if (column >= values.size()) continue;
    if (const std::optional<std::string>& cell = values[column]) {
      for (std::string_view rest = *cell; !rest.empty();) {
        const size_t blank = rest.find_first_of(" \t\r\n");
        const std::string_view word = rest.substr(0, blank);
        if (!word.empty()) papers[r].emplace_back(word);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      }
    }
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(column));
  }
  return papers;
}

// Every stored name a row gives must be a paper of the subject. Rows that name the same paper
// share it, as records of one text do (an export gives each of them the paper).
void CheckPapersColumn(const PapersLink& link, int subject, const ImportInput& input,
                       const std::vector<std::vector<std::string>>& papers,
                       const std::string& column, std::vector<ImportProblem>* problems) {
  for (size_t r = 0; r < papers.size(); ++r) {
    for (const std::string& stored : papers[r]) {
      const auto& entries = link.index().entries;
      const bool known = std::any_of(entries.begin(), entries.end(), [&](const PaperEntry& e) {
        return e.stored == stored && e.subject == subject;
      });
      if (!known) {
        problems->push_back({input.rows[r].row, column,
                             Quoted(stored) + " is no paper of this subject in " +
                                 std::string(kPapersFolderName) + " beside the table"});
      }
    }
  }
}

// After an import: the records named in the papers column take their papers, wherever their
// fields were edited. With --replace the column says it all: a paper of the subject no row names
// is kept as one of a deleted record. Without the column, a record keeps its papers where a row
// gives back its text, and the papers of the records replaced are kept as of deleted records.
// Added rows take only papers no record holds now (a paper is never taken from another record).
void FollowPapers(TableState& state, int subject, bool replace,
                  const std::vector<std::vector<std::string>>* papers,
                  const ImportedRecords& imported, const std::vector<size_t>& adding,
                  std::ostream& err) {
  PapersLink& link = state.papers;
  if (!link.loaded() || !link.HasPapers(subject)) return;
  const RecordList& list = *state.list(subject);
  std::set<std::string, std::less<>> named;
  if (papers != nullptr) {
    for (const size_t i : adding) {
      for (const std::string& stored : (*papers)[i]) {
        const auto& entries = link.index().entries;
        const auto held = std::find_if(entries.begin(), entries.end(),
                                       [&](const PaperEntry& e) { return e.stored == stored; });
        const bool free =
            held != entries.end() && (held->of_deleted_record ||
                                      std::none_of(list.begin(), list.end(), [&](const Record& r) {
                                        return held->BelongsTo(subject, r.text.view()) &&
                                               r.text != imported.records[i].text;
                                      }));
        if (!replace && !free) {
          err << "thbtool import: row " << imported.rows[i] << " names " << stored
              << ", a paper of another record; it stays with that record\n";
          continue;
        }
        // The first row naming it takes it; the rows after it share it.
        link.MovePaper(stored, subject, imported.records[i].text.view(), named.count(stored) > 0);
        named.insert(stored);
      }
    }
  }
  if (!replace) return;
  if (papers != nullptr) return link.DeletedExcept(subject, named);
  std::vector<std::string> identities;
  for (const PaperEntry& entry : link.index().entries) {
    if (entry.subject == subject) identities.push_back(entry.record_text);
  }
  for (const std::string& identity : identities) link.Deleted(subject, identity, list);
}

int RunImport(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, {"--subject", "--format"},
                        {"--dry-run", "--replace", "--allow-duplicates"}, &options, &error)) {
    return WrongCall(context, "import", error);
  }
  const bool replace = options.Flag("--replace");
  const bool allow_duplicates = options.Flag("--allow-duplicates");
  if (replace && allow_duplicates) {
    return WrongCall(
        context, "import",
        "--replace keeps every row of the file; --allow-duplicates adds nothing to it");
  }
  if (options.arguments.size() != 2)
    return WrongCall(context, "import", "name the table file and the input");
  const std::optional<std::string> named = options.Value("--subject");
  if (!named) return WrongCall(context, "import", "name the subject by --subject N|TITLE");
  const std::string& path = options.arguments[0];
  const std::string& input_path = options.arguments[1];
  const std::string format =
      options.Value("--format")
          .value_or(EndsWithIgnoringCase(input_path, ".json") ? "json" : "csv");
  if (format != "csv" && format != "json")
    return WrongCall(context, "import", "--format is csv or json");

  // The input first: an input that cannot be read is told as such, whoever holds the table.
  std::string bytes;
  if (const Status read = ReadWholeInput(context, input_path, &bytes); !read.ok()) {
    context.err << "thbtool import: cannot read " << input_path << ": "
                << FailureReason(read, input_path) << "\n";
    return kToolFailed;
  }

  // One writer at a time: the lock is held from before the table is read until it is saved,
  // so no other program's save can fall between the two. A dry run only reads, as export does.
  const bool dry_run = options.Flag("--dry-run");
  std::string dir;
  std::string name;
  SplitPath(path, &dir, &name);
  // A table file that is not there is told as that, not as a lock that could not be taken
  // in a directory that does not exist.
  FileInfo info;
  if (std::string found; context.fs.Inspect(path, &info).IsNotFound() &&
                         !FindTableFile(context.fs, dir, &found).ok()) {
    context.err << "thbtool import: cannot read " << path << ": there is no such file\n";
    return kToolFailed;
  }
  std::unique_ptr<TableLock> lock;
  if (const Status locked = dry_run ? Status::Ok() : LockTableForWriting(context.fs, dir, &lock);
      !locked.ok()) {
    context.err << "thbtool import: " << TableLockMessage(locked) << "; nothing imported\n";
    return locked.IsBusy() ? kToolFindings : kToolFailed;
  }
  TableState state;
  if (!LoadTarget(context, path, dir, state)) return kToolFailed;
  const std::optional<int> subject = FindSubject(state.definitions, *named, &error);
  if (!subject) {
    context.err << "thbtool import: " << error << "\n";
    return kToolFailed;
  }
  const SubjectDefinition& definition = state.definitions.subject(*subject);
  if (const std::vector<std::string> broken = FindLayoutProblems(definition); !broken.empty()) {
    context.err << "thbtool import: the fields of subject " << *subject << " are laid out wrongly ("
                << broken.front() << "); mend them in System Defaults first; nothing imported\n";
    return kToolFailed;
  }

  ImportInput input;
  std::vector<ImportProblem> problems;
  const InputFormat input_format = format == "json" ? InputFormat::kJson : InputFormat::kCsv;
  if (!ReadImportInput(input_format, bytes, Shown(TrimBlanks(definition.title.view())), &input,
                       &problems)) {
    return ReportProblems(context, problems, input_path);
  }
  // The papers beside the table follow the records; settled first where a save was cut short.
  if (const Status linked = state.papers.Load(
          context.fs, path, [&state] { return FingerprintOf(state); }, !dry_run);
      !linked.ok()) {
    context.err << "thbtool import: the papers index cannot be read (" << linked.message()
                << "; `thbtool check` tells more); nothing imported\n";
    return kToolFailed;
  }
  const std::optional<std::vector<std::vector<std::string>>> papers =
      TakePapersColumn(definition, input);
  if (papers) {
    CheckPapersColumn(state.papers, *subject, input, *papers, PapersColumnName(definition),
                      &problems);
  }
  ImportedRecords imported = BuildImportedRecords(state.definitions, *subject, input);
  problems.insert(problems.end(), imported.problems.begin(), imported.problems.end());
  if (!problems.empty()) return ReportProblems(context, problems, input_path);

  const std::string where =
      "subject " + std::to_string(*subject) + " " + Quoted(TrimBlanks(definition.title.view()));
  const RecordList* existing = state.list(*subject);
  const ImportComparison compared =
      CompareWithSubject(imported, existing != nullptr ? *existing : RecordList());
  if (!replace) {
    for (const ImportComparison::Same& same : compared.same) {
      context.err << "thbtool import: row " << same.row << " is the same as record " << same.record
                  << " of " << Shown(TrimBlanks(definition.title.view()))
                  << (allow_duplicates ? "; added again (--allow-duplicates)\n" : "; skipped\n");
    }
  }
  const std::vector<size_t>& adding = replace || allow_duplicates ? compared.all : compared.added;
  const size_t skipped = replace || allow_duplicates ? 0 : compared.same.size();
  const size_t added = replace ? compared.added.size() : adding.size();
  // With --replace: rows equal to a record kept as they are, the others added, the records no
  // row equals replaced by them.
  const std::string replacing = std::to_string(compared.added.size()) + " added, " +
                                std::to_string(compared.same.size()) + " kept, " +
                                std::to_string(compared.gone) + " replaced";
  if (dry_run) {
    if (replace) {
      context.out << where << " would hold the " << RecordCount(imported.records.size()) << " of "
                  << (input_path == "-" ? "the standard input" : input_path) << " in place of its "
                  << (existing != nullptr ? existing->size() : 0) << ": " << replacing
                  << "; nothing written (--dry-run)\n";
    } else {
      context.out << RecordCount(added) << " would be added to " << where << ", " << skipped
                  << " skipped, 0 replaced; nothing written (--dry-run)\n";
    }
    return kToolOk;
  }
  if (!replace && added == 0) {
    context.out << (imported.records.empty() ? "no records in " + input_path
                                             : "no new records in " + input_path)
                << "; " << path << " left as it was\n";
    return kToolOk;
  }
  if (replace && compared.added.empty() && compared.gone == 0 && !papers) {
    context.out << where << " already holds exactly the records of " << input_path << "; " << path
                << " left as it was\n";
    return kToolOk;
  }
  // The table replaced is kept as a backup generation, as thb keeps it (an import --replace
  // can then be taken back with `thbtool backups`).
  const std::optional<int> generations =
      ParseBackupGenerations(SettingText(kBackupsSetting).c_str());
  if (!generations) {
    context.err << "thbtool import: " << kBackupsSetting
                << " is the number of backup generations to keep, from 0 to "
                << kMostBackupGenerations << "; nothing imported\n";
    return kToolFailed;
  }
  state.context.subject = *subject;
  if (replace) NewList(state, *subject);  // the file's rows, and only they
  for (size_t i : adding) {
    AppendRecord(state, imported.records[i]);
  }
  FollowPapers(state, *subject, replace, papers ? &*papers : nullptr, imported, adding,
               context.err);
  if (replace && compared.added.empty() && compared.gone == 0 && !state.papers.dirty()) {
    context.out << where << " already holds exactly the records of " << input_path
                << " and their papers; " << path << " left as it was\n";
    return kToolOk;
  }
  BackupOutcome backup;
  const BackupPolicy policy{.generations = *generations, .now = LocalCalendarTime()};
  const Status saved = SaveTableKeepingBackup(context.fs, dir, state, policy, &backup);
  if (saved.IsNotDurable()) {
    context.err << "thbtool import: " << path << " was written with the records, but the disk did "
                << "not confirm that it is lasting: " << FailureReason(saved) << "\n";
    return kToolFailed;
  }
  if (!saved.ok()) {
    context.err << "thbtool import: could not write " << path << ": " << FailureReason(saved)
                << "; the table file is as it was\n";
    return kToolFailed;
  }
  if (!backup.problem.empty()) context.err << "thbtool import: " << backup.problem << "\n";
  if (replace) {
    context.out << "replaced the records of " << where << " in " << path << " by the "
                << RecordCount(imported.records.size()) << " of " << input_path << ": " << replacing
                << "\n";
  } else {
    context.out << "added " << RecordCount(added) << " to " << where << " in " << path
                << (skipped > 0 ? ", " + std::to_string(skipped) + " skipped" : "") << "\n";
  }
  return kToolOk;
}

}  // namespace thb

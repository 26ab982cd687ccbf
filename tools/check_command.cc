// thbtool check FILE: reads a table file as THB does and lists each subject in use (index,
// title, defined fields, records), the formula slots in use, and every anomaly: damaged or
// missing blocks, dropped record slots, texts longer than they may be, subjects behind a free
// slot, broken field layouts.
// Exit 0 for a clean file, 1 where anything was found, 2 where the file cannot be read or is
// no table at all. The papers beside the table are checked with it (papers_check.h). Only the first
// anomalies the loader met are listed, with a count of the rest. `--repair` settles what a save
// or a change of the papers cut short left in the papers folder (papers_link.h). The records are
// looked at as they are read and not kept: a check needs one read block of memory, whatever the
// size of the table.
#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

#include "table/paper_names.h"
#include "table/papers_check.h"
#include "table/papers_link.h"
#include "table/record_papers.h"
#include "table/table_check.h"
#include "table/table_lock.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kCheckDetails =
    "\n"
    "  --repair   settles what a cut-short save or change left among the papers\n"
    "             beside the table (THBPapers): the index the save wrote becomes\n"
    "             the index where the table holds its records, else it is removed;\n"
    "             temporary files go; papers the index does not know are kept in\n"
    "             THBBackups/papers. It holds the table for writing, as thb does.\n"
    "             The table file itself is never written.\n"
    "\n"
    "Exit status: 0 clean, 1 anomalies found (or the table is held by another\n"
    "program), 2 the file cannot be read or is no table at all.\n";

namespace {

// What the check learns of the records as they pass.
struct RecordsSeen {
  std::array<size_t, kSubjectCount> counts{};
  std::vector<std::string> overlong;

  void Visit(int subject, const uint8_t* slot) {
    const size_t number = ++counts[static_cast<size_t>(subject)];
    if (slot[Record::kTextOffset] <= kRecordTextCapacity) return;
    NoteOverlongRecord(subject, number, Record::DecodeFrom(slot), overlong);
  }
};

void ListSubjects(const TableState& state, const RecordsSeen& seen, std::ostream& out) {
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = state.definitions.subject(s);
    if (!subject.in_use()) continue;
    out << "subject " << s << " " << Quoted(subject.title.view()) << ": "
        << Counted(DefinedFieldCount(subject), "field") << ", "
        << RecordCount(seen.counts[static_cast<size_t>(s)]) << "\n";
  }
}

void ListFormulas(const TableState& state, std::ostream& out) {
  const FormulaTable& formulas = state.definitions.formula_table;
  int used = 0;
  for (const FormulaSlot& slot : formulas.slots) used += slot.free() ? 0 : 1;
  out << "formula slots in use: " << used << " (count " << int(formulas.count) << ")\n";
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    const FormulaSlot& slot = formulas.slot(n);
    if (slot.free()) continue;
    out << "  slot " << n << ": subject " << int(slot.subject) << " field " << int(slot.field)
        << " " << Quoted(slot.text.view()) << "\n";
  }
}

// The papers beside the table, with a save of them that was cut short settled (`repair`) or
// told; what was done or found goes to `done` and `anomalies`.
struct PapersFindings {
  std::vector<std::string> done;
  std::vector<std::string> anomalies;
};

// A fingerprint of the records in the file at `path`, read once more: only where a pending
// index asks whose it is. *readable false where the file could not be read.
uint64_t FingerprintOfFile(FileSystem& fs, const std::string& path, bool* readable) {
  TableState scratch;
  RecordsFingerprint fingerprint;
  *readable = ScanTableFile(fs, path, scratch, [&fingerprint](int, const uint8_t* slot) {
                fingerprint.Add(slot);
              }).ok();
  return fingerprint.value();
}

PapersCheck LoadPapers(FileSystem& fs, const std::string& path, bool repair,
                       PapersFindings& findings) {
  bool readable = true;
  const auto fingerprint = [&] { return FingerprintOfFile(fs, path, &readable); };
  PapersLink link;
  PendingPapers pending = PendingPapers::kNone;
  Status status = link.Load(fs, path, fingerprint, false, &pending);
  if (status.ok() && repair && pending != PendingPapers::kNone && readable) {
    status = link.Load(fs, path, fingerprint, true, &pending);
    if (status.ok()) {
      findings.done.push_back(pending == PendingPapers::kFinished
                                  ? "repaired: the papers index the last save wrote "
                                    "(THBPapers.PND) is the index now"
                                  : "repaired: removed THBPapers.PND, left by a save that did "
                                    "not replace the table");
      pending = PendingPapers::kNone;
    }
  }
  if (!status.ok()) {
    std::string folder;
    PapersFolderOf(fs, path, &folder).IgnoreError();
    return PapersCheck(folder, {}, "the papers index cannot be read: " + status.message());
  }
  if (pending == PendingPapers::kFinished) {
    findings.anomalies.push_back(
        "the papers index is behind the table: a save was cut short after the table was "
        "written (`thbtool check --repair` makes THBPapers.PND the index)");
  } else if (pending == PendingPapers::kDropped) {
    findings.anomalies.push_back(
        "THBPapers/THBPapers.PND was left by a save that did not replace the table "
        "(`thbtool check --repair` removes it)");
  }
  return PapersCheck(link.folder(), link.index(), "");
}

// What a cut-short change of the papers leaves in their folder: the temporary names, and papers
// copied in whose index was never written, which go to THBBackups/papers.
void RepairFolder(FileSystem& fs, const std::string& path, PapersFindings& findings) {
  PapersLink link;
  if (!link.Load(
               fs, path, [] { return uint64_t{0}; }, false)
           .ok())
    return;
  std::vector<std::string> names;
  if (!fs.ListDirectory(link.folder(), &names).ok()) return;
  for (const std::string& name : names) {
    if (name == kPapersIndexNewName || name == kPaperTemporaryName) {
      if (fs.Remove(JoinPath(link.folder(), name)).ok()) {
        findings.done.push_back("repaired: removed THBPapers/" + name +
                                ", left by a cut-short "
                                "change");
      }
      continue;
    }
    if (!StoredPaperNumber(name)) continue;
    const auto& entries = link.index().entries;
    if (std::any_of(entries.begin(), entries.end(),
                    [&name](const PaperEntry& e) { return e.stored == name; })) {
      continue;
    }
    PaperEntry entry;
    entry.stored = name;
    entry.shown = "unknown";
    std::string kept;
    if (KeepRemovedPaper(fs, path, link.folder(), entry, &kept).ok()) {
      findings.done.push_back("repaired: THBPapers/" + name +
                              ", which the papers index does "
                              "not know, is kept as THBBackups/" +
                              kept);
    }
  }
}

}  // namespace

int RunCheck(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, {}, {"--repair"}, &options, &error)) {
    return WrongCall(context, "check", error);
  }
  if (options.arguments.size() != 1) return WrongCall(context, "check", "name one table file");
  const std::string& path = options.arguments[0];
  const bool repair = options.Flag("--repair");
  // A repair changes what belongs to the table: not while another program holds it.
  std::unique_ptr<TableLock> lock;
  if (repair) {
    const Status locked = LockTableForWriting(context.fs, ParentDirectory(path), &lock);
    if (!locked.ok()) {
      context.err << "thbtool check: " << TableLockMessage(locked) << "; nothing repaired\n";
      return locked.IsBusy() ? kToolFindings : kToolFailed;
    }
  }
  PapersFindings findings;
  if (repair && context.fs.Exists(path)) RepairFolder(context.fs, path, findings);
  PapersCheck papers = LoadPapers(context.fs, path, repair, findings);
  TableState state;
  LoadReport report;
  RecordsSeen seen;
  const RecordVisitor visit = [&seen, &papers](int subject, const uint8_t* slot) {
    seen.Visit(subject, slot);
    if (papers.paper_count() > 0) papers.Visit(subject, Record::DecodeFrom(slot).text.view());
  };
  if (!ScanTableForTool(context, "check", path, state, visit, report)) return kToolFailed;
  context.out << path << ": " << report.file_size << " bytes, "
              << RecordCount(report.records_loaded) << "\n";
  ListSubjects(state, seen, context.out);
  ListFormulas(state, context.out);
  if (papers.paper_count() > 0) context.out << Counted(papers.paper_count(), "paper") << "\n";
  if (const size_t kept = papers.KeptForDeletedRecords(); kept > 0) {
    context.out << Counted(kept, "paper") << " of deleted records kept (undo, or a backup "
                << "restored, gives them back)\n";
  }
  for (const std::string& line : findings.done) context.out << line << "\n";
  std::vector<std::string> anomalies = TableAnomalies(state.definitions, report, seen.overlong);
  for (std::string& anomaly : findings.anomalies) anomalies.push_back(std::move(anomaly));
  for (std::string& anomaly : papers.Anomalies(context.fs)) anomalies.push_back(std::move(anomaly));
  if (anomalies.empty()) {
    context.out << "no anomalies\n";
    return kToolOk;
  }
  // The loader keeps the first of its anomalies only (a file of stray bytes has millions).
  const size_t unlisted = report.anomaly_count - report.anomalies.size();
  context.out << Counted(anomalies.size() + unlisted, "anomaly", "anomalies") << ":\n";
  for (const std::string& anomaly : anomalies) context.out << "  " << anomaly << "\n";
  if (unlisted > 0) context.out << "  and " << unlisted << " more of the loader's\n";
  return kToolFindings;
}

}  // namespace thb

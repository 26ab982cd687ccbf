// thbtool papers FILE --subject S --record N [add PATH... | list | remove NAME | extract DIR]:
// the papers of one record (record_papers.h); thbtool papers FILE --deleted [--subject S]: the
// papers kept for records that were deleted, which no record number reaches. The record is the
// subject's N-th in the order the data window walks them; its papers are found by its text, so a
// sort does not move them. add and remove take the table's lock (one program at a time changes what
// belongs to it); list and extract only read. The table file itself is never written.
#include <memory>
#include <optional>
#include <ostream>

#include "table/paper_names.h"
#include "table/papers_index.h"
#include "table/papers_link.h"
#include "table/record_papers.h"
#include "table/table_lock.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kPapersDetails =
    "\n"
    "  --subject N|TITLE    the subject, by its number as `thbtool check` lists it or\n"
    "                       its title\n"
    "  --record N           the record, 1 for the first the data window shows\n"
    "  list                 the record's papers: name, kind, size, stored name (the\n"
    "                       default)\n"
    "  add PATH...          copies each file in as a paper of the record (at most\n"
    "                       50 MB each)\n"
    "  remove NAME          takes the paper of that name away; the file is kept in\n"
    "                       THBBackups/papers beside the table\n"
    "  extract DIR          copies the record's papers into DIR under their names; a\n"
    "                       file there of the same name is never replaced\n"
    "  --deleted            in place of --record: lists the papers kept for records\n"
    "                       that were deleted (of one subject with --subject), each\n"
    "                       with the start of its record's text and where its file is\n"
    "\n"
    "Papers are copies kept in THBPapers beside the table file, with the table's\n"
    "permissions; THBPapers/THBPapers.IDX names the record each belongs to by its\n"
    "subject and text. The table file is never changed. thb and thbtool import keep\n"
    "the index in step with every change of a record (`thbtool check --repair`\n"
    "settles a save cut short).\n"
    "\n"
    "Exit status: 0 done, 1 another program holds the table (nothing changed), 2 a\n"
    "wrong call, a file refused (too large, no file) or a file that cannot be read or\n"
    "written.\n";

namespace {

constexpr std::string_view kName = "papers";

struct PapersCall {
  std::string table_path;
  PaperOwner owner;
  std::string action = "list";
  std::vector<std::string> operands;
  uint64_t fingerprint = 0;  // of the records as read: settles a save cut short
  // --deleted: the papers of deleted records, of every subject or of `deleted_subject`.
  bool deleted = false;
  std::optional<int> deleted_subject;
};

bool ReadRecordNumber(const std::string& text, size_t* number) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  *number = std::stoul(text);
  return *number > 0;
}

// A call with --deleted: it lists, of one subject or of all, and names no record.
bool ReadDeletedCall(ToolContext& context, const std::optional<std::string>& subject,
                     const std::optional<std::string>& record, PapersCall* call, int* code) {
  if (record || call->action != "list") {
    *code = WrongCall(context, kName, "--deleted only lists, and names no record");
    return false;
  }
  call->deleted = true;
  // Read for its subjects, and so that a file that is no table is told as the other calls tell it.
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, kName, call->table_path, state, report)) {
    *code = kToolFailed;
    return false;
  }
  if (!subject) return true;
  std::string error;
  call->deleted_subject = FindSubject(state.definitions, *subject, &error);
  if (!call->deleted_subject) {
    *code = WrongCall(context, kName, error);
    return false;
  }
  return true;
}

// The call's parts, or the exit code of a wrong call in *code.
bool ReadCall(const CommandArgs& args, ToolContext& context, PapersCall* call, int* code) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, {"--subject", "--record"}, {"--deleted"}, &options, &error)) {
    *code = WrongCall(context, kName, error);
    return false;
  }
  const std::vector<std::string>& plain = options.arguments;
  if (plain.empty()) {
    *code = WrongCall(context, kName, "name one table file");
    return false;
  }
  call->table_path = plain[0];
  if (plain.size() > 1) call->action = plain[1];
  call->operands.assign(plain.begin() + std::min<size_t>(2, plain.size()), plain.end());
  const size_t operands = call->operands.size();
  const bool fits = (call->action == "list" && operands == 0) ||
                    (call->action == "add" && operands > 0) ||
                    ((call->action == "remove" || call->action == "extract") && operands == 1);
  if (!fits) {
    *code = WrongCall(context, kName,
                      "say list, add PATH..., remove NAME or extract DIR after the table file");
    return false;
  }
  const std::optional<std::string> subject = options.Value("--subject");
  const std::optional<std::string> record = options.Value("--record");
  if (options.Flag("--deleted")) return ReadDeletedCall(context, subject, record, call, code);
  if (!subject || !record) {
    *code = WrongCall(context, kName, "name the record with --subject S and --record N");
    return false;
  }
  size_t number = 0;
  if (!ReadRecordNumber(*record, &number)) {
    *code = WrongCall(context, kName, "--record is a record's number, 1 or more");
    return false;
  }
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, kName, call->table_path, state, report)) {
    *code = kToolFailed;
    return false;
  }
  const std::optional<int> found = FindSubject(state.definitions, *subject, &error);
  if (!found) {
    *code = WrongCall(context, kName, error);
    return false;
  }
  const RecordList* list = state.list(*found);
  const size_t count = list == nullptr ? 0 : list->size();
  if (number > count) {
    *code = WrongCall(context, kName,
                      "subject " + std::to_string(*found) + " has " + RecordCount(count) +
                          "; there is no record " + std::to_string(number));
    return false;
  }
  call->fingerprint = FingerprintOf(state);
  call->owner.subject = *found;
  // Numbered as the data window shows the subject, which sorts it as it opens: a table written
  // by an import, or by the described system, may hold its records in another order.
  RecordList shown = *list;
  shown.Sort();
  call->owner.text = shown[number - 1].text.str();
  return true;
}

int Failed(ToolContext& context, std::string_view what, const Status& status) {
  context.err << "thbtool papers: " << what << ": " << FailureReason(status) << "\n";
  return kToolFailed;
}

int List(ToolContext& context, const PapersCall& call) {
  std::string folder;
  PapersIndex index;
  Status status = PapersFolderOf(context.fs, call.table_path, &folder);
  if (status.ok()) status = ReadPapersIndex(context.fs, folder, &index);
  if (!status.ok()) return Failed(context, "the papers cannot be read", status);
  const std::vector<const PaperEntry*> papers = index.PapersOf(call.owner.subject, call.owner.text);
  context.out << Counted(papers.size(), "paper") << (papers.empty() ? "\n" : ":\n");
  for (const PaperEntry* paper : papers) {
    context.out << "  " << paper->shown << "  " << PaperKind(paper->shown) << "  " << paper->size
                << " bytes  " << kPapersFolderName << "/" << paper->stored << "\n";
  }
  return kToolOk;
}

// How much of a deleted record's text is shown to tell it by.
constexpr size_t kShownTextStart = 40;

int ListDeleted(ToolContext& context, const PapersCall& call) {
  std::string folder;
  PapersIndex index;
  Status status = PapersFolderOf(context.fs, call.table_path, &folder);
  if (status.ok()) status = ReadPapersIndex(context.fs, folder, &index);
  if (!status.ok()) return Failed(context, "the papers cannot be read", status);
  std::vector<const PaperEntry*> kept;
  for (const PaperEntry& entry : index.entries) {
    if (!entry.of_deleted_record) continue;
    if (call.deleted_subject && entry.subject != *call.deleted_subject) continue;
    kept.push_back(&entry);
  }
  context.out << Counted(kept.size(), "paper") << " of deleted records"
              << (kept.empty() ? "\n" : ":\n");
  for (const PaperEntry* paper : kept) {
    const std::string_view text = PaperIdentity(paper->record_text);
    const bool cut = text.size() > kShownTextStart;
    context.out << "  subject " << paper->subject << "  " << Quoted(text.substr(0, kShownTextStart))
                << (cut ? "..." : "") << "  " << paper->shown << "  " << PaperKind(paper->shown)
                << "  " << paper->size << " bytes  " << kPapersFolderName << "/" << paper->stored
                << "\n";
  }
  if (!kept.empty()) {
    context.out << "Undo in thb, or a backup that holds the record restored (`thbtool backups`),\n"
                   "gives a record of that text its papers back.\n";
  }
  return kToolOk;
}

int Add(ToolContext& context, const PapersCall& call) {
  for (const std::string& path : call.operands) {
    PaperEntry added;
    const Status status =
        AddPaper(context.fs, call.table_path, call.owner, path, kMostPaperBytes, &added);
    if (!status.ok() && !status.IsNotDurable()) {
      return Failed(context, path + " was not added", status);
    }
    context.out << "added " << added.shown << " (" << added.size << " bytes) as "
                << kPapersFolderName << "/" << added.stored << "\n";
    if (status.IsNotDurable()) {
      context.err << "thbtool papers: the papers folder could not be synced: " << status.message()
                  << "\n";
    }
  }
  return kToolOk;
}

int Remove(ToolContext& context, const PapersCall& call) {
  std::string kept;
  const Status status =
      RemovePaper(context.fs, call.table_path, call.owner, call.operands[0], &kept);
  if (status.IsNotFound()) {
    context.err << "thbtool papers: the record has no paper \"" << call.operands[0]
                << "\" (`list` names them)\n";
    return kToolFailed;
  }
  if (!status.ok() && !status.IsNotDurable()) {
    return Failed(context, call.operands[0] + " was not removed", status);
  }
  if (kept.empty()) {
    context.out << "removed " << call.operands[0]
                << "; another record of the same text kept it before, and keeps it\n";
  } else {
    context.out << "removed " << call.operands[0] << "; the file is kept as THBBackups/" << kept
                << "\n";
  }
  return kToolOk;
}

int Extract(ToolContext& context, const PapersCall& call) {
  std::vector<std::string> written;
  const Status status =
      ExtractPapers(context.fs, call.table_path, call.owner, call.operands[0], &written);
  for (const std::string& file : written) context.out << "wrote " << file << "\n";
  if (!status.ok()) {
    context.err << "thbtool papers: " << status.message() << "; nothing more extracted\n";
    return kToolFailed;
  }
  if (written.empty()) context.out << "the record has no papers\n";
  return kToolOk;
}

}  // namespace

int RunPapers(const CommandArgs& args, ToolContext& context) {
  PapersCall call;
  int code = kToolOk;
  if (!ReadCall(args, context, &call, &code)) return code;
  if (call.deleted) return ListDeleted(context, call);
  if (call.action == "list") return List(context, call);
  if (call.action == "extract") return Extract(context, call);
  // Adding and removing change what belongs to the table: not while another program holds it.
  std::unique_ptr<TableLock> lock;
  const Status locked = LockTableForWriting(context.fs, ParentDirectory(call.table_path), &lock);
  if (!locked.ok()) {
    context.err << "thbtool papers: " << TableLockMessage(locked) << "; nothing changed\n";
    return locked.IsBusy() ? kToolFindings : kToolFailed;
  }
  // A save of thb cut short between the table and its papers is settled first, so that this
  // change is made to the index that goes with the table.
  PapersLink settled;
  if (const Status status =
          settled.Load(context.fs, call.table_path, [&call] { return call.fingerprint; });
      !status.ok()) {
    return Failed(context, "the papers cannot be read", status);
  }
  return call.action == "add" ? Add(context, call) : Remove(context, call);
}

}  // namespace thb

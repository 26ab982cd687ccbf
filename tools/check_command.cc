// thbtool check FILE: reads a table file as THB does and lists each subject in use (index,
// title, defined fields, records), the formula slots in use, and every anomaly: damaged or
// missing blocks, dropped record slots, texts longer than they may be, subjects behind a free
// slot, broken field layouts.
// Exit 0 for a clean file, 1 where anything was found, 2 where the file cannot be read or is
// no table at all. The papers beside the table are checked with it (papers_check.h). Only the first
// anomalies the loader met are listed, with a count of the rest. The records are looked at as they
// are read and not kept: a check needs one read block of memory, whatever the size of the table.
#include <array>
#include <ostream>

#include "table/papers_check.h"
#include "table/table_check.h"
#include "tools/table_reading.h"

namespace thb {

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

}  // namespace

int RunCheck(const CommandArgs& args, ToolContext& context) {
  if (const std::string problem = OperandProblem(args, "name one table file"); !problem.empty()) {
    return WrongCall(context, "check", problem);
  }
  TableState state;
  LoadReport report;
  RecordsSeen seen;
  PapersCheck papers(context.fs, args[0]);
  const RecordVisitor visit = [&seen, &papers](int subject, const uint8_t* slot) {
    seen.Visit(subject, slot);
    if (papers.paper_count() > 0) papers.Visit(subject, Record::DecodeFrom(slot).text.view());
  };
  if (!ScanTableForTool(context, "check", args[0], state, visit, report)) return kToolFailed;
  context.out << args[0] << ": " << report.file_size << " bytes, "
              << RecordCount(report.records_loaded) << "\n";
  ListSubjects(state, seen, context.out);
  ListFormulas(state, context.out);
  if (papers.paper_count() > 0) context.out << Counted(papers.paper_count(), "paper") << "\n";
  std::vector<std::string> anomalies = TableAnomalies(state.definitions, report, seen.overlong);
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

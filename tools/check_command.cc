// thbtool check FILE: reads a table file as THB does and lists each subject in use (index,
// title, defined fields, records), the formula slots in use, and every anomaly: damaged or
// missing blocks, dropped record slots, texts longer than they may be, subjects behind a free
// slot, broken field layouts.
// Exit 0 for a clean file, 1 where anything was found, 2 where the file cannot be read or is
// no table at all. Only the first anomalies the loader met are listed, with a count of the rest.
#include <ostream>

#include "table/table_check.h"
#include "tools/table_reading.h"

namespace thb {

namespace {

void ListSubjects(const TableState& state, std::ostream& out) {
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = state.definitions.subject(s);
    if (!subject.in_use()) continue;
    const RecordList* list = state.list(s);
    out << "subject " << s << " " << Quoted(subject.title.view()) << ": "
        << DefinedFieldCount(subject) << " fields, " << (list ? list->size() : 0) << " records\n";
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
  if (args.size() != 1) {
    context.err << "usage: thbtool check FILE\n";
    return kToolFailed;
  }
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, "check", args[0], state, report)) return kToolFailed;
  context.out << args[0] << ": " << report.file_size << " bytes, " << report.records_loaded
              << " records\n";
  ListSubjects(state, context.out);
  ListFormulas(state, context.out);
  const std::vector<std::string> anomalies = TableAnomalies(state, report);
  if (anomalies.empty()) {
    context.out << "no anomalies\n";
    return kToolOk;
  }
  // The loader keeps the first of its anomalies only (a file of stray bytes has millions).
  const size_t unlisted = report.anomaly_count - report.anomalies.size();
  context.out << anomalies.size() + unlisted << " anomalies:\n";
  for (const std::string& anomaly : anomalies) context.out << "  " << anomaly << "\n";
  if (unlisted > 0) context.out << "  and " << unlisted << " more of the loader's\n";
  return kToolFindings;
}

}  // namespace thb

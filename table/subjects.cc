#include "table/subjects.h"

#include <string>

namespace thb {
namespace {

// A free slot as the system leaves it: no records, an empty title, the free flag, 18 blank
// fields with the text routine.
void ClearSlot(TableState& state, int subject) {
  SubjectDefinition& definition = state.definitions.subject(subject);
  definition = SubjectDefinition();
  definition.free_flag = SubjectDefinition::kFree;
  state.routines[static_cast<size_t>(subject)].fill(FieldRoutine::kText);
  FreeList(state, subject);
}

void FreeFormulaSlotsOf(FormulaTable& formulas, int subject) {
  for (FormulaSlot& slot : formulas.slots) {
    if (!slot.free() && slot.subject == subject) slot = FormulaSlot();
  }
}

// Subject `from` goes to slot `from - 1` with everything that is its own.
void MoveSubjectDown(TableState& state, int from) {
  const int to = from - 1;
  state.definitions.subject(to) = state.definitions.subject(from);
  state.routines[static_cast<size_t>(to)] = state.routines[static_cast<size_t>(from)];
  state.lists[static_cast<size_t>(to)] = std::move(state.lists[static_cast<size_t>(from)]);
  if (RecordList* list = state.list(to)) {
    for (size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i].subject != to) (*list)[i].subject = static_cast<uint8_t>(to);
    }
  }
  for (FormulaSlot& slot : state.definitions.formula_table.slots) {
    if (!slot.free() && slot.subject == from) slot.subject = static_cast<uint8_t>(to);
  }
  state.papers.SubjectMoved(from, to);
}

}  // namespace

int SubjectsInUse(const TableDefinitions& definitions) {
  int n = 0;
  while (n < kSubjectCount && definitions.subject(n).in_use()) ++n;
  return n;
}

std::optional<int> AddSubject(TableState& state, std::string_view title) {
  const int subject = SubjectsInUse(state.definitions);
  if (subject >= kSubjectCount) return std::nullopt;
  SubjectDefinition& definition = state.definitions.subject(subject);
  definition.fields.fill(FieldDefinition::Blank());
  definition.free_flag = SubjectDefinition::kInUse;
  state.routines[static_cast<size_t>(subject)].fill(FieldRoutine::kText);
  SetSubjectTitle(state, subject, title);
  NewList(state, subject);
  return subject;
}

void SetSubjectTitle(TableState& state, int subject, std::string_view typed) {
  const size_t end = typed.find_last_not_of(' ');
  typed = end == std::string_view::npos ? std::string_view() : typed.substr(0, end + 1);
  state.definitions.subject(subject).title.Assign(typed);
}

void DeleteSubject(TableState& state, int subject) {
  if (subject < 0 || subject >= kSubjectCount) return;
  state.changes.records_changed = true;
  FreeList(state, subject);
  state.papers.SubjectGone(subject);
  FreeFormulaSlotsOf(state.definitions.formula_table, subject);
  int last = subject;
  while (last + 1 < kSubjectCount && state.definitions.subject(last + 1).in_use()) {
    MoveSubjectDown(state, last + 1);
    ++last;
  }
  // Only the slot the last subject left is cleared: a subject in use behind a free slot (a
  // damaged table) cannot be reached, but it is not destroyed either.
  ClearSlot(state, last);
  for (int s = last + 1; s < kSubjectCount; ++s) {
    if (!state.definitions.subject(s).in_use()) ClearSlot(state, s);
  }
  state.context = CurrentContext();
}

}  // namespace thb

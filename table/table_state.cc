/*
 * Keeps the record lists and field routines of a TableState in step with its definitions.
 * PrepareListsAndRoutines needs the definitions in place first, since it reads from them which
 * subjects are in use. AppendRecord then adds to whichever list context.subject selects, so that
 * index must be right before each call.
 */
#include "table/table_state.h"

namespace thb {

RecordList& NewList(TableState& state, int subject) {
  // emplace destroys the old list with its records, so references into it end here.
  return state.lists[static_cast<size_t>(subject)].emplace();
}

void AppendRecord(TableState& state, Record record) {
  record.subject = static_cast<uint8_t>(state.context.subject);
  RecordList* list = state.current_list();
  if (list == nullptr) list = &NewList(state, state.context.subject);
  list->Append(record);
}

void FreeList(TableState& state, int subject) {
  state.lists[static_cast<size_t>(subject)].reset();
}

void SortList(TableState& state, int subject) {
  RecordList* list = state.list(subject);
  // Without a list the current subject stays as it was.
  if (list == nullptr) return;
  list->Sort();
  state.context.subject = subject;
}

void ChooseRoutines(TableState& state, int subject) {
  const SubjectDefinition& definition = state.definitions.subject(subject);
  auto& routines = state.routines[static_cast<size_t>(subject)];
  for (size_t j = 0; j < routines.size(); ++j) {
    ChooseFieldRoutine(definition.fields[j].type, &routines[j]);
  }
}

void PrepareListsAndRoutines(TableState& state) {
  for (int subject = 0; subject < kSubjectCount; ++subject) {
    if (state.definitions.subject(subject).in_use()) {
      NewList(state, subject);
    } else {
      FreeList(state, subject);
    }
    ChooseRoutines(state, subject);
  }
}

}  // namespace thb

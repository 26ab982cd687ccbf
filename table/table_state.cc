#include "table/table_state.h"

#include <cstddef>
#include <utility>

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

void ReplaceRecordAt(TableState& state, int subject, size_t index, const Record& record) {
  RecordList& list = *state.list(subject);
  const Record before = std::as_const(list)[index];
  list[index] = record;
  state.papers.Changed(subject, before.text.view(), record.text.view(), list);
}

void DeleteRecordAt(TableState& state, int subject, size_t index) {
  RecordList& list = *state.list(subject);
  const Record gone = std::as_const(list)[index];
  list.Erase(index);
  state.papers.Deleted(subject, gone.text.view(), list);
}

void InsertRecordAt(TableState& state, int subject, size_t index, const Record& record) {
  state.list(subject)->Insert(index, record);
  state.papers.Returned(subject, record.text.view());
}

bool TableNeedsSave(const TableState& state) {
  return state.changes.any() || state.papers.dirty();
}

}  // namespace thb

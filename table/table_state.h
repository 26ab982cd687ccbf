// TableState: the table as a program holds it for the run: the definitions, one record list
// per subject in use, the two change flags, the current context and the input routine chosen
// for each of the 18 x 18 field slots. Each program's own state object holds one and passes it
// by reference; there is no other copy. Never touches files or the screen.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "table/field_routine.h"
#include "table/papers_link.h"
#include "table/record_list.h"
#include "table/table_definitions.h"

namespace thb {

struct ChangeFlags {
  bool records_changed = false;      // records added, changed, deleted; layouts that touch them
  bool definitions_changed = false;  // the data-definition editor was entered
  bool any() const { return records_changed || definitions_changed; }
};

// What the data window is on: the current subject (whose list is the current list) and the
// index of the current record in that list.
struct CurrentContext {
  int subject = 0;
  size_t record = 0;
};

using RoutineChoices = std::array<std::array<FieldRoutine, kFieldsPerSubject>, kSubjectCount>;

struct TableState {
  TableDefinitions definitions;
  // One slot per subject index; a free subject's slot holds no list.
  std::array<std::optional<RecordList>, kSubjectCount> lists;
  ChangeFlags changes;
  CurrentContext context;
  RoutineChoices routines{};
  // The papers of the records, where the program loaded them (papers_link.h): told of every
  // change of a record's text through the writers below and the layout operations.
  PapersLink papers;

  // The list of a subject, or null when the slot holds none.
  RecordList* list(int subject) {
    auto& slot = lists[static_cast<size_t>(subject)];
    return slot ? &*slot : nullptr;
  }
  const RecordList* list(int subject) const {
    const auto& slot = lists[static_cast<size_t>(subject)];
    return slot ? &*slot : nullptr;
  }
  RecordList* current_list() { return list(context.subject); }
  // The routine of field j (1..18) of a subject.
  FieldRoutine routine(int subject, int j) const {
    return routines[static_cast<size_t>(subject)][static_cast<size_t>(j - 1)];
  }
};

// New list: gives the subject's slot a new empty list (replacing any list it held).
RecordList& NewList(TableState& state, int subject);
// Append record: stamps the record with the current subject index and adds it at the end of
// the current list. A current subject without a list gets one, so no record is ever dropped.
void AppendRecord(TableState& state, Record record);
// Free list: empties the subject's slot; nothing happens when it holds no list.
void FreeList(TableState& state, int subject);
// Sort list: orders the subject's list (RecordList::Sort) and makes it the current list.
void SortList(TableState& state, int subject);
// Prepare the lists and routines: every subject in use gets a new empty list, every free one
// none; every field slot gets the routine of its type (type none keeps what the slot held).
void PrepareListsAndRoutines(TableState& state);
// Chooses the routines of one subject's 18 fields from their types.
void ChooseRoutines(TableState& state, int subject);

// The writers of one record of a subject's list (which must exist), each telling the papers
// link, so that a record's papers go where its text goes: the record at `index` becomes
// `record`; the record at `index` leaves the list; `record` goes into the list at `index`
// (at most its size). They set no change flag: the caller knows what the change means.
void ReplaceRecordAt(TableState& state, int subject, size_t index, const Record& record);
void DeleteRecordAt(TableState& state, int subject, size_t index);
void InsertRecordAt(TableState& state, int subject, size_t index, const Record& record);

// Whether the run has something to write: changed records or definitions, or papers.
bool TableNeedsSave(const TableState& state);

}  // namespace thb

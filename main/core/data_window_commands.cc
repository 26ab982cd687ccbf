#include "main/core/data_window_commands.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "main/base/legends.h"
#include "main/base/thb_state.h"
#include "main/core/data_window_entry.h"
#include "main/core/data_window_fields.h"
#include "main/core/data_window_show.h"
#include "platform/pc_screen.h"
#include "platform/program_end.h"
#include "screen/keys.h"
#include "table/table_state.h"

namespace thb {
namespace {

RecordList& ListOf(Thb& thb, const DataWindowState& state) {
  RecordList* list = thb.table.list(state.subject);
  return list != nullptr ? *list : NewList(thb.table, state.subject);
}

// Makes the record at `number` current (0: the empty form) and shows it.
void GoTo(Thb& thb, DataWindowState& state, size_t number) {
  state.number = number;
  thb.table.context.subject = state.subject;
  thb.table.context.record = state.on_record() ? state.index() : 0;
  ShowCurrentRecord(thb, state);
}

void AppendTheRecord(Thb& thb, DataWindowState& state, const Record& record) {
  thb.table.context.subject = state.subject;
  AppendRecord(thb.table, record);
  const RecordList& list = ListOf(thb, state);
  state.undo.Added(list[list.size() - 1], list.size() - 1);
  ++state.number;
  thb.table.changes.records_changed = true;
}

}  // namespace

void FirstRecord(Thb& thb, DataWindowState& state) {
  if (ListOf(thb, state).empty()) return;
  GoTo(thb, state, 1);
}

void LastRecord(Thb& thb, DataWindowState& state) {
  const RecordList& list = ListOf(thb, state);
  if (list.empty()) return;
  GoTo(thb, state, list.size());
}

void PreviousRecord(Thb& thb, DataWindowState& state) {
  if (ListOf(thb, state).empty() || state.number < 2) return;
  GoTo(thb, state, state.number - 1);
}

void NextRecord(Thb& thb, DataWindowState& state) {
  const RecordList& list = ListOf(thb, state);
  if (list.empty() || state.number >= list.size()) return;
  GoTo(thb, state, state.number + 1);
}

namespace {

constexpr std::string_view kAddFirst = "Papers belong to a record: it must be added first.";
constexpr std::string_view kEndTheChangeFirst =
    "Papers open once the change is done or left with Esc.";

// F9 during an entry says why it opens no papers (the field editor shows the note), until the
// entry ends however it ends.
class PapersNoteDuringEntry {
 public:
  PapersNoteDuringEntry(Thb& thb, std::string_view note) : thb_(thb) {
    thb_.editor.papers_note = note;
  }
  ~PapersNoteDuringEntry() { thb_.editor.papers_note = {}; }
  PapersNoteDuringEntry(const PapersNoteDuringEntry&) = delete;
  PapersNoteDuringEntry& operator=(const PapersNoteDuringEntry&) = delete;

 private:
  Thb& thb_;
};

}  // namespace

void AddRecords(Thb& thb, DataWindowState& state) {
  // With nothing to enter every entry would be done at once and never end with Esc: blank
  // records would be added without end.
  if (!SubjectTakesEntry(thb, state.subject)) {
    Beep(thb.console);
    return;
  }
  ShowLegend(thb, kLegendAdding);
  const PapersNoteDuringEntry note(thb, kAddFirst);
  do {
    Record record;
    record.subject = static_cast<uint8_t>(state.subject);
    record.text = BlankRecordText();
    ShowMemoryFigure(thb);
    ShowRecordText(thb, state.subject, record.text);
    const size_t count = ListOf(thb, state).size();
    EntryResult result = EntryResult::kCancelled;
    try {
      result = EnterRecord(thb, state.subject, record, state.number, count);
    } catch (const ProgramEnd& end) {
      // Ended by a signal while typing: a record with anything typed in it is kept.
      if (end.signal != 0 && record.text != BlankRecordText()) AppendTheRecord(thb, state, record);
      throw;
    }
    if (result == EntryResult::kDone) AppendTheRecord(thb, state, record);
  } while (thb.editor.last_entry_key != editor_key::kEsc);
  SortList(thb.table, state.subject);
  GoTo(thb, state, ListOf(thb, state).empty() ? 0 : 1);
  thb.editor.last_entry_key = 0;
}

void ModifyRecord(Thb& thb, DataWindowState& state) {
  RecordList& list = ListOf(thb, state);
  if (list.empty() || !state.on_record()) return;
  thb.video.SetCursorShape(thb.video.state().normal_cursor_shape);
  // The entry works on a copy: the routines walk the stored records (totals), which must keep
  // the record's stored text until the entry is done.
  Record record = list[state.index()];
  const PapersNoteDuringEntry note(thb, kEndTheChangeFirst);
  try {
    if (EnterRecord(thb, state.subject, record, state.number, list.size()) == EntryResult::kDone) {
      if (record != list[state.index()])
        state.undo.Changed(list[state.index()], record, state.index());
      ReplaceRecordAt(thb.table, state.subject, state.index(), record);
    }
  } catch (const ProgramEnd& end) {
    // Ended by a signal while typing: the record keeps what was typed in it.
    if (end.signal != 0 && record.text != list[state.index()].text) {
      ReplaceRecordAt(thb.table, state.subject, state.index(), record);
      thb.table.changes.records_changed = true;
    }
    throw;
  }
  thb.video.SetCursorVisibility(PcScreen::kHiddenCursor);
  ShowCurrentRecord(thb, state);
  thb.table.changes.records_changed = true;
}

void DeleteRecord(Thb& thb, DataWindowState& state) {
  RecordList& list = ListOf(thb, state);
  if (list.empty() || !state.on_record()) return;
  state.undo.Deleted(std::as_const(list)[state.index()], state.index());
  DeleteRecordAt(thb.table, state.subject, state.index());
  ShowMemoryFigure(thb);
  // The record after the deleted one moves into its place; after the last, the one before it
  // becomes current, and an emptied list shows the empty form.
  GoTo(thb, state, std::min(state.number, list.size()));
  thb.table.changes.records_changed = true;
}

}  // namespace thb

// The record commands of the data window: first, last, previous, next, add, modify and delete.
// Each works on the open subject's list and the state's record number, shows what becomes
// current, and sets records-changed where it changes a record. Commands that need a record do
// nothing on an empty list; adding works on any list.
// Deleting asks no confirmation: that is how the system has always worked.
#pragma once

#include "main/core/data_window_state.h"

namespace thb {

struct Thb;

void FirstRecord(Thb& thb, DataWindowState& state);
void LastRecord(Thb& thb, DataWindowState& state);
// Nothing on the first record.
void PreviousRecord(Thb& thb, DataWindowState& state);
// Nothing on the last record.
void NextRecord(Thb& thb, DataWindowState& state);

// Adds records until Esc ends an entry: each new record starts blank and is appended when its
// entry is done; Ctrl-X drops only the record in hand and starts a new blank one. Then the list
// is sorted and its first record shown. A subject with no field to enter gets no record: it beeps.
void AddRecords(Thb& thb, DataWindowState& state);

// Enters the current record again, in its place (the list is not sorted again). Records-changed
// is set even when the entry is cancelled.
void ModifyRecord(Thb& thb, DataWindowState& state);

// Deletes the current record; the one after it becomes current, or the one before when it was
// the last.
void DeleteRecord(Thb& thb, DataWindowState& state);

}  // namespace thb

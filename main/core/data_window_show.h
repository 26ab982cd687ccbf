// Showing in the data window: one record drawn field by field through the field routines under
// the subject's title line, the "Record n of m" counter on the line above the key legend, and
// the "memory: " figure beside it. Both lines keep the status area's colours already on the
// screen. Showing never changes a record.
#pragma once

#include <cstddef>
#include <string>

#include "main/core/data_window_fields.h"
#include "main/core/data_window_state.h"

namespace thb {

struct Thb;

// "Record " n " of " m.
std::string RecordCounterText(size_t number, size_t count);

// Writes the counter on the bottom row minus 1 from column 3. With `erase_behind` it is followed
// by blanks enough to wipe the widest counter of this count, so a shorter one leaves no digits
// of the one before (four blanks, as the system always wrote, cover every counter below 1000).
void WriteRecordCounter(Thb& thb, size_t number, size_t count, bool erase_behind);

// Blanks the counter's line from column 2 when the data window closes.
void EraseRecordCounter(Thb& thb, size_t count);

// "memory: " and the free memory, on the bottom row minus 1 from column 60.
void ShowMemoryFigure(Thb& thb);

// Shows a record text in the data window of the subject: legend 1, the interior cleared, the
// subject's title centred on the first interior row, then each field's title and value. The
// field values are cleared first, so each formula sees the fields before it in this record.
void ShowRecordText(Thb& thb, int subject, const RecordText& text);

// Shows the current record, or an empty form while the list is empty.
void ShowCurrentRecord(Thb& thb, const DataWindowState& state);

}  // namespace thb

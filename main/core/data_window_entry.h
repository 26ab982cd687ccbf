// Entering a record in the data window, for adding and modifying alike: field by field through
// the field routines in enter mode, Enter (or any other ending key) on to the next field,
// Shift-Tab back to the one before, until the last field is passed; then the record text is
// rebuilt from what was entered. Esc on a field with nothing to blank, or Ctrl-X, cancels: the
// record stays as it was.
// It changes only the record it is handed, and only when the entry is done, or when a signal
// asks for the end while the record is typed (a closed window, kill): the record then takes what
// its finished fields were given, so that no work is lost, and the end goes on (ProgramEnd is
// thrown again; the field being typed at that moment keeps what it held before).
#pragma once

#include <cstddef>

#include "table/record.h"

namespace thb {

struct Thb;

enum class EntryResult { kDone, kCancelled };

// Enters `record` of the subject; the counter shows `number` of `count` meanwhile.
EntryResult EnterRecord(Thb& thb, int subject, Record& record, size_t number, size_t count);

// Whether any field of the subject takes an entry (a data field; a choice field only while its
// menu has entries). A subject without one has nothing to enter, so a record of it can only be
// blank.
bool SubjectTakesEntry(const Thb& thb, int subject);

}  // namespace thb

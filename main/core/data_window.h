// The data window of a subject: where the user works with its records, one at a time in the
// subject's field layout under the "Record n of m" counter. It opens over the main menu when a
// subject line is picked, sorts the subject's records, shows the first, and runs the command loop
// (browse, add, modify, delete, print, help) until Esc, F10 or Ctrl-X; then it closes back to the
// menu. Every change sets records-changed, so the table is written back at the end of the run.
//
// The loop tests the command-form code alone, as the system always has: a typed "H" moves up,
// "P" down, ">" modifies and "D" leaves as F10 does.
//
// It owns no records: the subject's list in the table is the one it works on, and the field
// routines (main/edit/field_routines.h) do all showing and typing of values.
#pragma once

namespace thb {

struct Thb;

// Runs the data window for subject s (0..17); returns when the user leaves it. A subject that is
// not in use has no window to open and returns at once.
void RunDataWindow(Thb& thb, int subject);

}  // namespace thb

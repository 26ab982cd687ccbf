// The data-definition editor: the record layout of one subject, its up to 18 field definitions,
// edited column by column in window 8 (opened by the System Defaults menu). Every change is made
// at once in memory; where the layout of the stored records changes, the field layout
// operations (table/field_layout.h) change every record of the subject too, so that records and
// definitions always agree. The table file is written back when the program ends.
#pragma once

namespace thb {

struct Thb;

// Edits subject `subject`'s definitions in the open window 8 until Esc. Sets definitions-changed
// on starting; puts the standing exit set and the blank legend back on leaving.
void EditDefinitions(Thb& thb, int subject);

}  // namespace thb

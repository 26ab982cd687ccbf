// TotalField (declared with the other routines in main/edit/field_routines.h): the one per-field
// input routine of accumulator and subtotal fields. In place of a mode it gets its own field
// number, and it always only shows: each time its field is processed it takes the total over the
// current subject's stored records (subject_totals.h: worked out once per change of the records),
// shows it as an amount and stores it, rounded to two decimals, for the formulas after it. For a
// subtotal the value handed in is the break field's text in the record being shown. It never edits
// and never changes a record.
#pragma once

#include "fields/total_walk.h"
#include "main/edit/field_routines.h"

namespace thb {

// The number of the total field a call is about: the number handed in place of the mode, or,
// when a mode letter came instead, the field being worked on.
int TotalFieldNumber(const FieldArgs& args);

}  // namespace thb

// FieldRoutine: which per-field input routine shows and edits a field, chosen from the field's
// type when the table is loaded. The routines themselves live with the programs; the table only
// records the choice, so that it can move with the definitions.
#pragma once

#include <cstdint>

#include "table/field_type.h"

namespace thb {

enum class FieldRoutine : uint8_t {
  kUnset = 0,  // nothing chosen yet (a slot whose type has always been none)
  kFormula,
  kTotal,  // subtotal and accumulator share one routine
  kText,
  kDate,
  kMonthYear,
  kNumber,
  kDollar,
  kPhone,
  kChoice,
};

// The routine for a type; for none (and codes above 10) *chosen is false and the caller keeps
// what the slot held.
bool ChooseFieldRoutine(uint8_t type_code, FieldRoutine* chosen);

}  // namespace thb

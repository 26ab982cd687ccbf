#include "table/field_routine.h"

#include <array>

namespace thb {

namespace {

// Indexed by type code; kUnset for none: no routine is chosen for it.
constexpr std::array<FieldRoutine, kFieldTypeCount> kRoutineOfType = {
    FieldRoutine::kUnset,  FieldRoutine::kFormula, FieldRoutine::kTotal,     FieldRoutine::kTotal,
    FieldRoutine::kText,   FieldRoutine::kDate,    FieldRoutine::kMonthYear, FieldRoutine::kNumber,
    FieldRoutine::kDollar, FieldRoutine::kPhone,   FieldRoutine::kChoice,
};

}  // namespace

bool ChooseFieldRoutine(uint8_t type_code, FieldRoutine* chosen) {
  if (type_code > kLastFieldTypeCode) return false;
  FieldRoutine routine = kRoutineOfType[type_code];
  if (routine == FieldRoutine::kUnset) return false;
  *chosen = routine;
  return true;
}

}  // namespace thb

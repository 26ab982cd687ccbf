// Formula slots: finding the slot of a formula field and taking a new one. The 24 slots are
// shared by all subjects; a slot belongs to one line of one subject (its subject index and field
// number) and is free while its field number is 0. Pure: changes the formula table only.
#pragma once

#include <optional>

#include "table/formula_table.h"

namespace thb {

// The slot (1..24) that belongs to line `line` of subject `subject`, if any.
std::optional<int> FindFormulaSlot(const FormulaTable& formulas, int subject, int line);

// Takes the first free slot for the line, with a text of 36 blanks, and counts it taken. When
// every slot is taken there is none to give: nothing changes, and no other field's formula is
// ever handed out.
std::optional<int> TakeFormulaSlot(FormulaTable& formulas, int subject, int line);

}  // namespace thb

// What computed fields (formula, subtotal, accumulator) are worked out from and how their value
// is handed on: the field types and formula texts a formula reads, and the text of a computed
// value. thb's field routines and thbtool's export and report share these, so both show the
// same amounts. Pure: never draws, never touches a record list or the formula table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/formula_evaluator.h"
#include "table/table_definitions.h"

namespace thb {

// The text a computed field (formula, subtotal, accumulator) hands to the editor: the value
// with two decimals, right-aligned in 14 characters, with its decimal point deleted, so that
// the amount picture puts the point back between the hundredths and the rest.
std::string ComputedValueText(double value);

// The type codes of a subject's 18 fields, as formulas see them; a subject index outside the
// table gives 18 fields of type none.
std::array<uint8_t, kFormulaFieldCount> FieldTypesOf(const TableDefinitions& table, int subject);

// The formula text of slot n (1..24); empty for any other n.
std::string_view FormulaTextOf(const TableDefinitions& table, int slot);

}  // namespace thb

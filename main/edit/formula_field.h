// FormulaField (declared with the other routines in main/edit/field_routines.h): the per-field
// input routine of formula fields. It always only shows: each time its field is processed it
// evaluates the formula in the slot its length byte names, against the values the fields
// before it have stored for this record, shows the result as an amount and stores the result,
// rounded to two decimals, for the formulas after it. It never edits and never touches the
// record list or the formula table.
#pragma once

#include "fields/computed_values.h"

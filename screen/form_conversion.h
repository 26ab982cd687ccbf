// Form conversions: a field's variable to the text that is shown and edited, and edited text
// back to a value of the field's type, checked against the type's range. Pure: no drawing, no
// keys; the variable is read and written only by LoadFieldText and StoreFieldValue.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/form_field.h"

namespace thb {

// The text of the variable as the field shows it (at most FormEntry::kMaxText characters).
std::string LoadFieldText(const FormField& field);

// A real as the field shows it: with its width and decimals, or in exponent form with its width
// when the decimals are negative or the fixed form does not fit; leading blanks removed.
std::string RealText(double value, int width, int decimals);

// The value of edited text, or nothing when it does not convert or lies outside the type's range.
std::optional<FormValue> ConvertFieldText(const FormField& field, std::string_view text);

// Stores a converted value into the field's variable (strings: at most max_length characters).
void StoreFieldValue(const FormField& field, const FormValue& value);

}  // namespace thb

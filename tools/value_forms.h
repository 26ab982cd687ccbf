// How a field's value is written in an exported file, and read back from one.
//
// Written as the data window shows it, with what spreadsheets need: texts without their
// padding; dates MM/DD/YY and month-years MM/YY as far as they are filled ("12/31/" for a date
// without its year); phone numbers "(212) 555-1234"; a choice its entry's text; amounts
// without thousands separators and at their full value, so that spreadsheets read them as
// numbers ("1234.56", "12345") — the screen shows only the rightmost digits that fit its
// picture, a file has no such limit. An empty field is an empty value.
//
// Read back by the field's type, in the forms the export writes and the ones people write:
// dates as MM/DD/YY, MMDDYY or YYYY-MM-DD (an impossible date is refused); amounts with or
// without "$", thousands separators and cents; phone numbers as any ten digits with
// punctuation; a choice as its entry's text (letter case ignored) or its letter code; a text
// that fits its field and code page 437. The result is the field's characters as the data
// window stores them: texts, dates and phone numbers left-aligned, amounts right-aligned
// digits with no point (the picture supplies it), a choice its entry's position, each padded
// with blanks to the field's length.
//
// Pure; reads the definitions and the choice table only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "table/choice_table.h"
#include "table/field_definition.h"

namespace thb {

// The value of a data field's stored characters, UTF-8. Number and dollar values are
// numerals (valid JSON numbers as well) or empty.
std::string ExportedValue(const FieldDefinition& field, const ChoiceTable& choices,
                          std::string_view characters);

// A computed value (formula) with two decimals, as the data window rounds it: "-1234.56".
std::string ExportedComputedValue(double value);

// Reads a value (UTF-8) for a data field. Returns the field's characters, exactly its length
// long, or nothing with *reason saying why, in words that follow the value: "is not a date:
// there is no month 13".
std::optional<std::string> ImportedCharacters(const FieldDefinition& field,
                                              const ChoiceTable& choices, std::string_view value,
                                              std::string* reason);

}  // namespace thb

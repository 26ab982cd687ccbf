// How a formula text names the fields of its record, and renaming those names when the lines of
// the subject are rearranged. A field reference is "F" (or "f": the formula language reads
// letters in either case) directly followed by digits; all the digits go with it, and the first
// ten of them read as the field number, which must be 1..18. "F 3" (a blank between), "F0" and
// "F19" name no field. No number, function name or operator of the language contains an "F", so
// wherever such a reference stands in a text it is read as one.
// Pure: the formula evaluator reads its references with ReadFieldReference, and the layout
// operations rename them with RenameFieldReferences.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "table/subject_definition.h"

namespace thb {

// A field reference read off the front of a text.
struct FieldReference {
  int field = 0;     // 1..18
  size_t size = 0;   // characters it takes: the F and every digit behind it
  size_t width = 0;  // of those digits, how many were read as the number (at most 10)
};

// The field reference the text begins with, if it begins with one.
std::optional<FieldReference> ReadFieldReference(std::string_view text);

// Where each field went: `to[n]` is the new number of field n (1..18), 0 where the field left.
using FieldRenaming = std::array<int, kFieldsPerSubject + 1>;

// `text` with every field reference renamed as `to` says, everything else kept byte for byte. A
// reference keeps its form: its F as typed, its digits behind the tenth, and a width given by
// leading zeros ("F03" becomes "F04", "F3" becomes "F4", "F9" becomes "F10"). A reference to a
// field that left becomes F0, which names nothing and makes the formula read 0, as a total's
// number of a deleted field becomes 0. A text that grows takes the room from the blanks at its
// end, and one that shrinks is filled out with blanks to its old length, so that a formula
// typed into the editor's entry stays its 36 characters. Nothing when the text would then be
// longer than `capacity`: it cannot be stored whole.
std::optional<std::string> RenameFieldReferences(std::string_view text, const FieldRenaming& to,
                                                 size_t capacity);

}  // namespace thb

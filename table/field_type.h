// Field types: the type codes of a field definition, their names as the programs show them, and
// which of them are data fields (stored in the record) or arithmetic (computed when shown).
// Codes above the last one come from damaged files and count as "none" wherever a type is used.
#pragma once

#include <cstdint>
#include <string_view>

namespace thb {

enum class FieldType : uint8_t {
  kNone = 0,
  kFormula = 1,
  kSubtotal = 2,
  kAccumulator = 3,
  kText = 4,
  kDate = 5,       // "date - mm/dd/yy"
  kMonthYear = 6,  // "date - mmyy"
  kNumber = 7,
  kDollar = 8,
  kPhone = 9,
  kChoice = 10,
};

inline constexpr uint8_t kLastFieldTypeCode = 10;
inline constexpr int kFieldTypeCount = kLastFieldTypeCode + 1;

// The type a stored code stands for; codes above 10 are none.
FieldType FieldTypeOf(uint8_t code);
// The name the program shows for a stored code: "none" for 0 and for codes above 10.
std::string_view FieldTypeName(uint8_t code);
// Types 4..10: the field's characters are stored in the record text.
bool IsDataField(uint8_t code);
// Types 1..3: computed when shown or printed; nothing stored in the record.
bool IsArithmeticField(uint8_t code);
// The length a data field of this type always has (date 6, month-year 4, phone 10, choice 1),
// or 0 where the user chooses it.
uint8_t FixedLengthOf(uint8_t code);

}  // namespace thb

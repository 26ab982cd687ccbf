/*
 * Answers every question about a stored type code from one constant table, so a new type needs its
 * row here as well as its enum value.
 */
#include "table/field_type.h"

#include <array>

namespace thb {

namespace {

// A row's position is its type code, so the rows must keep the order of FieldType.
struct FieldTypeInfo {
  std::string_view name;
  bool data;
  bool arithmetic;
  uint8_t fixed_length;  // 0: chosen by the user
};

// Indexed by type code.
constexpr std::array<FieldTypeInfo, kFieldTypeCount> kFieldTypes = {{
    {"none", false, false, 0},
    {"formula", false, true, 0},
    {"subtotal", false, true, 0},
    {"accumulator", false, true, 0},
    {"text", true, false, 0},
    {"date - mm/dd/yy", true, false, 6},
    {"date - mmyy", true, false, 4},
    {"number", true, false, 0},
    {"dollar", true, false, 0},
    {"phone", true, false, 10},
    {"choice", true, false, 1},
}};

// Codes 11 to 255 read row 0, which keeps the index inside the eleven rows and makes them neither
// data nor arithmetic.
const FieldTypeInfo& InfoOf(uint8_t code) {
  return kFieldTypes[code <= kLastFieldTypeCode ? code : 0];
}

}  // namespace

FieldType FieldTypeOf(uint8_t code) {
  return code <= kLastFieldTypeCode ? static_cast<FieldType>(code) : FieldType::kNone;
}

std::string_view FieldTypeName(uint8_t code) {
  return InfoOf(code).name;
}
bool IsDataField(uint8_t code) {
  return InfoOf(code).data;
}
bool IsArithmeticField(uint8_t code) {
  return InfoOf(code).arithmetic;
}
uint8_t FixedLengthOf(uint8_t code) {
  return InfoOf(code).fixed_length;
}

}  // namespace thb

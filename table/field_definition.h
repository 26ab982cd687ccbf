// FieldDefinition: one field of a subject (31 bytes in the table file): its type, its place in
// the data window, its length and place in the record text, its place on the printed form and
// its title. Plain data; one list of its bytes and their offsets both encodes and decodes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/pascal_string.h"

namespace thb {

struct FieldDefinition {
  // Byte offsets inside the 31-byte definition.
  static constexpr size_t kTypeOffset = 0;
  static constexpr size_t kScreenRowOffset = 1;
  static constexpr size_t kScreenColumnOffset = 2;
  static constexpr size_t kLengthOffset = 3;
  static constexpr size_t kSecondOffset = 4;
  static constexpr size_t kSequenceOffset = 5;
  static constexpr size_t kPositionOffset = 6;
  static constexpr size_t kPrintFlagOffset = 7;
  static constexpr size_t kPrintLineOffset = 8;
  static constexpr size_t kPrintColumnOffset = 9;
  static constexpr size_t kTitleOffset = 10;
  static constexpr size_t kTitleCapacity = 20;
  static constexpr size_t kSize = kTitleOffset + 1 + kTitleCapacity;

  static constexpr uint8_t kBlankPrintFlag = ' ';

  uint8_t type = 0;           // field type code (table/field_type.h)
  uint8_t screen_row = 0;     // row inside the data window, 1..19
  uint8_t screen_column = 0;  // column of the title inside the data window, 1..78
  // Data field: characters in the record; formula: slot number; accumulator and subtotal: the
  // number of the summed field.
  uint8_t length = 0;
  uint8_t second = 0;    // subtotal: break field; choice: menu number 1..12
  uint8_t sequence = 0;  // the field's own number 1..18 while its type is not none
  uint8_t position = 0;  // first character in the record text, from 1 (data fields only)
  uint8_t print_flag = kBlankPrintFlag;
  uint8_t print_line = 0;
  uint8_t print_column = 0;
  PascalString<kTitleCapacity> title;

  // 31 zero bytes but a blank print flag: what every unused field slot holds.
  static FieldDefinition Blank() { return FieldDefinition(); }

  void EncodeTo(uint8_t* out) const;
  static FieldDefinition DecodeFrom(const uint8_t* in);

  friend bool operator==(const FieldDefinition&, const FieldDefinition&) = default;
};

static_assert(FieldDefinition::kSize == 31);

}  // namespace thb

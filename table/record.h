// Record: one stored item of a subject (256 bytes in the table file): the subject index and
// the record text, a string[254] in which every data field has its own columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table/pascal_string.h"

namespace thb {

inline constexpr size_t kRecordTextCapacity = 254;

struct Record {
  static constexpr size_t kSubjectOffset = 0;
  static constexpr size_t kTextOffset = 1;
  static constexpr size_t kSize = kTextOffset + 1 + kRecordTextCapacity;

  uint8_t subject = 0;  // subject index 0..17
  PascalString<kRecordTextCapacity> text;

  // The characters of a field: `length` characters from `position` (1-based), cut at the
  // text's used length; empty where the field lies behind it.
  // Inline: the walks over every record of a subject ask for it once per field.
  std::string_view FieldText(size_t position, size_t length) const {
    const std::string_view used = text.view();
    if (position < 1 || position > used.size()) return {};
    return used.substr(position - 1, length);
  }

  void EncodeTo(uint8_t* out) const;
  static Record DecodeFrom(const uint8_t* in);

  friend bool operator==(const Record&, const Record&) = default;
};

static_assert(Record::kSize == 256);
// Held as stored: a slot of the file is a record's bytes, subject index first.
static_assert(sizeof(Record) == Record::kSize && offsetof(Record, text) == Record::kTextOffset);

}  // namespace thb

// ByteField: one byte member of a table record and its offset in the stored bytes. A record
// whose members are single bytes lists them once, and the same list both encodes and decodes it,
// so the two directions cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace thb {

template <typename Record>
struct ByteField {
  size_t offset;
  uint8_t Record::*member;
};

template <typename Record>
void EncodeByteFields(const Record& record, std::span<const ByteField<Record>> fields,
                      uint8_t* out) {
  for (const ByteField<Record>& field : fields) out[field.offset] = record.*field.member;
}

template <typename Record>
void DecodeByteFields(Record& record, std::span<const ByteField<Record>> fields,
                      const uint8_t* in) {
  for (const ByteField<Record>& field : fields) record.*field.member = in[field.offset];
}

}  // namespace thb

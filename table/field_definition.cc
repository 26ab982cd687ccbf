/*
 * Turns a field definition into its stored bytes and back through one list that ties each
 * single-byte member to its offset. The title has its own encoding and is handled separately.
 */
#include "table/field_definition.h"

#include "table/byte_fields.h"

namespace thb {
namespace {

using F = FieldDefinition;
// Bytes 0 to 9; the title follows them.
constexpr ByteField<F> kFieldBytes[] = {
    {F::kTypeOffset, &F::type},
    {F::kScreenRowOffset, &F::screen_row},
    {F::kScreenColumnOffset, &F::screen_column},
    {F::kLengthOffset, &F::length},
    {F::kSecondOffset, &F::second},
    {F::kSequenceOffset, &F::sequence},
    {F::kPositionOffset, &F::position},
    {F::kPrintFlagOffset, &F::print_flag},
    {F::kPrintLineOffset, &F::print_line},
    {F::kPrintColumnOffset, &F::print_column},
};

}  // namespace

// The caller provides 31 bytes: ten single bytes, then 21 for the title.
void FieldDefinition::EncodeTo(uint8_t* out) const {
  EncodeByteFields<F>(*this, kFieldBytes, out);
  title.EncodeTo(out + kTitleOffset);
}

FieldDefinition FieldDefinition::DecodeFrom(const uint8_t* in) {
  FieldDefinition field;
  // A member missing from the list would keep its default here.
  DecodeByteFields<F>(field, kFieldBytes, in);
  field.title.DecodeFrom(in + kTitleOffset);
  return field;
}

}  // namespace thb

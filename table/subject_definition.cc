/*
 * Converts a subject slot to and from its 600 bytes, with the fields lying 31 bytes apart from
 * byte 42.
 */
#include "table/subject_definition.h"

namespace thb {

void SubjectDefinition::EncodeTo(uint8_t* out) const {
  title.EncodeTo(out + kTitleOffset);
  out[kFreeFlagOffset] = free_flag;
  for (size_t j = 0; j < fields.size(); ++j) {
    fields[j].EncodeTo(out + kFieldsOffset + j * FieldDefinition::kSize);
  }
}

SubjectDefinition SubjectDefinition::DecodeFrom(const uint8_t* in) {
  SubjectDefinition subject;
  subject.title.DecodeFrom(in + kTitleOffset);
  // Kept as read, even when neither 0 nor 1, so that FindNumbersOutOfRange can report it.
  subject.free_flag = in[kFreeFlagOffset];
  for (size_t j = 0; j < subject.fields.size(); ++j) {
    subject.fields[j] =
        FieldDefinition::DecodeFrom(in + kFieldsOffset + j * FieldDefinition::kSize);
  }
  return subject;
}

}  // namespace thb

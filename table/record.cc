/*
 * Converts a record to and from its 256 bytes and cuts single fields out of its text.
 */
#include "table/record.h"

namespace thb {

std::string_view Record::FieldText(size_t position, size_t length) const {
  std::string_view used = text.view();
  // Position 0 would wrap round in position - 1.
  if (position < 1 || position > used.size()) return {};
  return used.substr(position - 1, length);
}

void Record::EncodeTo(uint8_t* out) const {
  out[kSubjectOffset] = subject;
  text.EncodeTo(out + kTextOffset);
}

Record Record::DecodeFrom(const uint8_t* in) {
  Record record;
  record.subject = in[kSubjectOffset];
  record.text.DecodeFrom(in + kTextOffset);
  return record;
}

}  // namespace thb

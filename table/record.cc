#include "table/record.h"

namespace thb {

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

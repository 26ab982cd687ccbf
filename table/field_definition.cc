#include "table/field_definition.h"

namespace thb {

void FieldDefinition::EncodeTo(uint8_t* out) const {
  out[kTypeOffset] = type;
  out[kScreenRowOffset] = screen_row;
  out[kScreenColumnOffset] = screen_column;
  out[kLengthOffset] = length;
  out[kSecondOffset] = second;
  out[kSequenceOffset] = sequence;
  out[kPositionOffset] = position;
  out[kPrintFlagOffset] = print_flag;
  out[kPrintLineOffset] = print_line;
  out[kPrintColumnOffset] = print_column;
  title.EncodeTo(out + kTitleOffset);
}

FieldDefinition FieldDefinition::DecodeFrom(const uint8_t* in) {
  FieldDefinition field;
  field.type = in[kTypeOffset];
  field.screen_row = in[kScreenRowOffset];
  field.screen_column = in[kScreenColumnOffset];
  field.length = in[kLengthOffset];
  field.second = in[kSecondOffset];
  field.sequence = in[kSequenceOffset];
  field.position = in[kPositionOffset];
  field.print_flag = in[kPrintFlagOffset];
  field.print_line = in[kPrintLineOffset];
  field.print_column = in[kPrintColumnOffset];
  field.title.DecodeFrom(in + kTitleOffset);
  return field;
}

}  // namespace thb

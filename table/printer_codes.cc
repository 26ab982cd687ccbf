/*
 * Builds the default printer settings and converts settings to and from their 47-byte form. Both
 * directions walk the array that codes() returns, so its order is the file layout, and changing it
 * would make existing files decode into the wrong members.
 */
#include "table/printer_codes.h"

#include <string_view>

namespace thb {

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kBuiltInLinesPerPage = 55;
constexpr uint8_t kBuiltInCharsPerLine = 80;

// Built from a byte range, so the zero that ends underline_cancel counts as a third character; a
// plain C string would stop before it.
PrinterCodes::Code CodeOf(std::initializer_list<uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  return PrinterCodes::Code(text);
}

}  // namespace

PrinterCodes PrinterCodes::BuiltIn() {
  PrinterCodes codes;
  codes.lines_per_page = kBuiltInLinesPerPage;
  codes.chars_per_line = kBuiltInCharsPerLine;
  codes.reset = CodeOf({kEsc, '@'});
  codes.form_feed = CodeOf({12});
  codes.enlarged_set = CodeOf({14});
  codes.enlarged_cancel = CodeOf({20});
  codes.condensed_set = CodeOf({15});
  codes.condensed_cancel = CodeOf({18});
  codes.underline_set = CodeOf({kEsc, '-', 1});
  codes.underline_cancel = CodeOf({kEsc, '-', 0});
  codes.general_setup = Code("0000");
  return codes;
}

void PrinterCodes::EncodeTo(uint8_t* out) const {
  out[kLinesPerPageOffset] = lines_per_page;
  out[kCharsPerLineOffset] = chars_per_line;
  auto all = codes();
  // Code i starts at byte 2 + 5 * i, so general_setup, the last, takes bytes 42 to 46.
  for (size_t i = 0; i < all.size(); ++i) all[i]->EncodeTo(out + kCodesOffset + i * kCodeSize);
}

PrinterCodes PrinterCodes::DecodeFrom(const uint8_t* in) {
  PrinterCodes codes;
  codes.lines_per_page = in[kLinesPerPageOffset];
  codes.chars_per_line = in[kCharsPerLineOffset];
  auto all = codes.codes();
  for (size_t i = 0; i < all.size(); ++i) all[i]->DecodeFrom(in + kCodesOffset + i * kCodeSize);
  return codes;
}

}  // namespace thb

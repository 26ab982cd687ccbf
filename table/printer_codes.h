// PrinterCodes: page size and the control strings sent to the printer (47 bytes). The programs
// start from the built-in values (an Epson printer) until a table file says otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "table/pascal_string.h"

namespace thb {

struct PrinterCodes {
  static constexpr size_t kCodeCapacity = 4;
  using Code = PascalString<kCodeCapacity>;
  static constexpr size_t kCodeSize = Code::kSize;
  static constexpr int kCodeCount = 9;

  static constexpr size_t kLinesPerPageOffset = 0;
  static constexpr size_t kCharsPerLineOffset = 1;
  static constexpr size_t kCodesOffset = 2;  // reset, form feed, ..., general setup
  static constexpr size_t kSize = kCodesOffset + kCodeCount * kCodeSize;

  uint8_t lines_per_page = 0;
  uint8_t chars_per_line = 0;
  Code reset;
  Code form_feed;
  Code enlarged_set;
  Code enlarged_cancel;
  Code condensed_set;
  Code condensed_cancel;
  Code underline_set;
  Code underline_cancel;
  Code general_setup;

  // The control strings in file order.
  std::array<Code*, kCodeCount> codes() {
    return {&reset,           &form_feed,        &enlarged_set,
            &enlarged_cancel, &condensed_set,    &condensed_cancel,
            &underline_set,   &underline_cancel, &general_setup};
  }
  std::array<const Code*, kCodeCount> codes() const {
    return {&reset,           &form_feed,        &enlarged_set,
            &enlarged_cancel, &condensed_set,    &condensed_cancel,
            &underline_set,   &underline_cancel, &general_setup};
  }

  // 55 lines, 80 characters, ESC "@", 12, 14, 20, 15, 18, ESC "-" 1, ESC "-" 0, "0000".
  static PrinterCodes BuiltIn();

  void EncodeTo(uint8_t* out) const;
  static PrinterCodes DecodeFrom(const uint8_t* in);

  friend bool operator==(const PrinterCodes&, const PrinterCodes&) = default;
};

static_assert(PrinterCodes::kSize == 47);

}  // namespace thb

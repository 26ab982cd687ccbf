// The printable notation in which the printer form shows and takes the printer control codes:
// "[" stands for Esc, a control character is written as its decimal code in three digits, and
// the printable characters stand for themselves. Pure conversions, no screen.
#pragma once

#include <string>
#include <string_view>

#include "table/printer_codes.h"

namespace thb {

// The printer form shows five characters of a display text and takes up to twelve, the notation
// of four control codes, scrolling the rest into view.
inline constexpr size_t kPrinterDisplayWidth = 5;
inline constexpr size_t kPrinterDisplayLength = 3 * PrinterCodes::kCodeCapacity;

// Esc becomes "[", 32..127 stay, 128..255 are dropped, the other control characters become
// three digits. The text is not cut: a code string of two control codes needs six characters,
// and a text cut to five would store different codes when the form is left.
std::string CodeToDisplay(const PrinterCodes::Code& code);

// Scanning from the left: three digits give one byte (their number modulo 256), a digit not
// followed by two more stays a digit, "[" gives Esc, other characters 32..127 stay, the rest are
// dropped; the result is cut to four bytes.
PrinterCodes::Code DisplayToCode(std::string_view text);

}  // namespace thb

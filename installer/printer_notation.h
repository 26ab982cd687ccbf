// The printable notation in which the printer form shows and takes the printer control codes:
// "[" stands for Esc, a control character is written as its decimal code in three digits, and
// the printable characters stand for themselves. Pure conversions, no screen.
#pragma once

#include <string>
#include <string_view>

#include "table/printer_codes.h"

namespace thb {

// The display text of a code string shows at most this many characters.
inline constexpr size_t kPrinterDisplayWidth = 5;

// Esc becomes "[", 32..127 stay, 128..255 are dropped, the other control characters become
// three digits; the result is cut to five characters.
std::string CodeToDisplay(const PrinterCodes::Code& code);

// Scanning from the left: three digits give one byte (their number modulo 256), a digit not
// followed by two more stays a digit, "[" gives Esc, other characters 32..127 stay, the rest are
// dropped; the result is cut to four bytes.
PrinterCodes::Code DisplayToCode(std::string_view text);

}  // namespace thb

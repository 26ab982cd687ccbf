#include "installer/printer_notation.h"

#include "platform/cp437.h"

namespace thb {
namespace {

constexpr unsigned char kEsc = 27;
constexpr char kEscNotation = '[';
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kLastKept = 127;
constexpr size_t kCodeDigits = 3;

// Three digits from `at`: the byte they stand for.
bool ThreeDigitsAt(std::string_view text, size_t at) {
  if (at + kCodeDigits > text.size()) return false;
  for (size_t i = 0; i < kCodeDigits; ++i) {
    if (!IsDigit(text[at + i])) return false;
  }
  return true;
}

}  // namespace

std::string CodeToDisplay(const PrinterCodes::Code& code) {
  std::string text;
  for (unsigned char c : code.view()) {
    if (c == kEsc) {
      text += kEscNotation;
    } else if (c >= kFirstPrintable && c <= kLastKept) {
      text += static_cast<char>(c);
    } else if (c < kFirstPrintable) {
      // Leading zeros are kept so that the text reads back as one byte: 15 becomes "015".
      text += static_cast<char>('0' + c / 100);
      text += static_cast<char>('0' + c / 10 % 10);
      text += static_cast<char>('0' + c % 10);
    }
    // 128..255 have no notation and are dropped.
  }
  return text;
}

PrinterCodes::Code DisplayToCode(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Tested before single characters, so "0271" gives byte 27 and then the character "1".
    if (ThreeDigitsAt(text, i)) {
      const int number = (text[i] - '0') * 100 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
      // Three digits reach 999; "300" gives 300 % 256 = 44.
      bytes += static_cast<char>(number % 256);
      i += kCodeDigits;
      continue;
    }
    if (c == kEscNotation) {
      bytes += static_cast<char>(kEsc);
    } else if (c >= kFirstPrintable && c <= kLastKept) {
      bytes += static_cast<char>(c);
    }
    ++i;
  }
  return PrinterCodes::Code(bytes);  // cut to the code's four bytes
}

}  // namespace thb

#include "main/fields/pictures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace thb {

PictureDisplay ShowPictureValue(std::string_view picture, std::string_view text) {
  PictureDisplay shown{std::string(picture.size(), ' '), 0};
  size_t next = 0;  // the text character the next "#" takes
  for (size_t cell = 0; cell < picture.size(); ++cell) {
    shown.end_cell = static_cast<int>(cell);
    if (picture[cell] != kPictureCell) {
      shown.cells[cell] = picture[cell];
      continue;
    }
    if (next >= text.size()) break;  // the rest of the picture stays blank
    shown.cells[cell] = text[next++];
  }
  return shown;
}

bool ReadSigned64(std::string_view text, int64_t* value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  // The magnitude is gathered unsigned, so that the most negative value (one more than the
  // largest positive one) reads as well.
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = uint64_t{std::numeric_limits<int64_t>::max()} + 1;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (kLimit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative && magnitude == kLimit) return false;
  *value =
      negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

std::string FormatHundredths(int64_t hundredths, int width) {
  const bool negative = hundredths < 0;
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(hundredths)
                                      : static_cast<uint64_t>(hundredths);
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() < 2) cents.insert(0, 1, '0');
  return RightAligned((negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents, width);
}

std::string RightAligned(std::string_view text, int width) {
  std::string aligned(text);
  if (width > 0 && aligned.size() < static_cast<size_t>(width)) {
    aligned.insert(0, static_cast<size_t>(width) - aligned.size(), ' ');
  }
  return aligned;
}

PictureDisplay ShowNumericValue(std::string_view picture, std::string_view text, int width) {
  std::string digits;
  for (char c : text) {
    if (c != ' ' && c != '.') digits += c;
  }
  int64_t hundredths = 0;
  if (!ReadSigned64(digits, &hundredths)) hundredths = 0;
  const std::string value = FormatHundredths(hundredths, width);

  PictureDisplay shown{std::string(picture.size(), ' '), 0};
  // `left` counts the characters of the value not yet laid: the next one is value[left - 1].
  size_t left = value.size();
  for (size_t cell = picture.size(); cell-- > 0;) {
    shown.end_cell = static_cast<int>(cell);
    if (picture[cell] == kPictureCell) {
      if (left == 0) break;  // the cells left of here stay blank
      if (value[left - 1] == '.') --left;
      if (left == 0) break;
      shown.cells[cell] = value[--left];
    } else if (left > 0 && value[left - 1] == '-') {
      // The sign takes the separator's cell, so that no blank stands between it and the
      // digits when they end at a group boundary (-123.45, not "- 123.45").
      shown.cells[cell] = value[--left];
    } else if (left > 0 && value[left - 1] != ' ') {
      shown.cells[cell] = picture[cell];
    }
  }
  return shown;
}

int FirstPictureCell(std::string_view picture) {
  const size_t at = picture.find(kPictureCell);
  return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

}  // namespace thb

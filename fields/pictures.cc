#include "fields/pictures.h"

#include <algorithm>
#include <charconv>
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

namespace {

// Room for the two-decimal form of any 64-bit count: a sign, 17 digits, the point and two more.
constexpr size_t kHundredthsRoom = 24;

// The count with two decimals and no padding, into `out`; returns its length. The screen draws
// many of these for every record shown or searched, so it is built without any allocation.
size_t WriteHundredths(int64_t hundredths, char (&out)[kHundredthsRoom]) {
  const bool negative = hundredths < 0;
  const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(hundredths)
                                      : static_cast<uint64_t>(hundredths);
  char* at = out;
  if (negative) *at++ = '-';
  at = std::to_chars(at, out + kHundredthsRoom, magnitude / 100).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + magnitude % 100 / 10);
  *at++ = static_cast<char>('0' + magnitude % 10);
  return static_cast<size_t>(at - out);
}

bool IsDigitsOnly(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value the picture has too few cells for is never shown as some of its digits: a run of one
// mark that no value makes, over the whole picture.
PictureDisplay TooLargeToShow(std::string_view picture) {
  return {std::string(picture.size(), kTooLargeMark), 0, false};
}

// A value too long for the picture with its grouping commas: without them where the picture's
// cells hold that (1000000.00 in "###,###.##"), its point kept only where the picture has one;
// else the mark.
PictureDisplay WithoutGrouping(std::string_view picture, std::string_view formatted) {
  std::string plain(formatted);
  if (picture.find('.') == std::string_view::npos) std::erase(plain, '.');
  if (plain.size() > picture.size()) return TooLargeToShow(picture);
  const size_t end_cell = picture.size() - plain.size();
  return {std::string(end_cell, ' ') + plain, static_cast<int>(end_cell), false};
}

}  // namespace

std::string RightAligned(std::string_view text, int width) {
  std::string aligned(text);
  if (width > 0 && aligned.size() < static_cast<size_t>(width)) {
    aligned.insert(0, static_cast<size_t>(width) - aligned.size(), ' ');
  }
  return aligned;
}

PictureDisplay ShowNumericValue(std::string_view picture, std::string_view text, int width) {
  // The digits without blanks and points; more than a 64-bit count holds reads as 0 anyway.
  char digits[kHundredthsRoom];
  size_t count = 0;
  bool too_long = false;
  for (char c : text) {
    if (c == ' ' || c == '.') continue;
    if (count == sizeof digits) {
      too_long = true;
      break;
    }
    digits[count++] = c;
  }
  int64_t hundredths = 0;
  bool read = false;
  if (too_long) {
    // Leading zeros can make a long text of a small value: read it whole.
    std::string all;
    for (char c : text) {
      if (c != ' ' && c != '.') all += c;
    }
    read = ReadSigned64(all, &hundredths);
    if (!read && IsDigitsOnly(all)) return TooLargeToShow(picture);
  } else {
    read = ReadSigned64(std::string_view(digits, count), &hundredths);
    if (!read && IsDigitsOnly(std::string_view(digits, count))) return TooLargeToShow(picture);
  }
  if (!read) hundredths = 0;
  char formatted[kHundredthsRoom];
  const size_t length = WriteHundredths(hundredths, formatted);
  // The value right-aligned in `width`: the blanks in front of it count as its characters.
  const size_t padded = std::max(length, static_cast<size_t>(std::max(width, 0)));
  const size_t blanks = padded - length;
  auto value = [&](size_t i) { return i < blanks ? ' ' : formatted[i - blanks]; };

  PictureDisplay shown{std::string(picture.size(), ' '), 0};
  // `left` counts the characters of the value not yet laid: the next one is value(left - 1).
  size_t left = padded;
  for (size_t cell = picture.size(); cell-- > 0;) {
    shown.end_cell = static_cast<int>(cell);
    if (picture[cell] == kPictureCell) {
      if (left == 0) break;  // the cells left of here stay blank
      if (value(left - 1) == '.') --left;
      if (left == 0) break;
      shown.cells[cell] = value(--left);
    } else if (left > 0 && value(left - 1) == '-') {
      // The sign takes the separator's cell, so that no blank stands between it and the
      // digits when they end at a group boundary (-123.45, not "- 123.45").
      shown.cells[cell] = value(--left);
    } else if (left > 0 && value(left - 1) != ' ') {
      shown.cells[cell] = picture[cell];
    }
  }
  for (size_t i = 0; i < left; ++i) {
    // A digit other than a leading zero, or the sign, is left over: the picture cannot hold the
    // value with its commas. (The two-decimal form's leading zero of 0.52 in a two-cell entry
    // is no digit of the value.)
    const char c = value(i);
    if ((c >= '1' && c <= '9') || c == '-') {
      return WithoutGrouping(picture, std::string_view(formatted, length));
    }
  }
  return shown;
}

std::string GroupedInFull(std::string_view text, bool cents) {
  std::string digits;
  for (char c : text) {
    if (c != ' ' && c != '.') digits += c;
  }
  std::string sign;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    if (digits.front() == '-') sign = "-";
    digits.erase(0, 1);
  }
  if (!IsDigitsOnly(digits)) return std::string(text);
  const size_t kept = cents ? 2 : 0;
  if (digits.size() < kept + 1) digits.insert(0, kept + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - kept);
  const size_t first = whole.find_first_not_of('0');
  whole.erase(0, first == std::string::npos ? whole.size() - 1 : first);
  for (size_t at = whole.size(); at > 3;) {
    at -= 3;
    whole.insert(at, 1, ',');
  }
  std::string grouped = sign + whole;
  if (cents) grouped += "." + digits.substr(digits.size() - kept);
  return grouped;
}

int FirstPictureCell(std::string_view picture) {
  const size_t at = picture.find(kPictureCell);
  return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

}  // namespace thb

#include "tools/file_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace thb {
namespace {

// Every code's glyph back to the code, sorted by character for binary search. Codes 1..255;
// code 0 shares the blank with code 32 and comes back as the blank.
class GlyphCodes {
 public:
  GlyphCodes() {
    size_t n = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end. The 255 rounds fill the array exactly.
    for (int code = 1; code <= 0xFF; ++code) {
      const std::string_view glyph = Cp437ToUtf8(static_cast<uint8_t>(code));
      entries_[n++] = {DecodeUtf8(glyph).character, static_cast<uint8_t>(code)};
    }
    std::sort(entries_.begin(), entries_.end());
  }
  std::optional<uint8_t> Find(char32_t character) const {
    // Pairs sort by character, then by code. Code 0 is lower than any stored one, so the search
    // lands on the first entry of the character, if it has one.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{character, uint8_t{0}});
    if (it == entries_.end() || it->first != character) return std::nullopt;
    return it->second;
  }

 private:
  std::array<std::pair<char32_t, uint8_t>, 255> entries_{};
};

// The order of the steps decides: plain ASCII is its own code, then an exact glyph, and only then
// a look-alike, so a character with its own code is never replaced by a similar one.
std::optional<uint8_t> CodeOf(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<uint8_t>(character);
  static const GlyphCodes kGlyphCodes;  // immutable once built
  if (auto code = kGlyphCodes.Find(character)) return code;
  return UnicodeToCp437(character);  // the look-alikes a user may have typed (β for ß)
}

}  // namespace

std::optional<size_t> FindInvalidUtf8(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const Utf8Character decoded = DecodeUtf8(text.substr(at));
    if (decoded.size == 0) return at;
    at += decoded.size;
  }
  return std::nullopt;
}

TextPlace PlaceOf(std::string_view text, size_t offset) {
  TextPlace place;
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((b & 0xC0) != 0x80) {
      ++place.column;  // continuation bytes belong to the character before them
    }
  }
  return place;
}

std::string_view TrimRightBlanks(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view TrimBlanks(std::string_view text) {
  text = TrimRightBlanks(text);
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Only A to Z are changed, whatever the locale, so bytes of other characters must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  // Without the size test the subtraction would wrap around and substr would throw.
  return text.size() >= end.size() && SameIgnoringCase(text.substr(text.size() - end.size()), end);
}

std::string DescribeCharacter(char32_t character) {
  if (character == '\n' || character == '\r') return "a line break";
  if (character == '\t') return "a tab";
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
    return std::string("the control character ") + code;
  }
  std::string utf8;
  if (character < 0x80) {
    utf8 += static_cast<char>(character);
  } else if (character < 0x800) {
    utf8 += static_cast<char>(0xC0 | (character >> 6));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (character >> 12));
    utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (character >> 18));
    utf8 += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  }
  return "\"" + utf8 + "\" (" + code + ")";
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8, std::string* reason) {
  std::string cp437;
  cp437.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    const Utf8Character decoded = DecodeUtf8(utf8.substr(at));
    if (decoded.size == 0) {
      *reason = "is not UTF-8 text";
      return std::nullopt;
    }
    at += decoded.size;
    const char32_t c = decoded.character;
    if (c < 0x20 || c == 0x7F) {
      *reason = "holds " + DescribeCharacter(c) + ", which a field cannot store";
      return std::nullopt;
    }
    const std::optional<uint8_t> code = CodeOf(c);
    if (!code) {
      *reason = "holds " + DescribeCharacter(c) + ", which code page 437 lacks";
      return std::nullopt;
    }
    cp437 += static_cast<char>(*code);
  }
  return cp437;
}

}  // namespace thb

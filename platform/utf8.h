// UTF-8 read one character at a time, strictly: what the user's files, file names and terminal
// hand the programs is checked by the same rules everywhere. Pure.
#pragma once

#include <cstddef>
#include <string_view>

namespace thb {

struct Utf8Character {
  char32_t character = 0;
  size_t size = 0;  // bytes it takes; 0: no well-formed character starts here
};

// The character at the front of `text` (not empty), by the rules of RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF, no sequence cut short.
Utf8Character DecodeUtf8(std::string_view text);

}  // namespace thb

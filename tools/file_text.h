// Texts between the table file and files for other programs: the table keeps code page 437,
// exported files are UTF-8. Every code page 437 character goes out as its glyph (platform/
// cp437.h) and every glyph comes back as its code, the PC's pictures ☺ … ▼ and ⌂ included: a
// file is not a keyboard, so the picture of code 1 stands for code 1 here. Code 0 goes out as
// a blank, as the screen shows it, and so comes back as a blank.
// Pure; never touches a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace thb {

// A UTF-8 byte order mark, as some spreadsheets put before a file's first line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The offset of the first byte that does not belong to well-formed UTF-8 (an overlong form, a
// surrogate, a code above U+10FFFF, a cut-off sequence), or nothing when the text is UTF-8.
std::optional<size_t> FindInvalidUtf8(std::string_view text);

// The 1-based line and column (in characters) of a byte offset, for messages.
struct TextPlace {
  size_t line = 1;
  size_t column = 1;
};
TextPlace PlaceOf(std::string_view text, size_t offset);

// A UTF-8 text as code page 437. On failure nothing comes back and *reason says which
// character stood in the way: a control character (a line break or a tab is named as such),
// or one that code page 437 lacks. The text must be well-formed UTF-8.
std::optional<std::string> Utf8ToCp437(std::string_view utf8, std::string* reason);

// The text without the blanks at its ends, or at its right end only.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimRightBlanks(std::string_view text);

// Equal but for the letter case of A..Z; or ending so.
bool SameIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view end);

// One character as a message shows it: printable ones in double quotes, others as U+XXXX.
std::string DescribeCharacter(char32_t character);

}  // namespace thb

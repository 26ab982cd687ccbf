// Code page 437: the PC's character set, as glyphs a terminal can show and back again.
// Every one of the 256 codes has a printable glyph, so no byte of a table file or of program
// text can ever reach the terminal as a control character: 0x00 shows as a blank, 0x01..0x1F
// and 0x7F as the PC's pictures (☺ ☻ ♥ … ⌂), 0xFF as a no-break space. Where the terminal
// has no UTF-8, each code has an ASCII stand-in instead (box lines as + - |, blocks as #).
// Pure tables; never touches the terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace thb {

// One of the ten digits "0".."9", the same in every code page the system meets and whatever
// the locale: typed amounts, formulas, dates and printer codes all read digits by it.
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The UTF-8 glyph of one code (one to three bytes, never a control character).
std::string_view Cp437ToUtf8(uint8_t code);
// A whole CP437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

// A printable ASCII character (0x20..0x7E) that stands in for the code.
char Cp437ToAscii(uint8_t code);

// The ISO-8859-1 (Latin-1) byte of the code's glyph, for a terminal in that character set: the
// letters and signs both sets share (ü é ½ £ ° ±), 0xA1..0xFF; nothing for the others (ASCII,
// lines, blocks, Greek), which take the line-drawing set or their ASCII stand-ins there.
std::optional<uint8_t> Cp437ToLatin1(uint8_t code);

// The VT100 line-drawing character that draws the code's glyph ("l" for the corner of a frame,
// "q" for its line, "a" for a shade), where that set has one; 0 otherwise. Double lines are
// drawn single: the set has no others.
char Cp437ToLineDrawing(uint8_t code);

// The code of a typed character: ASCII 0x20..0x7E as itself, any other character by its glyph
// in the table above (with a few look-alikes, such as Greek beta for 0xE1). Characters of the
// control-picture range (☺ … ▼, ⌂) are not typed codes: on the PC those codes are Ctrl keys,
// so typing ☺ must not act as Ctrl-A. Nothing when the character has no code.
std::optional<uint8_t> UnicodeToCp437(char32_t character);

// A UTF-8 text (a file's name) as code page 437 for the screen: each character by its code,
// one the code page lacks, and any byte that is no UTF-8, as `stand_in`. Only for showing: it
// does not read back.
std::string Utf8ToCp437Shown(std::string_view utf8, char stand_in);

}  // namespace thb

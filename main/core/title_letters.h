// The large letters "THB" of the title screen: three cells of 10 columns by 10 rows drawn from
// code page 437 box characters, 4 blank columns apart, from column 21 of the title-screen
// window. Pure data; the title screen draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace thb {

inline constexpr int kTitleLetterWidth = 10;
inline constexpr int kTitleLetterHeight = 10;
inline constexpr int kTitleLetterGap = 4;
inline constexpr int kTitleLettersColumn = 21;

// The letters are drawn in a readable key, each key character standing for one box character.
// The code page 437 characters of the key: ╓ ╖ ╜ ─ ║ ╟ ╢ ╨ ╥ ■.
struct TitleGlyphKey {
  char key;
  uint8_t cp437;
};
inline constexpr std::array<TitleGlyphKey, 11> kTitleGlyphKeys = {{
    {' ', 32},
    {'r', 214},  // ╓ down double, right single
    {'7', 183},  // ╖ down double, left single
    {'j', 189},  // ╜ up double, left single
    {'-', 196},  // ─
    {'|', 186},  // ║
    {'>', 199},  // ╟ double vertical, right single
    {'<', 182},  // ╢ double vertical, left single
    {'u', 208},  // ╨ up double, single horizontal
    {'n', 210},  // ╥ down double, single horizontal
    {'#', 254},  // ■
}};

using TitleLetter = std::array<std::string_view, kTitleLetterHeight>;

// clang-format off
inline constexpr std::array<TitleLetter, 3> kTitleLetters = {{
    {"r---nn---7",
     "#   ||   #",
     "    ||    ",
     "    ||    ",
     "    ||    ",
     "    ||    ",
     "    ||    ",
     "    ||    ",
     "    ||    ",
     "   -uu-   "},
    {"n        n",
     "|        |",
     "|        |",
     "|        |",
     ">--------<",
     "|        |",
     "|        |",
     "|        |",
     "|        |",
     "u        u"},
    {"r-------7 ",
     "|       | ",
     "|       | ",
     "|       | ",
     ">-------u7",
     "|        |",
     "|        |",
     "|        |",
     "|        |",
     "u--------j"},
}};
// clang-format on

// The code page 437 character a key character stands for (a blank for anything not in the key).
constexpr uint8_t TitleGlyph(char key) {
  for (const TitleGlyphKey& k : kTitleGlyphKeys)
    if (k.key == key) return k.cp437;
  return ' ';
}

namespace title_detail {
constexpr bool EveryRowIsOneCellWideAndKnown() {
  for (const TitleLetter& letter : kTitleLetters)
    for (std::string_view row : letter) {
      if (row.size() != kTitleLetterWidth) return false;
      for (char c : row)
        if (c != ' ' && TitleGlyph(c) == ' ') return false;
    }
  return true;
}
}  // namespace title_detail
static_assert(title_detail::EveryRowIsOneCellWideAndKnown());

}  // namespace thb

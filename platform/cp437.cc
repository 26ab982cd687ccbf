#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/utf8.h"

namespace thb {
namespace {

// Index = code. 0x00 is a blank and 0xFF a no-break space, as the PC shows them.
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",       // 0x00
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",       // 0x10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",       // 0x20
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",       // 0x30
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",       // 0x40
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",       // 0x50
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",       // 0x60
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",       // 0x70
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",       // 0x80
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",       // 0x90
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",       // 0xA0
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",       // 0xB0
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",       // 0xC0
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",       // 0xD0
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",       // 0xE0
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", "\u00A0",  // 0xF0
};

// ASCII stand-ins: the pictures by a near shape, accented letters by their base letter,
// single and double box lines by + - | and = , shades and blocks by # and the like.
constexpr std::string_view kAscii =
    " @@vdcs*#oOmfdd*"  // 0x00
    "><|!PS_|^v><L-^v"  // 0x10
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--%%!<>"   // 0xA0
    "###|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#####"   // 0xD0
    "aBGpSsutFTOd8fen"   // 0xE0
    "=+><()/~o..Vn2# ";  // 0xF0
static_assert(kAscii.size() == 256, "one ASCII stand-in per code");

// Look-alikes a user may type for a code whose glyph is another character.
constexpr std::pair<char32_t, uint8_t> kLookAlikes[] = {
    {U'β', 0xE1}, {U'μ', 0xE6}, {U'Π', 0xE3}, {U'∑', 0xE4},
    {U'ϕ', 0xED}, {U'Ø', 0xED}, {U'∈', 0xEE}, {U'∅', 0xED},
};

char32_t DecodeGlyph(std::string_view utf8) {
  const auto b0 = static_cast<uint8_t>(utf8[0]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xE0 ? 2 : 1;
  char32_t c = b0 & (extra == 2 ? 0x0F : 0x1F);
  for (int i = 1; i <= extra; ++i) c = (c << 6) | (static_cast<uint8_t>(utf8[i]) & 0x3F);
  return c;
}

// The reverse of kGlyphs for the typed range, sorted by character for binary search.
struct ReverseTable {
  std::array<std::pair<char32_t, uint8_t>, 128 + std::size(kLookAlikes)> entries{};
  ReverseTable() {
    size_t n = 0;
    for (int code = 0x80; code <= 0xFF; ++code) {
      entries[n++] = {DecodeGlyph(kGlyphs[code]), static_cast<uint8_t>(code)};
    }
    for (const auto& look_alike : kLookAlikes) entries[n++] = look_alike;
    // A look-alike never overrides a glyph of the table itself: sort keeps the first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

}  // namespace

std::string_view Cp437ToUtf8(uint8_t code) {
  return kGlyphs[code];
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) out += kGlyphs[static_cast<uint8_t>(c)];
  return out;
}

char Cp437ToAscii(uint8_t code) {
  return kAscii[code];
}

std::optional<uint8_t> Cp437ToLatin1(uint8_t code) {
  // The no-break space (U+00A0) is left to the stand-in, a plain blank.
  constexpr char32_t kFirstLatin1Sign = 0xA1, kLastLatin1 = 0xFF;
  if (code < 0x80) return std::nullopt;
  const char32_t glyph = DecodeGlyph(kGlyphs[code]);
  if (glyph < kFirstLatin1Sign || glyph > kLastLatin1) return std::nullopt;
  return static_cast<uint8_t>(glyph);
}

char Cp437ToLineDrawing(uint8_t code) {
  // The box-drawing block 0xB3..0xDA: each code's line, corner or tee in the VT100 letters
  // (q line across, x line down, l k m j corners, t u w v tees, n cross).
  static constexpr std::string_view kBoxes =
      "xuuuk"   // B3 │  B4 ┤  B5 ╡  B6 ╢  B7 ╖
      "kuxkj"   // B8 ╕  B9 ╣  BA ║  BB ╗  BC ╝
      "jjkmv"   // BD ╜  BE ╛  BF ┐  C0 └  C1 ┴
      "wtqnt"   // C2 ┬  C3 ├  C4 ─  C5 ┼  C6 ╞
      "tmlvw"   // C7 ╟  C8 ╚  C9 ╔  CA ╩  CB ╦
      "tqnvv"   // CC ╠  CD ═  CE ╬  CF ╧  D0 ╨
      "wwmml"   // D1 ╤  D2 ╥  D3 ╙  D4 ╘  D5 ╒
      "lnnjl";  // D6 ╓  D7 ╫  D8 ╪  D9 ┘  DA ┌
  static_assert(kBoxes.size() == 0xDA - 0xB3 + 1);
  if (code >= 0xB3 && code <= 0xDA) return kBoxes[code - 0xB3];
  switch (code) {
    case 0xB0:
    case 0xB1:
      return 'a';  // shades: the checkerboard
    case 0xB2:
    case 0xDB:
      return '0';  // dark shade and full block: the solid block
    case 0x04:
      return '`';  // diamond
    case 0xF8:
      return 'f';  // degree
    case 0xF1:
      return 'g';  // plus or minus
    case 0xF3:
      return 'y';  // less or equal
    case 0xF2:
      return 'z';  // greater or equal
    case 0xE3:
      return '{';  // pi
    case 0x9C:
      return '}';  // pound sign
    case 0xF9:
    case 0xFA:
      return '~';  // bullet
    default:
      return 0;
  }
}

std::optional<uint8_t> UnicodeToCp437(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<uint8_t>(character);
  static const ReverseTable kReverse;  // immutable after construction
  auto it = std::lower_bound(kReverse.entries.begin(), kReverse.entries.end(), character,
                             [](const auto& entry, char32_t c) { return entry.first < c; });
  if (it == kReverse.entries.end() || it->first != character) return std::nullopt;
  return it->second;
}

std::string Utf8ToCp437Shown(std::string_view utf8, char stand_in) {
  std::string shown;
  size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Character decoded = DecodeUtf8(utf8.substr(i));
    if (decoded.size == 0) {  // a byte that starts no character
      shown.push_back(stand_in);
      ++i;
      continue;
    }
    const std::optional<uint8_t> code = UnicodeToCp437(decoded.character);
    shown.push_back(code ? static_cast<char>(*code) : stand_in);
    i += decoded.size;
  }
  return shown;
}

}  // namespace thb

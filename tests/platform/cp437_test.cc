// Code page 437: a printable glyph for every code, and typed characters back to their codes.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace thb {
namespace {

TEST(Cp437, EveryCodeHasOnePrintableGlyphAndTypedCodesComeBack) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    std::string_view glyph = Cp437ToUtf8(static_cast<uint8_t>(code));
    ASSERT_FALSE(glyph.empty());
    for (char b : glyph) {
      ASSERT_FALSE(static_cast<uint8_t>(b) < 0x20 || b == 0x7F);
    }
    char ascii = Cp437ToAscii(static_cast<uint8_t>(code));
    ASSERT_TRUE(ascii >= 0x20 && ascii < 0x7F);
    // Decode the glyph back: codes from 0x20 (but 0x7F) are typed codes of their own glyph.
    char32_t c = 0;
    auto b0 = static_cast<uint8_t>(glyph[0]);
    int extra = b0 < 0x80 ? 0 : b0 >= 0xE0 ? 2 : 1;
    c = extra == 0 ? b0 : b0 & (extra == 2 ? 0x0F : 0x1F);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<uint8_t>(glyph[k]) & 0x3F);
    if (code >= 0x20 && code != 0x7F) {
      EXPECT_EQ(UnicodeToCp437(c), code);
    } else if (code != 0) {
      EXPECT_FALSE(UnicodeToCp437(c).has_value()) << "a picture must not type a Ctrl key";
    }
  }
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\xC9\xCD\xBB")), "╔═╗");
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

TEST(Cp437, Latin1BytesForTheLettersAndSignsBothSetsHave) {
  const struct {
    uint8_t code;
    std::optional<uint8_t> latin1;
  } cases[] = {
      {0x81, 0xFC},         {0x82, 0xE9},         {0x8E, 0xC4},  // ü é Ä
      {0xAB, 0xBD},         {0xAC, 0xBC},         {0x9C, 0xA3},  // ½ ¼ £
      {0xF8, 0xB0},         {0xF1, 0xB1},         {0xE1, 0xDF},  // ° ± ß
      {0xA8, 0xBF},         {0xAD, 0xA1},                        // ¿ ¡
      {'A', std::nullopt},  {0x01, std::nullopt},                // ASCII, ☺
      {0xC4, std::nullopt}, {0xDB, std::nullopt},                // ─ █
      {0xE3, std::nullopt}, {0x9F, std::nullopt},                // π ƒ
      {0xFF, std::nullopt},                                      // no-break space: a blank
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToLatin1(c.code), c.latin1) << "code " << int(c.code);
  }
  // Each Latin-1 byte given is that of the code's own glyph, and comes back typed as the code.
  for (int code = 0x80; code < 256; ++code) {
    if (auto byte = Cp437ToLatin1(static_cast<uint8_t>(code))) {
      EXPECT_EQ(UnicodeToCp437(*byte), code) << code;
    }
  }
}

// A file's name as the screen shows it: each character by its code, the rest as the stand-in,
// one for each byte that starts no character.
TEST(Cp437, Utf8NamesShownWithAStandInForWhatTheCodePageLacks) {
  const struct {
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"photo.png", "photo.png"},
      {"K\xC3\xBC"
       "che.jpg",
       "K\x81"
       "che.jpg"},                        // ü
      {"\xE2\x82\xAC 5.pdf", "? 5.pdf"},  // € is not in the code page
      {"a\xFF"
       "b",
       "a?b"},                    // no UTF-8 at all
      {"a\xC3", "a?"},            // cut short
      {"\xC0\xAF", "??"},         // an overlong "/"
      {"\xF0\x9F\x93\xB7", "?"},  // one character, one stand-in
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437Shown(c.utf8, '?'), c.shown) << c.utf8;
}

}  // namespace
}  // namespace thb

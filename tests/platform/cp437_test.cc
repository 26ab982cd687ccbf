// Code page 437: a printable glyph for every code, and typed characters back to their codes.
#include "platform/cp437.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace thb

// PC attributes as terminal styles: sixteen colours, eight with bold for bright, monochrome.
#include "platform/colours.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

TEST(Colours, AttributesToStyles) {
  struct Case {
    uint8_t attr;
    ColourMode mode;
    const char* sgr;
  };
  const Case kCases[] = {
      {0x07, ColourMode::kSixteen, "\x1b[0;37;40m"},    // light grey on black
      {0x1F, ColourMode::kSixteen, "\x1b[0;97;44m"},    // bright white on blue
      {0x4E, ColourMode::kSixteen, "\x1b[0;93;41m"},    // yellow on red
      {0x36, ColourMode::kSixteen, "\x1b[0;33;46m"},    // brown on cyan
      {0x9C, ColourMode::kSixteen, "\x1b[0;5;91;44m"},  // bit 7 blinks; bright red on blue
      {0x1F, ColourMode::kEight, "\x1b[0;1;37;44m"},    // bright as bold
      {0x62, ColourMode::kEight, "\x1b[0;32;43m"},     {0x07, ColourMode::kMonochrome, "\x1b[0m"},
      {0x0F, ColourMode::kMonochrome, "\x1b[0;1m"},    {0x70, ColourMode::kMonochrome, "\x1b[0;7m"},
      {0x78, ColourMode::kMonochrome, "\x1b[0;1;7m"},  {0x01, ColourMode::kMonochrome, "\x1b[0;4m"},
      {0x09, ColourMode::kMonochrome, "\x1b[0;1;4m"},  {0x87, ColourMode::kMonochrome, "\x1b[0;5m"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "attr " << int(c.attr) << " mode " << int(c.mode));
    std::string sgr;
    AppendSgr(sgr, StyleOf(c.attr, c.mode));
    EXPECT_EQ(sgr, c.sgr);
  }
  EXPECT_TRUE(StyleOf(0x00, ColourMode::kMonochrome).invisible);
  EXPECT_TRUE(StyleOf(0x08, ColourMode::kMonochrome).invisible);
}

}  // namespace
}  // namespace thb

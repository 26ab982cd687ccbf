/*
 * Checks that a screen's height is clamped to its limits and that a new screen is blank.
 */
#include "platform/pc_screen.h"

#include <gtest/gtest.h>

namespace thb {
namespace {

TEST(PcScreen, RowsAreKeptBetweenTwentyFiveAndFifty) {
  const struct { int asked, got; } cases[] = {{10, 25}, {25, 25}, {43, 43}, {50, 50}, {60, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(PcScreen(c.asked).rows(), c.got) << "asked " << c.asked;
  }
}

TEST(PcScreen, StartsBlankInLightGreyOnBlack) {
  PcScreen screen(25);
  EXPECT_EQ(screen.ch(25, 80), ' ');
  EXPECT_EQ(screen.attr(1, 1), 0x07);
  // Offset 3998 is the character byte of the last cell on a 25-row page.
  screen.page(0)[(24 * 80 + 79) * 2] = 'X';
  EXPECT_EQ(screen.ch(25, 80), 'X');
}

}  // namespace
}  // namespace thb

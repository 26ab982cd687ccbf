// The comparison behind the golden screens (tests/support/golden_screen.h): a screen that matches
// its file passes, a changed character or attribute fails naming the row and marking the cell,
// a missing file says how to write it, and THB_GOLDEN_UPDATE=1 writes the file instead.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/golden_screen.h"
#include "tests/support/temp_dir.h"

namespace thb {
namespace {

class ScreenFileComparison : public testing::Test {
 protected:
  void SetUp() override { ::unsetenv("THB_GOLDEN_UPDATE"); }
  void TearDown() override { ::unsetenv("THB_GOLDEN_UPDATE"); }

  // Three rows of four cells: "abcd", "efgh", "ijkl", attribute 0x07 but 0x1F at (row, col).
  static ScreenImage Image(char changed_char = 0, uint8_t changed_attr = 0x07) {
    return ScreenImage::FromCells(4, 3, [=](int row, int col) {
      char c = static_cast<char>('a' + (row - 1) * 4 + (col - 1));
      uint8_t attr = 0x07;
      if (row == 2 && col == 3) {
        if (changed_char != 0) c = changed_char;
        attr = changed_attr;
      }
      return ScreenImage::Cell{std::string(1, c), attr};
    });
  }
  std::string Write(const ScreenImage& image) {
    ::setenv("THB_GOLDEN_UPDATE", "1", 1);
    EXPECT_TRUE(MatchesGoldenFile(image, path_));
    ::unsetenv("THB_GOLDEN_UPDATE");
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir dir_{"golden"};
  const std::string path_ = dir_.File("screen.4x3.txt");
};

TEST_F(ScreenFileComparison, UpdateWritesTheScreenAndItThenMatches) {
  EXPECT_EQ(
      Write(Image()),
      "golden screen 4 x 3\n|abcd|\n|efgh|\n|ijkl|\nattributes\n07070707\n07070707\n07070707\n");
  EXPECT_TRUE(MatchesGoldenFile(Image(), path_));
}

TEST_F(ScreenFileComparison, AChangedCellFailsWithTheRowAndAMarkUnderIt) {
  Write(Image());
  const struct {
    ScreenImage image;
    const char* shown;
  } cases[] = {
      {Image('X'), "row 2:\n  expected |efgh|\n  actual   |efXh|\n              ^\n"},
      {Image(0, 0x1F),
       "row 2:\n  text     |efgh|\n  expected attributes 07070707\n"
       "  actual attributes   07071F07\n                          ^^\n"
       "  column 3: 07 expected, 1F shown\n"},
  };
  for (const auto& c : cases) {
    const testing::AssertionResult result = MatchesGoldenFile(c.image, path_);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.shown), std::string::npos) << result.message();
  }
}

TEST_F(ScreenFileComparison, AMissingOrMisshapenFileSaysHowToWriteIt) {
  const testing::AssertionResult missing = MatchesGoldenFile(Image(), path_);
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("scripts/update-goldens"), std::string::npos);
  std::ofstream(path_) << "golden screen 4 x 3\n|abcd|\n";
  const testing::AssertionResult cut = MatchesGoldenFile(Image(), path_);
  EXPECT_FALSE(cut);
  EXPECT_NE(std::string(cut.message()).find("is not a screen of 4 x 3"), std::string::npos)
      << cut.message();
}

}  // namespace
}  // namespace thb

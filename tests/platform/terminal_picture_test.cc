// A picture as the terminal is sent it: the form each terminal gets, and the bytes chafa makes
// for a small known picture, sixel above all, checked for the shape a sixel terminal reads.
#include "platform/terminal_picture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace thb {
namespace {

TEST(PictureForm, TheSettingWinsThenTheTerminalsKnownForPixels) {
  struct Case {
    const char* setting;
    const char* term;
    std::optional<PictureForm> form;
  };
  const Case cases[] = {
      {"", "tmux-256color", PictureForm::kSymbols},
      {"", "screen", PictureForm::kSymbols},
      {"", "xterm-256color", PictureForm::kSymbols},
      {"", "xterm-kitty", PictureForm::kKitty},
      {"", "foot", PictureForm::kSixel},
      {"", "mlterm", PictureForm::kSixel},
      {"sixel", "tmux-256color", PictureForm::kSixel},
      {"kitty", "xterm", PictureForm::kKitty},
      {"symbols", "foot", PictureForm::kSymbols},
      {"pixels", "foot", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureFormFor(c.setting, c.term), c.form) << c.setting << " " << c.term;
  }
}

// Twelve by twelve pixels, left half red, right half blue.
Picture KnownPicture() {
  Picture picture{12, 12, std::vector<uint8_t>(12 * 12 * 4)};
  for (size_t i = 0; i < 12 * 12; ++i) {
    const bool left = i % 12 < 6;
    picture.rgba[i * 4] = left ? 255 : 0;
    picture.rgba[i * 4 + 2] = left ? 0 : 255;
    picture.rgba[i * 4 + 3] = 255;
  }
  return picture;
}

class ChafaPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    chafa_ = ChafaLibrary::Load(ChafaLibrary::kName, &error);
    if (chafa_ == nullptr) GTEST_SKIP() << error;
  }
  std::unique_ptr<ChafaLibrary> chafa_;
};

TEST_F(ChafaPictures, SixelIsOneDeviceControlStringOfThePicturesSize) {
  // Two cells of 6 x 12 pixels side by side hold the picture at its own size.
  const RenderedPicture rendered =
      chafa_->Render(KnownPicture(), {.form = PictureForm::kSixel},
                     {.columns = 2, .rows = 1, .cell_width = 6, .cell_height = 12});
  ASSERT_EQ(rendered.lines.size(), 1u);
  const std::string& bytes = rendered.lines[0];
  // DCS P1;P2;P3 q, then the raster attributes: aspect 1:1 and the size in pixels.
  EXPECT_TRUE(std::regex_search(bytes, std::regex("^\x1bP[0-9;]*q\"1;1;12;12")))
      << bytes.substr(0, 40);
  // Colour registers in RGB percentages: a red one and a blue one among them.
  EXPECT_TRUE(std::regex_search(bytes, std::regex("#[0-9]+;2;(100|9[0-9]);[0-9];[0-9]\\b")));
  EXPECT_TRUE(std::regex_search(bytes, std::regex("#[0-9]+;2;[0-9];[0-9];(100|9[0-9])\\b")));
  // Sixel data: characters ? to ~, with its colour selections, line ends (-) and repeats (!).
  const size_t start = bytes.find('q');
  const std::string body = bytes.substr(start + 1, bytes.size() - start - 3);
  EXPECT_TRUE(std::regex_match(body, std::regex("[\"#!$\\-0-9;?-~]*"))) << body;
  // String terminator, and nothing after it.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x1b\\");
  EXPECT_EQ(bytes.find("\x1b\\"), bytes.size() - 2);
  EXPECT_EQ(rendered.columns, 2);
  EXPECT_EQ(rendered.rows, 1);
}

TEST_F(ChafaPictures, KittyIsTheGraphicsProtocolsTransmitAndShow) {
  const RenderedPicture rendered =
      chafa_->Render(KnownPicture(), {.form = PictureForm::kKitty},
                     {.columns = 2, .rows = 1, .cell_width = 6, .cell_height = 12});
  ASSERT_EQ(rendered.lines.size(), 1u);
  EXPECT_TRUE(rendered.lines[0].starts_with("\x1b_Ga=T,f=32,s=12,v=12")) << rendered.lines[0];
  EXPECT_TRUE(rendered.lines[0].ends_with("\x1b\\"));
}

TEST_F(ChafaPictures, SymbolsAreALineOfBlocksARowInTheTerminalsColours) {
  struct Case {
    ColourMode colours;
    const char* red_background;  // the red half as an SGR background
  };
  const Case cases[] = {{ColourMode::kSixteen, "101m"}, {ColourMode::kEight, "41m"}};
  for (const Case& c : cases) {
    const RenderedPicture rendered =
        chafa_->Render(KnownPicture(), {.form = PictureForm::kSymbols, .colours = c.colours},
                       {.columns = 10, .rows = 3});
    ASSERT_EQ(static_cast<int>(rendered.lines.size()), rendered.rows);
    EXPECT_LE(rendered.columns, 10);
    EXPECT_LE(rendered.rows, 3);
    for (const std::string& line : rendered.lines) {
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_EQ(line.find("\x1b["), 0u) << "each line sets its colours";
    }
    EXPECT_NE(rendered.lines[0].find(c.red_background), std::string::npos) << rendered.lines[0];
  }
}

TEST_F(ChafaPictures, APictureWithoutPixelsGivesNothing) {
  EXPECT_TRUE(chafa_->Render(Picture{}, {}, {.columns = 10, .rows = 3}).lines.empty());
  Picture short_of_bytes{4, 4, std::vector<uint8_t>(10)};
  EXPECT_TRUE(chafa_->Render(short_of_bytes, {}, {.columns = 10, .rows = 3}).lines.empty());
}

TEST(ChafaLibraryLoad, AMissingLibraryIsToldWithItsPackage) {
  std::string error;
  EXPECT_EQ(ChafaLibrary::Load("libchafa-not-here.so.9", &error), nullptr);
  EXPECT_NE(error.find("libchafa0"), std::string::npos) << error;
}

}  // namespace
}  // namespace thb

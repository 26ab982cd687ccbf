// Reading the pictures among a record's papers: PNG and JPEG into pixels, anything else, a
// damaged file or one too large refused with the reason, a large photo read smaller.
#include "main/core/paper_picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/support/test_pictures.h"

namespace thb {
namespace {

// The pixel at x, y.
std::vector<uint8_t> PixelAt(const Picture& picture, int x, int y) {
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  return {picture.rgba.begin() + static_cast<std::ptrdiff_t>(at),
          picture.rgba.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

TEST(PaperPicture, PngAndJpegBecomeTheirPixels) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    PictureFormat format;
    int tolerance;  // JPEG is lossy
  };
  const Case cases[] = {{"png", MakePng(16, 8), PictureFormat::kPng, 0},
                        {"jpeg", MakeJpeg(16, 8), PictureFormat::kJpeg, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureFormatOf(c.bytes), c.format);
    Picture picture;
    ASSERT_TRUE(DecodePicture(c.bytes, &picture).ok());
    EXPECT_EQ(picture.width, 16);
    EXPECT_EQ(picture.height, 8);
    ASSERT_EQ(picture.rgba.size(), 16u * 8u * 4u);
    const std::vector<uint8_t> left = PixelAt(picture, 1, 4);
    const std::vector<uint8_t> right = PixelAt(picture, 14, 4);
    EXPECT_NEAR(left[0], 255, c.tolerance);
    EXPECT_NEAR(left[2], 0, c.tolerance);
    EXPECT_NEAR(right[0], 0, c.tolerance);
    EXPECT_NEAR(right[2], 255, c.tolerance);
    EXPECT_EQ(left[3], 255);
  }
}

TEST(PaperPicture, WhatIsNoReadablePictureIsRefusedWithTheReason) {
  std::vector<uint8_t> cut_png = MakePng(40, 40);
  cut_png.resize(cut_png.size() / 2);
  std::vector<uint8_t> cut_jpeg = MakeJpeg(40, 40);
  cut_jpeg.resize(40);
  const std::string pdf = "%PDF-1.4\n";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string says;
  };
  const Case cases[] = {
      {"a PDF", {pdf.begin(), pdf.end()}, "no PNG or JPEG picture"},
      {"nothing", {}, "no PNG or JPEG picture"},
      {"half a PNG", cut_png, "the PNG picture cannot be read"},
      {"the start of a JPEG", cut_jpeg, "the JPEG picture cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    const Status status = DecodePicture(c.bytes, &picture);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
    EXPECT_TRUE(picture.rgba.empty());
  }
}

// A PNG whose header claims a size no pixel is kept for: refused before any is read.
TEST(PaperPicture, AHeaderClaimingAHugePictureIsRefusedBeforeReading) {
  std::vector<uint8_t> png = MakePng(4, 4);
  // IHDR's width is the four bytes after the signature, the chunk length and its type.
  constexpr size_t kWidthAt = 8 + 4 + 4;
  png[kWidthAt] = 0x00;
  png[kWidthAt + 1] = 0x01;  // 65536 + 4 pixels across
  // The chunk's CRC, over its type and its 13 bytes, made anew: the header reads as whole.
  constexpr size_t kTypeAt = 8 + 4;
  constexpr size_t kHeaderBytes = 13;
  const uLong crc = crc32(0, &png[kTypeAt], 4 + kHeaderBytes);
  for (size_t k = 0; k < 4; ++k) {
    png[kTypeAt + 4 + kHeaderBytes + k] = static_cast<uint8_t>(crc >> (8 * (3 - k)));
  }
  Picture picture;
  const Status status = DecodePicture(png, &picture);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("too large to show"), std::string::npos) << status.message();
}

TEST(PaperPicture, ALargePhotoIsReadSmallerWithItsProportions) {
  for (const auto& [name, bytes] :
       {std::pair{"png", MakePng(4100, 30)}, std::pair{"jpeg", MakeJpeg(4100, 30)}}) {
    SCOPED_TRACE(name);
    Picture picture;
    ASSERT_TRUE(DecodePicture(bytes, &picture).ok());
    EXPECT_LE(picture.width, kPictureSideRead);
    EXPECT_GE(picture.width, kPictureSideRead / 2);
    EXPECT_EQ(picture.rgba.size(),
              static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    EXPECT_NEAR(PixelAt(picture, 0, 0)[0], 255, 40);
    EXPECT_NEAR(PixelAt(picture, picture.width - 1, 0)[2], 255, 40);
  }
}

}  // namespace
}  // namespace thb

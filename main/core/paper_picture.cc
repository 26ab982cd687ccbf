#include "main/core/paper_picture.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t before it
// clang-format on
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace thb {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
constexpr size_t kBytesPerPixel = 4;

std::string Dimensions(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

Status TooLarge(uint64_t width, uint64_t height) {
  return Status::Invalid("the picture is too large to show (" + Dimensions(width, height) +
                         "; at most " + std::to_string(kMostPictureSide) + " across and " +
                         std::to_string(kMostPicturePixels / 1000000) + " million in all)");
}

bool Fits(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= kMostPictureSide && height <= kMostPictureSide &&
         width * height <= kMostPicturePixels;
}

// Every `step`-th pixel of every `step`-th row: a picture larger than the terminal shows is
// read smaller, from a whole picture in memory.
void Shrink(Picture* picture, int step) {
  if (step <= 1) return;
  const int width = (picture->width + step - 1) / step;
  const int height = (picture->height + step - 1) / step;
  std::vector<uint8_t> smaller(static_cast<size_t>(width) * static_cast<size_t>(height) *
                               kBytesPerPixel);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t from = (static_cast<size_t>(y) * static_cast<size_t>(step) *
                               static_cast<size_t>(picture->width) +
                           static_cast<size_t>(x) * static_cast<size_t>(step)) *
                          kBytesPerPixel;
      const size_t to =
          (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
          kBytesPerPixel;
      std::memcpy(&smaller[to], &picture->rgba[from], kBytesPerPixel);
    }
  }
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(smaller);
}

Status DecodePng(std::span<const uint8_t> bytes, Picture* picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    return Status::Invalid(std::string("the PNG picture cannot be read: ") + image.message);
  }
  if (!Fits(image.width, image.height)) {
    png_image_free(&image);
    return TooLarge(image.width, image.height);
  }
  image.format = PNG_FORMAT_RGBA;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    picture->rgba.clear();
    return Status::Invalid("the PNG picture cannot be read: " + reason);
  }
  png_image_free(&image);
  const int side = std::max(picture->width, picture->height);
  Shrink(picture, (side + kPictureSideRead - 1) / kPictureSideRead);
  return Status::Ok();
}

// libjpeg reports a fault by calling error_exit, which must not return: it jumps back to the
// decoding with the message kept.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void JpegFault(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

void JpegWarning(j_common_ptr, int) {}

// What the decoding keeps across the jump back: nothing of it lives in a register.
struct JpegRead {
  jpeg_decompress_struct info;
  JpegErrors errors;
  bool started = false;
  uint64_t width = 0;
  uint64_t height = 0;
  bool too_large = false;
};

// The part that may jump: only plain data lives in this frame, so the jump skips no destructor.
bool ReadJpeg(JpegRead* read, std::span<const uint8_t> bytes, Picture* picture) {
  if (setjmp(read->errors.back) != 0) return false;
  jpeg_create_decompress(&read->info);
  read->started = true;
  jpeg_mem_src(&read->info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&read->info, TRUE);
  read->width = read->info.image_width;
  read->height = read->info.image_height;
  if (!Fits(read->width, read->height)) {
    read->too_large = true;
    return false;
  }
  // A large photo is read at 1/2, 1/4 or 1/8 of its size by the decoder itself.
  read->info.scale_num = 1;
  read->info.scale_denom = 1;
  const uint64_t side = std::max(read->width, read->height);
  while (read->info.scale_denom < 8 && side / read->info.scale_denom > kPictureSideRead) {
    read->info.scale_denom *= 2;
  }
  read->info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&read->info);
  picture->width = static_cast<int>(read->info.output_width);
  picture->height = static_cast<int>(read->info.output_height);
  picture->rgba.resize(static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) *
                       kBytesPerPixel);
  while (read->info.output_scanline < read->info.output_height) {
    JSAMPROW row = &picture->rgba[static_cast<size_t>(read->info.output_scanline) *
                                  static_cast<size_t>(picture->width) * kBytesPerPixel];
    jpeg_read_scanlines(&read->info, &row, 1);
  }
  jpeg_finish_decompress(&read->info);
  return true;
}

Status DecodeJpeg(std::span<const uint8_t> bytes, Picture* picture) {
  auto read = std::make_unique<JpegRead>();
  read->info.err = jpeg_std_error(&read->errors.manager);
  read->errors.manager.error_exit = &JpegFault;
  read->errors.manager.emit_message = &JpegWarning;
  read->errors.message[0] = '\0';
  const bool done = ReadJpeg(read.get(), bytes, picture);
  if (read->started) jpeg_destroy_decompress(&read->info);
  if (done) {
    const int side = std::max(picture->width, picture->height);
    Shrink(picture, (side + kPictureSideRead - 1) / kPictureSideRead);
    return Status::Ok();
  }
  picture->rgba.clear();
  if (read->too_large) return TooLarge(read->width, read->height);
  return Status::Invalid(std::string("the JPEG picture cannot be read: ") + read->errors.message);
}

}  // namespace

PictureFormat PictureFormatOf(std::span<const uint8_t> bytes) {
  if (bytes.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    return PictureFormat::kPng;
  }
  if (bytes.size() >= sizeof kJpegStart &&
      std::equal(std::begin(kJpegStart), std::end(kJpegStart), bytes.begin())) {
    return PictureFormat::kJpeg;
  }
  return PictureFormat::kNone;
}

Status DecodePicture(std::span<const uint8_t> bytes, Picture* picture) {
  *picture = Picture{};
  switch (PictureFormatOf(bytes)) {
    case PictureFormat::kPng:
      return DecodePng(bytes, picture);
    case PictureFormat::kJpeg:
      return DecodeJpeg(bytes, picture);
    case PictureFormat::kNone:
      break;
  }
  return Status::Invalid("the file is no PNG or JPEG picture");
}

}  // namespace thb

// Small pictures made by the tests themselves: a PNG and a JPEG of a known size and colours,
// written by libpng and libjpeg, so that no picture file is taken from anywhere.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t before it
// clang-format on
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace thb {

// Pixels of width x height, RGBA: the left half red, the right half blue, opaque.
inline std::vector<uint8_t> HalvesPixels(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p =
          &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      const bool left = x < width / 2;
      p[0] = left ? 255 : 0;
      p[1] = 0;
      p[2] = left ? 0 : 255;
      p[3] = 255;
    }
  }
  return rgba;
}

// The same size split along its diagonal: red above, blue below, so that the edge between them
// takes the block symbols' halves and corners when drawn in cells.
inline std::vector<uint8_t> DiagonalPixels(int width, int height) {
  std::vector<uint8_t> rgba = HalvesPixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p =
          &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      const bool above = x * height > y * width;
      p[0] = above ? 255 : 0;
      p[2] = above ? 0 : 255;
    }
  }
  return rgba;
}

inline std::vector<uint8_t> MakePng(int width, int height, bool diagonal = false) {
  const std::vector<uint8_t> rgba =
      diagonal ? DiagonalPixels(width, height) : HalvesPixels(width, height);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

inline std::vector<uint8_t> MakeJpeg(int width, int height, bool diagonal = false) {
  const std::vector<uint8_t> rgba =
      diagonal ? DiagonalPixels(width, height) : HalvesPixels(width, height);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(
        &rgba[static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

}  // namespace thb

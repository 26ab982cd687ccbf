// The pictures among a record's papers, read into pixels for the terminal to draw: PNG through
// libpng, JPEG through libjpeg, told apart by their first bytes, not by their names. A paper
// is a file from outside: its size and its dimensions are bounded before any pixel is kept, a
// file that is no such picture or is damaged is refused with the reason, and a large photo is
// read at a fraction of its size (a terminal shows some hundreds of pixels across, and a
// phone's photo has thousands), so reading one costs a bounded amount of memory.
// Pure: bytes in, pixels out; never touches a file or the terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_system.h"
#include "platform/terminal_picture.h"

namespace thb {

// The largest side of a picture as read, in pixels: a large photo is scaled down to it.
inline constexpr int kPictureSideRead = 2048;
// The largest picture taken at all, in pixels across and down, and in pixels in all.
inline constexpr int kMostPictureSide = 30000;
inline constexpr uint64_t kMostPicturePixels = uint64_t{40} * 1000 * 1000;

enum class PictureFormat : uint8_t { kNone, kPng, kJpeg };

// What the first bytes say the file is.
PictureFormat PictureFormatOf(std::span<const uint8_t> bytes);

// The picture's pixels; Invalid with the reason for bytes that are no picture it can read,
// or one too large.
Status DecodePicture(std::span<const uint8_t> bytes, Picture* picture);

}  // namespace thb

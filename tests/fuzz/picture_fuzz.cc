// Feeds arbitrary bytes to the reading of a paper's picture, as a file added from outside may
// hold anything: PNG and JPEG signatures and broken streams behind them. It must never crash,
// never read or write out of bounds, and either refuse with a reason or give pixels that are as
// many as its size says, no larger than it reads any picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "main/core/paper_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  thb::Picture picture;
  const thb::Status status = thb::DecodePicture(std::span<const uint8_t>(data, size), &picture);
  if (status.ok()) {
    const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != pixels * 4 ||
        picture.width > thb::kPictureSideRead || picture.height > thb::kPictureSideRead) {
      std::abort();
    }
  } else if (status.message().empty() || !picture.rgba.empty()) {
    std::abort();
  }
  return 0;
}

// Feeds arbitrary terminal input to the key decoder in reads of fuzzer-chosen sizes and times.
// The decoder must never crash, never keep more than a bounded tail waiting, and must end
// with nothing waiting once the timeout has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using std::chrono::milliseconds;
  thb::KeyDecoderOptions options;
  // The first byte picks the decoder's options, so every flavour is explored.
  if (size > 0) {
    options.utf8 = (data[0] & 1) == 0;
    options.shift_function_keys_as_f11 = (data[0] & 2) != 0;
    ++data;
    --size;
  }
  thb::KeyDecoder decoder(options);
  decoder.AddSequence("\x1b[99z", thb::PcKey{0, 63});
  decoder.AddSequence("\x1bOw", thb::PcKey{0, 64});
  auto now = thb::KeyDecoder::TimePoint{} + std::chrono::hours(1);
  size_t pos = 0;
  while (pos < size) {
    // Each read: a length byte (its high bits also give the pause before it), then the bytes.
    uint8_t control = data[pos++];
    size_t length = std::min<size_t>(control & 0x1F, size - pos);
    now += milliseconds((control >> 5) * 10);
    decoder.Tick(now);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), length), now);
    pos += length;
  }
  decoder.Tick(now + milliseconds(1000));
  if (decoder.pending()) std::abort();
  return 0;
}

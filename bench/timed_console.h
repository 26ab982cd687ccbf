// TimedConsole: the headless console of the benchmarks, noting when each key is handed over and
// when the screen for it is presented (before the next wait for a key), so that a benchmark
// reports the time from a key to what the user sees, without the opening before it.
#pragma once

#include <chrono>
#include <optional>

#include "platform/headless_console.h"

namespace thb::bench {

class TimedConsole : public HeadlessConsole {
 public:
  using Clock = std::chrono::steady_clock;

  TimedConsole() {
    SetPresentHook([this](const PcScreen&) {
      if (key_taken_) {
        key_to_screen_ += Clock::now() - *key_taken_;
        key_taken_.reset();
      }
    });
  }
  PcKey ReadKey() override {
    const PcKey key = HeadlessConsole::ReadKey();
    const size_t index = keys_read_++;
    if (index >= first_counted_ && index - first_counted_ < counted_) key_taken_ = Clock::now();
    return key;
  }
  // Counts only the `count` keys from the `first` read from now on (all of them by default).
  void CountKeysFrom(size_t first, size_t count) {
    keys_read_ = 0;
    first_counted_ = first;
    counted_ = count;
  }
  // The time from each counted key to its screen since the last call, summed.
  Clock::duration TakeKeyTime() {
    const Clock::duration total = key_to_screen_;
    key_to_screen_ = {};
    key_taken_.reset();
    return total;
  }

 private:
  std::optional<Clock::time_point> key_taken_;
  Clock::duration key_to_screen_{};
  size_t keys_read_ = 0;
  size_t first_counted_ = 0;
  size_t counted_ = static_cast<size_t>(-1);
};

}  // namespace thb::bench

// PcKey: one key press as the PC keyboard BIOS reports it: an ordinary character (ch != 0),
// or an extended key (ch == 0) identified by its scan code. Everything above the platform
// layer sees keys only in this form, whatever the terminal sent.
#pragma once

#include <cstdint>

namespace thb {

struct PcKey {
  uint8_t ch = 0;    // character code 1..255, or 0 for an extended key
  uint8_t scan = 0;  // scan code; for an extended key the code the programs test

  bool extended() const { return ch == 0; }
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

}  // namespace thb

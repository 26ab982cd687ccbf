// Thb: the one state object of a thb run. main builds it and every part of thb is handed it by
// reference; what the program keeps for the whole run lives here and nowhere else, so tests can
// run many sessions in one process.
//
// It owns nothing of the platform: the Console belongs to main (or to the test).
#pragma once

#include "main/core/keys.h"
#include "platform/console.h"

namespace thb {

struct Thb {
  explicit Thb(Console& console_in) : console(console_in) {}

  Console& console;
  KeyState keys;
};

}  // namespace thb

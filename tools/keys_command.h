// thbtool keys: the user's check that their terminal sends what THB needs. It shows the PC
// screen in the terminal with a framed window, and for each key pressed what it decoded to:
// the key's name, its character code or (for an extended key) its scan code. Esc pressed
// twice in a row ends it. Everything else, Ctrl-C and Ctrl-Z included, is only shown.
#pragma once

#include "platform/console.h"

namespace thb {

// The checker's loop on any console; returns when Esc has come twice, leaving the screen blank.
void RunKeysSession(Console& console);

}  // namespace thb

// The vertical pick of thb: the bar pick (screen/bar_pick.h) over the item rows of a list
// window, moved with the arrow keys (wrapping round at both ends), ended by Enter, Esc, F1 or one
// of the caller's own end keys. Keys are read in editor form, so Ctrl-C ends the program here.
// The ending key is left in the last key for the caller. The window pick runs it over a list window
// drawn from the window set-up (the System Defaults menu, the subject pick list).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "screen/bar_pick.h"

namespace thb {

struct Thb;

// Moves the bar from `selection` (1-based, in and out) until an end key; the key is left in
// thb.keys.last_key (editor form).
void VerticalPick(Thb& thb, const BarPickArea& area, std::initializer_list<uint8_t> end_keys,
                  int& selection);

// Lets the user choose a line of the list window drawn from window descriptor `descriptor`;
// `selection` is kept in and out. Nothing is chosen when the pick ended with Esc (the last key
// is then cleared).
std::optional<int> WindowPick(Thb& thb, int descriptor, int& selection);

}  // namespace thb

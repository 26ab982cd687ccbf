// The vertical pick of thb: a highlight bar moved over the item rows of a list window with the
// arrow keys (wrapping round at both ends), ended by Enter, Esc, F1 or one of the caller's own
// end keys. Keys are read in editor form, so Ctrl-C ends the program here. The ending key is
// left in the last key for the caller. The window pick runs it over a list window drawn from the
// window set-up (the System Defaults menu, the subject pick list).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace thb {

struct Thb;

struct VerticalPickArea {
  int top_row = 1;  // the items are on screen rows top_row + 1 .. top_row + item_count
  int item_count = 1;
  int column = 1;
  int width = 1;
  uint8_t normal_attr = 0x07;
  uint8_t highlight_attr = 0x70;
};

// Moves the bar from `selection` (1-based, in and out) until an end key; the key is left in
// thb.keys.last_key (editor form).
void VerticalPick(Thb& thb, const VerticalPickArea& area, std::initializer_list<uint8_t> end_keys,
                  int& selection);

// Lets the user choose a line of the list window drawn from window descriptor `descriptor`;
// `selection` is kept in and out. Nothing is chosen when the pick ended with Esc (the last key
// is then cleared).
std::optional<int> WindowPick(Thb& thb, int descriptor, int& selection);

}  // namespace thb

// MenuPicker: lets the data-definition editor choose a choice menu by name from a pop-up list
// in window 6. Lists the menu names from menu 1 up to the first empty one; never changes the
// choice table.
#pragma once

namespace thb {

struct Thb;

// Returns the menu number chosen (1..12), or 0 when the user pressed Esc or no menu is in use.
int MenuPicker(Thb& thb);

}  // namespace thb

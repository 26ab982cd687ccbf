// ChoiceField: the per-field input routine of choice fields. The record holds one byte, the
// position (1..12) of the chosen entry among its menu's entries in slot order, or a blank when
// nothing was ever chosen (the data window hands it over as 0). Shown, the field is the chosen
// entry's text (the menu's first entry while nothing is chosen); entered, the menu's entries
// pop up in window 6 at the right of the screen and the user picks one.
// A menu with no entries, or not in use, shows nothing and offers nothing: the stored byte
// comes back as it was. The routine never touches the record list.
#pragma once

#include <cstdint>
#include <string>

#include "main/edit/field_routines.h"

namespace thb {

// What a choice field's value text holds, in and out: the menu number, then the position.
inline constexpr size_t kChoiceMenuByte = 0;
inline constexpr size_t kChoicePositionByte = 1;

// Characters an entry text is padded to where it is drawn at the field.
inline constexpr size_t kChoiceFieldWidth = 21;

// The two-byte value text of menu m with position p.
std::string ChoiceValue(uint8_t menu, uint8_t position);

}  // namespace thb

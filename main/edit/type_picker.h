// TypePicker: shows a field's type by name and, when asked, lets the data-definition editor
// choose another from the list of the eleven types in window 6. The list is 13 rows by 19
// columns, opened where window 6's descriptor places it; while it runs the field values are
// coloured from window 6, and from window 8 (the editor's) again afterwards.
#pragma once

#include <cstdint>
#include <string_view>

namespace thb {

struct Thb;

// Height and width the type list writes into window 6's descriptor.
inline constexpr int kTypeListHeight = 13;
inline constexpr int kTypeListWidth = 19;

// Mode "D" only names the type; mode "G" runs the list. The type becomes the one chosen; Esc
// leaves it as it was and sets the last entry key to Ctrl-Home (247). A type the list does not
// hold (11 and above) starts on "none", and mode "D" rewrites it as none. Returns the name of
// the type it leaves.
std::string_view TypePicker(Thb& thb, uint8_t mode, uint8_t& type);

}  // namespace thb

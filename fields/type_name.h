// TypeName: the name of a field type as the type list and the data-definition editor show it,
// always exactly 15 characters, blank-padded on the right. Never draws.
#pragma once

#include <cstdint>
#include <string_view>

namespace thb {

inline constexpr int kTypeNameWidth = 15;

// Names for codes 0..10; code 11 (and anything above, from a damaged file) is named as none.
std::string_view TypeName(uint8_t code);

}  // namespace thb

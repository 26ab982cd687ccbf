// The keys of the list view, as a table: each key by its code and whether it came as a key the
// keyboard sent (an extended key) or as a character typed, with what it does. Every character
// typed that is not one of these goes to the filter, so no letter is ever a command.
#pragma once

#include <cstdint>

namespace thb {

struct Thb;
struct ListView;
struct ListGeometry;

// Acts on one key read in command form; `page` is how many rows the screen shows.
void ListKey(Thb& thb, ListView& view, const ListGeometry& geometry, uint8_t code, bool extended);

}  // namespace thb

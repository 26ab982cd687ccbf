// The lists that choice fields pop up: the entry list of one choice menu, built afresh from
// the choice table each time a choice field runs, and the pop-up geometry written into the
// descriptor of window 6 ("Choice") before any list of this kind opens. Also the fixed fund
// names printing shows for a choice field's characters.
// Pure: it copies from the choice table and writes only the descriptor it is handed; it never
// draws and never reads a key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/choice_table.h"
#include "table/window_descriptor.h"

namespace thb {

// The entries of one choice menu in slot order, and the menu's name. Position k (1-based) of
// the list is what a record stores for the k-th entry.
struct ChoiceList {
  std::string name;
  std::vector<ChoiceEntry> entries;

  int count() const { return static_cast<int>(entries.size()); }
  bool empty() const { return entries.empty(); }
  // Entry k, 1..count.
  const ChoiceEntry& entry(int k) const { return entries[static_cast<size_t>(k - 1)]; }
  // The longest entry text, in characters.
  size_t longest_text() const;
};

// The list of menu m (1..12). A menu that is not in use (empty name, or a number outside
// 1..12) has no entries, whatever slots still carry its number. A record stores one letter's
// worth of positions, so a damaged table with more than 12 slots for one menu lists the first
// 12 only.
ChoiceList BuildChoiceList(const ChoiceTable& table, int menu);

// The pop-up geometry of a list of `count` items whose longest is `longest` characters:
// width the larger of 12 and longest + 8, height count + 2, left column at the screen's
// right less the width and 4. The top row stays as the descriptor holds it.
void WritePopupGeometry(WindowDescriptor& choice_window, size_t longest, int count,
                        int screen_columns);

// The 15-character fund name printing shows for a choice field's characters: "MF", "ST", "BF",
// "MM" and "CD" have names, anything else is 15 blanks.
std::string_view FundName(std::string_view code);

}  // namespace thb

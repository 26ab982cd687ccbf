// The choice-menu editor's changes to the choice table, as pure functions: which menus are
// listed, loading a menu into the editing copies, storing them back (the slot walk), and
// deleting a menu with the gaps closed. The form and the list around them are elsewhere.
//
// A menu's entries are the slots carrying its number, in slot order, coded "A", "B", ... in that
// order. Storing walks the slots from the first, passing over other menus' slots; a modified
// menu keeps the entries behind the ones rewritten. Nothing here ever writes outside the twelve
// names and the hundred slots: a store that cannot place every entry typed is refused whole.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "table/choice_table.h"

namespace thb {

// The editing copies of the form: the menu's name and its first twelve entry texts.
struct MenuEdit {
  std::string name;
  std::array<std::string, kEntriesPerChoiceMenu> entries{};

  friend bool operator==(const MenuEdit&, const MenuEdit&) = default;
};

// The menus the " Menus " list shows: those from menu 1 on before the first empty name.
int ListedMenuCount(const ChoiceTable& table);

// The menu an added menu takes: the lowest number with an empty name; none when all twelve are
// in use.
std::optional<int> FreeMenuNumber(const ChoiceTable& table);

// Menu m's name and the texts of its first twelve entries.
MenuEdit LoadMenu(const ChoiceTable& table, int m);

// How many entries a store writes: entry 1 always, then each one up to the first empty text.
int EntriesToStore(const MenuEdit& edit);

enum class StoreOutcome {
  kStored,
  kNoFreeMenu,  // an add with all twelve menus in use
  kNoRoom,      // fewer free slots than the entries typed: nothing stored
};

// Stores the editing copies as menu m (1..12): its name, then the slot walk. Refused, with the
// table unchanged, when m is no menu number or the walk would run past slot 100 before every
// entry typed found a slot.
StoreOutcome StoreMenu(ChoiceTable& table, int m, const MenuEdit& edit);

// Add a menu: stores the copies under the lowest free number.
StoreOutcome AddMenu(ChoiceTable& table, const MenuEdit& edit);

// Deletes menu m: its slots are freed and the slots behind them move up in order, the names of
// the menus behind it move down one number (menu 12's becomes empty), and the slots of those
// menus follow their names. Nothing happens for a number outside 1..12.
void DeleteMenu(ChoiceTable& table, int m);

}  // namespace thb

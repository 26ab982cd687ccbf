// The choice-menu editor on the screen: the " Menus " list that picks a menu, the
// " Add Choice Menu " and " Modify Choice Menu " forms in the form window, and the delete loop.
// What they do to the choice table is installer/choice_menu_edit.h; the table file is written
// when the installer ends.
#pragma once

#include <optional>

#include "installer/thbinst_state.h"

namespace thb {

// The " Menus " list window.
inline constexpr int kMenusListWindow = 20;
inline constexpr int kMenusListTop = 4;
inline constexpr int kMenusListWidth = 28;
inline constexpr uint8_t kMenusListAttr = 14;
inline constexpr uint8_t kMenusListBarAttr = 112;
inline constexpr int kMenusListStyle = 13;
inline constexpr int kMenusListBarWidth = 21;

// "Add a menu" and "Modify a menu": the form window comes to the front to run the form; with
// all twelve menus in use an add is refused with a message instead.
void StartChoiceForm(Thbinst& thbinst, FormKind form);

// The add or modify form (the form window is in front).
void RunChoiceForm(Thbinst& thbinst);

// "Delete a menu": picks and deletes menus until the pick ends with Esc.
void RunDeleteMenus(Thbinst& thbinst);

// The " Menus " list: the menu picked with Enter, or nothing after Esc (or with no menus).
std::optional<int> PickMenu(Thbinst& thbinst, int status_line, int help);

}  // namespace thb

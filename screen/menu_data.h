// Menu data: what a program declares for the pull-down menu system (screen/menu_system.h) —
// the menus of the bar and the one pull-right submenu, with their items, marks and colours; the
// settings of the bar, the status line and the help windows. Plain records; the menu system
// computes the fields marked "computed" at start and keeps the rest as declared.
// An item's procedure is the program's own code, bound as a callback; nothing here knows what
// the program does with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace thb {

class MenuSystem;

// A procedure of the program, called with the menu system that runs it.
using MenuProcedure = std::function<void(MenuSystem&)>;

enum class ItemType : uint8_t {
  kOption = 0,         // toggles or moves its mark (radio and check menus)
  kCommand = 1,        // calls its procedure
  kDisabled = 2,       // shown greyed, never chosen
  kSeparator = 3,      // a line across the pull-down
  kDialog = 4,         // opens dialog `parameter`, then calls its procedure after Enter
  kSubmenu = 5,        // opens the submenu to the side
  kMarkedCommand = 6,  // a command whose mark the program sets
};

// Kinds of menu.
inline constexpr int kPlainMenu = 0;
inline constexpr int kRadioMenu = 1;  // exactly one option item checked
inline constexpr int kCheckMenu = 2;  // each option toggles its own mark

// Submenu sides.
inline constexpr int kSideAny = 0;
inline constexpr int kSideLeft = 8;
inline constexpr int kSideRight = 9;

// Items per menu, main menus on the bar, submenus.
inline constexpr int kMenuItems = 3;
inline constexpr int kMainMenus = 4;

// The longest menu title and item text.
inline constexpr size_t kMenuTextLength = 20;

struct MenuItem {
  std::string text;  // first letter is the hotkey
  ItemType type = ItemType::kCommand;
  bool checked = false;  // its mark (►) is shown
  int parameter = 0;     // dialog number (kDialog)
  MenuProcedure procedure;
};

struct MenuAttributes {
  uint8_t border = 0x07;
  uint8_t normal = 0x0F;
  uint8_t highlight = 0x70;  // the current item's bar
  uint8_t hotkey = 0x0E;     // the hotkey letter of enabled items
  uint8_t disabled = 0x07;
};

struct Menu {
  std::string title;  // in the bar, or the submenu's window title (computed)
  std::array<MenuItem, kMenuItems> items;
  int preferred_side = kSideAny;  // submenus: where the program would like it to open
  int kind = kPlainMenu;
  int row = 0, column = 0;    // the pull-down's window; a submenu's column 0 = computed
  int default_item = 1;       // highlighted when the menu opens
  int radio_item = 0;         // radio menus: the checked option (0 = the first item checked)
  bool keep_default = false;  // reopening starts at the default item again
  bool changed = false;       // a mark changed or a dialog committed; the program clears it
  int status_line = 0;        // shown while the menu is open
  int help_number = 0;        // F1 in this menu

  // Computed at start.
  std::string hotkeys;  // per item: upper-cased first letter, NUL for disabled and separators
  int side = kSideRight;
  int item_count = 0;
  int title_column = 0;  // bar column of the blank before the title
  int height = 0, width = 0;
  int current_item = 1;
  MenuAttributes attrs;
  int border_style = 0;
};

// The status row and its lock indicators.
struct StatusSettings {
  int row = 0;  // 0 = the screen's last row
  int indicator_column = 41;
  uint8_t message_attr = 0x4E;
  uint8_t indicator_attr = 0x20;
  uint8_t text_attr = 0x02;
};

// Everything the declaration procedure may set besides the menus; StartMenus begins from the
// installer's values (Installer()).
struct MenuSettings {
  int bar_row = 2;
  int pull_down_row = 3;
  uint8_t bar_attr = 0x70;
  uint8_t selected_title_attr = 0x0F;
  uint8_t title_hotkey_attr = 0x74;
  MenuAttributes main_attrs;  // copied into every main menu
  int main_border_style = 13;
  MenuAttributes submenu_attrs;
  int submenu_border_style = 2;
  // Error 10 when a submenu fits on neither side of its parent.
  bool check_submenu_fit = true;

  // Status lines shown in the bar, while Alt is held, and in help windows.
  int bar_status_line = 2;
  int alt_status_line = 3;
  int bar_help_number = 1;

  // Help windows.
  int help_border_style = 4;
  uint8_t help_window_attr = 0x20;
  uint8_t help_border_attr = 0x70;
  uint16_t help_options = 0x0090;  // exploding, cursor hidden
  int help_status_line = 9;
  int help_bottom_row = 0;  // 0 = screen rows - 3

  StatusSettings status;

  static MenuSettings Installer(bool monochrome);
};

// A numbered help window: lines first..last of the help text.
struct HelpEntry {
  int first_line = 0, last_line = 0;
  int line_count = 0;
  int row = 0, column = 0, height = 0, width = 0;  // computed at start
  uint8_t border_attr = 0, window_attr = 0;
  int border_style = 0;
  uint16_t options = 0;
  int status_line = 0;
};

}  // namespace thb

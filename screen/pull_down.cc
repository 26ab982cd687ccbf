// Pull-down menus: opening one under its title (or the submenu beside its item), drawing its
// items with their marks, hotkeys and markers, moving the highlight, and choosing an item.
#include <algorithm>
#include <cctype>

#include "platform/pc_key.h"
#include "screen/menu_system.h"

namespace thb {
namespace {

constexpr int kTitleCentred = 0;
// Interior columns of an item: its mark, and the start of its text.
constexpr int kMarkColumn = 2;
constexpr int kTextColumn = 4;

// Items are numbered from 1 but stored from 0, so item 3 is `items[2]`. Nothing is range-tested
// here: `item` must already lie within 1 to `item_count`.
const MenuItem& Item(const Menu& menu, int item) {
  return menu.items[static_cast<size_t>(item - 1)];
}
MenuItem& Item(Menu& menu, int item) {
  return menu.items[static_cast<size_t>(item - 1)];
}

}  // namespace

// An item with empty text counts as unselectable whatever its type, so the highlight steps over it
// just as it does over a separator.
bool MenuSystem::Selectable(const MenuItem& item) {
  return item.type != ItemType::kDisabled && item.type != ItemType::kSeparator &&
         !item.text.empty();
}

// The selectable item `step` by step from `from`, round the ends; `menu.current_item` when no
// item can be chosen.
int MenuSystem::NextSelectable(const Menu& menu, int from, int step) const {
  const int n = menu.item_count;
  for (int k = 1; k <= n; ++k) {
    // The remainder can be negative in C++, hence the second `+ n) % n`. With 5 items, stepping -1
    // from item 1 gives -1, then 4, then item 5. The last round, k = n, comes back to `from`
    // itself, so a lone selectable item is found again.
    const int i = (((from - 1 + step * k) % n) + n) % n + 1;
    if (Selectable(Item(menu, i))) return i;
  }
  return menu.current_item;
}

// `path_` holds one hotkey for each open level. It starts here with the title's letter; submenus
// and dialogs push theirs and pop them on return.
MenuSystem::PullDownEnd MenuSystem::RunMainPullDown(int index) {
  Menu& menu = main_menus_[static_cast<size_t>(index)];
  path_ = std::string(1, bar_hotkeys_[static_cast<size_t>(index)]);
  const PullDownEnd end = RunPullDown(menu, true);
  path_.clear();
  return end;
}

MenuSystem::PullDownEnd MenuSystem::RunPullDown(Menu& menu, bool main) {
  // Read before the first key wait, which puts up this menu's own line. A submenu gives back
  // whatever line its parent was showing.
  const int status_below = main ? settings_.bar_status_line : shown_status_;
  if (menu.keep_default) menu.current_item = menu.default_item;
  // The remembered item may have become unselectable since the menu was last open. The count is
  // tested first because an empty menu has no item to look up.
  if (menu.item_count > 0 && !Selectable(Item(menu, menu.current_item))) {
    menu.current_item = FirstSelectable(menu);
  }
  OpenPullDown(menu);
  // This value stands unless a main pull-down is left sideways, so submenus and levels ended by
  // `LeaveLevel` return it too.
  PullDownEnd end = PullDownEnd::kEsc;
  bool done = false;
  while (!done) {
    const uint8_t key = ReadMenuKey(menu.status_line);
    if (extended_) {
      switch (key) {
        case scan::kF1:
          ShowHelp(menu.help_number);
          break;
        case scan::kHome:
        case scan::kPgUp:
          MoveHighlight(menu, FirstSelectable(menu));
          break;
        case scan::kEnd:
        case scan::kPgDn:
          MoveHighlight(menu, LastSelectable(menu));
          break;
        case scan::kUp:
          MoveHighlight(menu, NextSelectable(menu, menu.current_item, -1));
          break;
        case scan::kDown:
          MoveHighlight(menu, NextSelectable(menu, menu.current_item, 1));
          break;
        case scan::kLeft:
        case scan::kRight:
        case scan::kCtrlLeft:
        case scan::kCtrlHome:
        case scan::kCtrlRight:
        case scan::kCtrlEnd:
          // Only a main pull-down has neighbours on the bar to move to. In a submenu the same keys
          // are handed to the program.
          if (main) {
            end = key == scan::kLeft       ? PullDownEnd::kPrevious
                  : key == scan::kRight    ? PullDownEnd::kNext
                  : key == scan::kCtrlLeft ? PullDownEnd::kFirst
                  : key == scan::kCtrlHome ? PullDownEnd::kFirst
                                           : PullDownEnd::kLast;
            done = true;
          } else {
            program_.HandleKey(*this);
          }
          break;
        default:
          // The menu system's own keys come first; the program sees only what `HandleMenuKey` does
          // not take.
          if (!HandleMenuKey(key, true)) program_.HandleKey(*this);
          break;
      }
    } else if (key == ascii::kEsc) {
      done = true;
    } else if (key == ascii::kEnter) {
      ChooseItem(menu, menu.current_item);
    } else {
      // A hotkey's position in the string is its item's number less one: with "NOS", typing o
      // finds position 1 and chooses item 2. A key of 0 is refused so that it cannot match a zero
      // byte in the string.
      const size_t hot = menu.hotkeys.find(static_cast<char>(std::toupper(key)));
      if (key != 0 && hot != std::string::npos && static_cast<int>(hot) < menu.item_count) {
        MoveHighlight(menu, static_cast<int>(hot) + 1);
        ChooseItem(menu, static_cast<int>(hot) + 1);
      } else {
        program_.HandleKey(*this);
      }
    }
    // Asked after each handled key, because choosing an item or running program code may require
    // this level to close as well.
    if (!done && LeaveLevel()) done = true;
  }
  CloseLevelWindow(status_below);
  return end;
}

void MenuSystem::OpenPullDown(Menu& menu) {
  // Moves the menu up when it would reach too low: with 25 rows and height 10, row 20 becomes 14.
  // A menu too tall for the screen starts at row 1.
  const int row = std::max(1, std::min(menu.row, ScreenRows() - menu.height - 1));
  // The pending options belong to whoever opens the next window, so they are put back once the
  // menu has used its own.
  const uint16_t options = windows_.pending_options();
  windows_.SetWindowOptions(kPullDownOptions);
  windows_.OpenWindow(row, menu.column, menu.height, menu.width, menu.attrs.normal,
                      menu.attrs.border, menu.border_style, kMenuWindowNumber);
  windows_.SetWindowOptions(options);
  if (&menu == &submenu_ && menu.border_style != kNoFrame) {
    windows_.WriteTitle(Windows::kTitleTop, kTitleCentred, kKeepAttributes, menu.title);
  }
  for (int i = 1; i <= menu.item_count; ++i) DrawItem(menu, i, i == menu.current_item);
}

// Draws into the current window, so the menu's own window must be on top. The row is blanked
// first, then text, mark and marker are written, and colours come last because `AttrRect` leaves
// the characters alone.
void MenuSystem::DrawItem(const Menu& menu, int item, bool highlighted) {
  const MenuItem& it = Item(menu, item);
  const WindowRecord& w = windows_.current();
  const int row = w.inner_top + item - 1;
  Video& video = windows_.video();
  if (it.type == ItemType::kSeparator) {
    // The separator's row is counted differently with and without a frame: item 3 is passed as 3
    // in a framed menu and as 2 in an unframed one.
    windows_.DrawSeparator(menu.border_style != kNoFrame ? item : item - 1);
    return;
  }
  video.FillRect(row, w.inner_left, 1, w.inner_width, menu.attrs.normal, ' ');
  const bool enabled = it.type != ItemType::kDisabled;
  video.WriteAt(row, w.inner_left + kTextColumn - 1,
                enabled ? menu.attrs.normal : menu.attrs.disabled, it.text);
  if (it.checked) {
    video.WriteAt(row, w.inner_left + kMarkColumn - 1, menu.attrs.normal,
                  std::string(1, static_cast<char>(kMark)));
  }
  if (it.type == ItemType::kDialog || it.type == ItemType::kSubmenu ||
      it.type == ItemType::kMarkedCommand) {
    const uint8_t marker = it.type == ItemType::kDialog ? kDialogMarker : kSubmenuMarker;
    const int col = menu.side == kSideLeft ? w.inner_left : w.inner_right;
    video.WriteAt(row, col, menu.attrs.normal, std::string(1, static_cast<char>(marker)));
  }
  if (highlighted) {
    video.AttrRect(row, w.inner_left, 1, w.inner_width, menu.attrs.highlight);
  } else if (enabled && !it.text.empty()) {
    // The hotkey colour goes on the first character of the text. A highlighted item does not get
    // it, as the bar covers the whole row.
    video.AttrRect(row, w.inner_left + kTextColumn - 1, 1, 1, menu.attrs.hotkey);
  }
}

void MenuSystem::MoveHighlight(Menu& menu, int item) {
  if (item < 1 || item > menu.item_count) return;
  // The old item is redrawn while `current_item` still names it. Moving to the same item skips
  // this and just repaints it.
  if (item != menu.current_item) DrawItem(menu, menu.current_item, false);
  menu.current_item = item;
  DrawItem(menu, item, true);
}

void MenuSystem::CallProcedure(const MenuItem& item) {
  if (!item.procedure) return;
  // A copy: the procedure may change its own item while it runs.
  MenuProcedure procedure = item.procedure;
  // Procedures can nest, and the pointer refers to a local copy, so the outer value must be back
  // in place before this call returns.
  const MenuProcedure* outer = running_procedure_;
  running_procedure_ = &procedure;
  procedure(*this);
  running_procedure_ = outer;
}

void MenuSystem::ChooseItem(Menu& menu, int item) {
  if (item < 1 || item > menu.item_count) return;
  MenuItem& it = Item(menu, item);
  // The window's position is copied into members before anything runs, since a dialog or submenu
  // may make another window current.
  const WindowRecord& w = windows_.current();
  open_menu_ = &menu;
  open_item_ = item;
  open_inner_top_ = w.inner_top;
  open_inner_left_ = w.inner_left;
  switch (it.type) {
    case ItemType::kOption:
      ChooseOption(menu, item);
      break;
    case ItemType::kCommand:
    case ItemType::kMarkedCommand: {
      const int status = shown_status_;
      CallProcedure(it);
      // The procedure may have changed the status line or its own item, so both are shown afresh,
      // unless the menus are closing.
      if (!menus_closing()) {
        ShowStatus(status);
        DrawItem(menu, item, true);
      }
      break;
    }
    case ItemType::kDialog:
      path_.push_back(menu.hotkeys[static_cast<size_t>(item - 1)]);
      forms_.RunDialog(it.parameter);
      path_.pop_back();
      break;
    case ItemType::kSubmenu:
      OpenSubmenu(menu, item);
      break;
    case ItemType::kDisabled:
    case ItemType::kSeparator:
      break;
  }
}

void MenuSystem::ChooseOption(Menu& menu, int item) {
  MenuItem& it = Item(menu, item);
  // The procedure runs before the mark changes, so it still sees the item's old `checked` value.
  CallProcedure(it);
  bool changed = false;
  if (menu.kind == kRadioMenu && !it.checked) {
    // A `radio_item` outside the range, such as 0, means there is no earlier mark to clear.
    // Choosing item 4 while 2 is marked clears and redraws 2, then marks 4.
    if (menu.radio_item >= 1 && menu.radio_item <= menu.item_count) {
      Item(menu, menu.radio_item).checked = false;
      DrawItem(menu, menu.radio_item, false);
    }
    it.checked = true;
    menu.radio_item = item;
    changed = true;
  } else if (menu.kind == kCheckMenu) {
    it.checked = !it.checked;
    changed = true;
  }
  if (changed) menu.changed = true;
  if (!menus_closing()) DrawItem(menu, item, true);
}

void MenuSystem::OpenSubmenu(Menu& parent, int item) {
  const WindowRecord& w = windows_.current();
  const int row = w.inner_top + item - 1;
  // These are kept as numbers because the submenu opens its own window before they are used again.
  // With `inner_left` 10 and width 20 the arrows go to columns 11 and 28, leaving a right-hand
  // marker in column 29 untouched.
  const int left_col = w.inner_left + kMarkColumn - 1;
  const int right_col = w.inner_left + w.inner_width - 2;
  const char arrow = submenu_.side == kSideLeft ? '<' : '>';
  Video& video = windows_.video();
  video.WriteAt(row, left_col, parent.attrs.highlight, std::string(1, arrow));
  video.WriteAt(row, right_col, parent.attrs.highlight, std::string(1, arrow));
  path_.push_back(parent.hotkeys[static_cast<size_t>(item - 1)]);
  RunPullDown(submenu_, false);
  path_.pop_back();
  // `RunPullDown` has closed the submenu's window by now, so these blanks land on the parent's
  // row.
  video.WriteAt(row, left_col, parent.attrs.highlight, " ");
  video.WriteAt(row, right_col, parent.attrs.highlight, " ");
}

void MenuSystem::CloseLevelWindow(int status_below) {
  // Closes whichever window is current, so anything opened above the menu must already be gone.
  windows_.CloseWindow();
  // Esc closes one level only.
  SetLastKey(0, false);
  if (!menus_closing()) ShowStatus(status_below);
}

}  // namespace thb

// Dialogs: a small window under the menu item that opens it, holding one field to edit.
#include <algorithm>

#include "screen/form_entry.h"
#include "screen/menu_system.h"

namespace thb {
namespace {
constexpr int kTitleCentred = 0;
}  // namespace

bool FormEntry::RunDialog(int number) {
  if (number < 1 || number > kDialogs) return false;
  const Dialog& dialog = dialogs_[static_cast<size_t>(number)];
  // The edit works on a copy, so the position set here leaves the dialog's own field as it was.
  current_ = dialog.field;
  current_number_ = 0;
  current_.row = 1;
  current_.column = 2;

  Windows& windows = menus_.windows();
  const bool frame = dialog.border_style != kNoFrame;
  const int height = frame ? 3 : 1;
  // Two cells go beside the field and two more to a frame: a framed field of 20 needs a window 24
  // wide.
  const int width = std::max(current_.width, 0) + 2 + (frame ? 2 : 0);
  const int columns = windows.slot(0).width;
  int row = dialog.row;
  // Row or column 0 asks for automatic placing. With no menu open the window is centred: height 3
  // on 25 rows gives (25 - 3) / 2 + 1 = 12.
  if (row == 0) {
    row = menus_.open_menu_ ? menus_.open_item_ + menus_.open_inner_top_
                            : (windows.slot(0).height - height) / 2 + 1;
  }
  int column = dialog.column;
  if (column == 0) {
    column = menus_.open_menu_ ? std::min(menus_.open_inner_left_ + 1, columns - width)
                               : (columns - width) / 2 + 1;
  }
  column = std::max(column, 1);

  // Kept from before the edit, so the steps after it still mean the item that opened the dialog.
  Menu* menu = menus_.open_menu_;
  const int item = menus_.open_item_;
  const uint16_t options = windows.pending_options();
  windows.SetWindowOptions(kDialogOptions);
  windows.OpenWindow(row, column, height, width, current_.edit_attr, dialog.border_attr,
                     dialog.border_style, MenuSystem::kMenuWindowNumber);
  // Puts back the options that were pending, so the dialog's own do not pass to the next window.
  windows.SetWindowOptions(options);
  if (frame) windows.WriteTitle(Windows::kTitleTop, kTitleCentred, kKeepAttributes, dialog.title);

  menus_.entry_ending_ = false;
  in_dialog_ = true;
  first_key_replaces_ = true;
  const bool stored = EditFormField();
  in_dialog_ = false;
  first_key_replaces_ = false;
  if (stored && menu) {
    menu->changed = true;
    if (item >= 1 && item <= kMenuItems) {
      // The item's procedure runs while the dialog's window is still open.
      menus_.CallProcedure(menu->items[static_cast<size_t>(item - 1)]);
    }
  }
  windows.CloseWindow();
  // The dialog is one level of the menus.
  if (menus_.levels_to_close_ > 0 && !menus_.close_all_ && !menus_.close_to_bar_) {
    --menus_.levels_to_close_;
  }
  return stored;
}

}  // namespace thb

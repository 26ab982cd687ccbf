// Numbered help windows: lines of the help text in a framed window centred above the status row,
// titled " Help ", until a key.
#include "platform/pc_key.h"
#include "screen/menu_system.h"

namespace thb {
namespace {
constexpr int kTitleCentred = 0;
constexpr int kTextColumn = 2;
}  // namespace

void MenuSystem::ShowHelp(int number) {
  if (number < 1 || number > kHelpEntries) return;
  const HelpEntry& entry = help_[static_cast<size_t>(number)];
  if (entry.line_count == 0) return;
  const int previous_status = shown_status_;
  const uint16_t options = windows_.pending_options();
  windows_.SetWindowOptions(entry.options);
  windows_.OpenWindow(entry.row, entry.column, entry.height, entry.width, entry.window_attr,
                      entry.border_attr, entry.border_style, kMenuWindowNumber);
  windows_.SetWindowOptions(options);
  windows_.WriteTitle(Windows::kTitleTop, kTitleCentred, kKeepAttributes, " Help ");
  for (int line = entry.first_line; line <= entry.last_line; ++line) {
    if (line < 1 || line > static_cast<int>(help_lines_.size())) continue;
    windows_.WriteInWindow(line - entry.first_line + 1, kTextColumn,
                           help_lines_[static_cast<size_t>(line - 1)]);
  }
  ShowStatus(entry.status_line);
  ReadKeyOnly();
  const bool closes_only =
      (extended_ && last_key_ == scan::kF1) || (!extended_ && last_key_ == ascii::kEsc);
  // Any other key is the caller's next key; F1 and Esc only close the window.
  if (closes_only) {
    SetLastKey(0, false);
  } else {
    read_new_key_ = false;
  }
  windows_.CloseWindow();
  if (previous_status != 0) ShowStatus(previous_status);
}

}  // namespace thb

// Forms: the loop over a run of fields of the current window, moving between them with Tab,
// Shift-Tab and the cursor keys and editing the one the user stands on.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/pc_key.h"
#include "screen/form_entry.h"
#include "screen/menu_system.h"

namespace thb {
namespace {

// Runs a form as a loop that selects a field, marks it, reads a key and turns that key into either
// a target field or an edit. MoveInForm maps the extended keys to searches over the fields' rows
// and columns, which return the starting field when nothing lies that way. The searches index
// fields_ unchecked and rely on RunForm having limited the range. A field is redrawn from its
// variable before the loop moves on or ends.
int Wrap(int n, int first, int last) {
  const int count = last - first + 1;
  // The remainder of a negative number is negative in C++, so count is added once more. In fields
  // 3..7, 2 gives -1, then 4, and wraps to 7; 8 gives 0 and wraps to 3.
  return first + (((n - first) % count) + count) % count;
}

// Columns between a column and a field's span; 0 inside it.
int HorizontalDistance(const FormField& field, int column) {
  if (column < field.column) return field.column - column;
  // A field at column 10 with width 5 ends at 14, so column 17 is 3 away and column 8 is 2 away.
  const int right = field.column + std::max(field.width, 1) - 1;
  return column > right ? column - right : 0;
}

}  // namespace

void FormEntry::ShowCurrentMark() {
  Windows& windows = menus_.windows();
  const WindowRecord& w = windows.current();
  windows.video().AttrRect(w.inner_top + current_.row - 1, w.inner_left + current_.column - 1, 1,
                           std::max(current_.width, 1), current_field_attr_);
  windows.SetWindowCursor(current_.row, current_.column);
}

// Reloading from the variable removes the mark and also any typed text that was not stored.
void FormEntry::ShowCurrentNormal() {
  ShowFormField(kNormalAttr);
}

// Works in two passes: first the closest row in the direction, then the field on that row closest
// to the starting field's first column.
int FormEntry::NearestVertical(int first, int last, int from, int direction) const {
  const FormField& here = fields_[static_cast<size_t>(from)];
  int best_row = 0;
  for (int n = first; n <= last; ++n) {
    const int row = fields_[static_cast<size_t>(n)].row;
    if ((row - here.row) * direction <= 0) continue;
    // With direction -1 from row 5, row 4 replaces row 2, as (4 - 2) * -1 is negative.
    if (best_row == 0 || (row - best_row) * direction < 0) best_row = row;
  }
  if (best_row == 0) return from;
  int best = from, best_distance = INT_MAX;
  for (int n = first; n <= last; ++n) {
    const FormField& field = fields_[static_cast<size_t>(n)];
    if (field.row != best_row) continue;
    const int distance = HorizontalDistance(field, here.column);
    // On equal distance the lower field number wins.
    if (distance < best_distance) {
      best = n;
      best_distance = distance;
    }
  }
  return best;
}

int FormEntry::NearestOnRow(int first, int last, int from, int direction) const {
  const FormField& here = fields_[static_cast<size_t>(from)];
  int best = from, best_distance = INT_MAX;
  for (int n = first; n <= last; ++n) {
    const FormField& field = fields_[static_cast<size_t>(n)];
    // Positive only for fields that start on the wanted side; the row's ends do not wrap.
    const int distance = (field.column - here.column) * direction;
    if (n == from || field.row != here.row || distance <= 0) continue;
    if (distance < best_distance) {
      best = n;
      best_distance = distance;
    }
  }
  return best;
}

int FormEntry::EdgeOfRow(int first, int last, int from, bool rightmost) const {
  const FormField& here = fields_[static_cast<size_t>(from)];
  int best = from;
  for (int n = first; n <= last; ++n) {
    const FormField& field = fields_[static_cast<size_t>(n)];
    if (field.row != here.row) continue;
    const int best_column = fields_[static_cast<size_t>(best)].column;
    if (rightmost ? field.column > best_column : field.column < best_column) best = n;
  }
  return best;
}

// The field a two-byte key moves to; `handled` false when the key is not a move.
int FormEntry::MoveInForm(int first, int last, int from, uint8_t key, bool& handled) {
  // A known move key counts as handled even when the field stays the same, so Up on the top row is
  // not passed on to the menus.
  handled = true;
  switch (key) {
    case scan::kTab:  // Shift-Tab
      return Wrap(from - 1, first, last);
    case scan::kUp:
      return NearestVertical(first, last, from, -1);
    case scan::kDown:
      return NearestVertical(first, last, from, 1);
    case scan::kLeft:
      return NearestOnRow(first, last, from, -1);
    case scan::kRight:
      return NearestOnRow(first, last, from, 1);
    case scan::kHome:
    case scan::kCtrlLeft:
      return EdgeOfRow(first, last, from, false);
    case scan::kEnd:
    case scan::kCtrlRight:
      return EdgeOfRow(first, last, from, true);
    case scan::kPgUp:
    case scan::kCtrlHome:
      return first;
    case scan::kPgDn:
    case scan::kCtrlEnd:
      return last;
    default:
      handled = false;
      return from;
  }
}

void FormEntry::RunForm(int first, int last, int& current) {
  first = std::max(first, 1);
  last = std::min(last, kFields);
  // An empty range leaves `current` alone and keeps Wrap from dividing by zero.
  if (first > last) return;
  current = std::clamp(current, first, last);
  for (;;) {
    SelectField(current);
    ShowCurrentMark();
    const uint8_t key = menus_.ReadMenuKey(kFormStatusLine);
    if (menus_.menus_closing() || menus_.entry_ending()) break;
    int next = current;
    bool edit = false;
    if (menus_.extended()) {
      bool moved = false;
      next = MoveInForm(first, last, current, key, moved);
      if (!moved) {
        if (key == scan::kF1) {
          menus_.ShowHelp(current_.help_number);
        } else if (key == scan::kIns) {
          ToggleInsert();
        } else if (!menus_.HandleMenuKey(key, true)) {
          menus_.program_.HandleKey(menus_);
        }
      }
    } else if (key == ascii::kTab) {
      next = Wrap(current + 1, first, last);
    } else if (key == ascii::kCtrlV) {
      ToggleInsert();
    } else if (key == ascii::kEsc) {
      break;
    } else if (key == ascii::kEnter) {
      // Enter edits the existing text, without replacing it on the first key.
      edit = true;
    } else {
      // The key that starts the edit is its first key, and replaces the text.
      menus_.ReuseKey();
      first_key_replaces_ = true;
      // A key the field does not accept still opens the edit, but the old text stays because only
      // a typed character clears it.
      edit = true;
    }
    if (edit) {
      const bool stored = EditFormField();
      first_key_replaces_ = false;
      ShowCurrentNormal();
      // After Esc nothing was stored, so the user stays on this field.
      if (stored && enter_moves_on_) next = Wrap(current + 1, first, last);
    }
    // The edit, the help or the program's key handler may have asked to close since the first
    // test.
    if (menus_.menus_closing() || menus_.entry_ending()) break;
    if (next != current) {
      // The working copy is still the field being left; the next round's SelectField replaces it.
      ShowCurrentNormal();
      current = next;
    }
  }
  // Selects again, so that the final redraw and the current field match `current` even if a
  // handler selected another.
  SelectField(current);
  ShowCurrentNormal();
}

}  // namespace thb

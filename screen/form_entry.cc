// Editing one form field: its text in a view of its width that scrolls, typing in insert or
// overwrite mode, the editing keys, and the conversion and checks on Enter.
#include "screen/form_entry.h"

#include <algorithm>

#include "platform/pc_key.h"
#include "screen/form_conversion.h"
#include "screen/keys.h"
#include "screen/menu_system.h"

namespace thb {
// Edits one field at a time on a working copy. SelectField copies a declared field into current_,
// and changes to that copy reach the declaration only through StoreField. LoadText turns the
// variable into text_, the key actions change text_ and the view, ShowText draws the result, and
// Commit converts, checks and stores it. The actions share one position: first_visible_ - 1 +
// offset_ is the cursor's 0-based index in text_. EditFormField repeats draw, read and handle
// until Enter is accepted, Esc is pressed or the menus close.
void FormEntry::SelectField(int number) {
  if (number < 1 || number > kFields) return;
  current_ = fields_[static_cast<size_t>(number)];
  current_number_ = number;
}

void FormEntry::StoreField() {
  // The number is 0 until a field has been selected, so an early store changes nothing.
  if (current_number_ >= 1 && current_number_ <= kFields) {
    fields_[static_cast<size_t>(current_number_)] = current_;
  }
}

void FormEntry::LoadText() {
  text_ = LoadFieldText(current_);
  reserve_ = current_.max_length != current_.width ? 1 : 0;
}

void FormEntry::ShowText(uint8_t attr) {
  const int width = std::max(current_.width, 0);
  // substr throws when its start lies past the end of the text, hence the upper limit.
  const size_t start = std::min(static_cast<size_t>(std::max(first_visible_ - 1, 0)), text_.size());
  std::string shown = text_.substr(start, static_cast<size_t>(width));
  const size_t pad = static_cast<size_t>(width) - shown.size();
  // During an edit the text starts at the left edge whatever the alignment, because offset_ counts
  // columns from there.
  if (left_aligned_view_ || current_.alignment == kAlignLeft) {
    shown.append(pad, ' ');
  } else {
    shown.insert(0, pad, ' ');
  }
  Windows& windows = menus_.windows();
  const WindowRecord& w = windows.current();
  windows.video().WriteAt(w.inner_top + current_.row - 1, w.inner_left + current_.column - 1, attr,
                          shown);
}

void FormEntry::ShowFormField(int attr) {
  LoadText();
  left_aligned_view_ = false;
  const int length = static_cast<int>(text_.size());
  // A right-justified text that is too long shows its end: 12 characters in 8 columns start at
  // character 5.
  first_visible_ = current_.alignment == kAlignLeft ? 1 : std::max(1, length - current_.width + 1);
  offset_ = 0;
  ShowText(attr == kNormalAttr ? current_.normal_attr : static_cast<uint8_t>(attr));
}

void FormEntry::ShowFormFields(int first, int last) {
  for (int n = std::max(first, 1); n <= std::min(last, kFields); ++n) {
    // Selecting replaces the working copy without storing it, and field `last` stays current
    // afterwards.
    SelectField(n);
    ShowFormField(kNormalAttr);
  }
}

void FormEntry::PlaceCursor() {
  Windows& windows = menus_.windows();
  windows.SetWindowCursor(current_.row, current_.column + offset_);
  const VideoState& state = windows.video().state();
  windows.video().SetCursorShape(insert_mode_ ? state.half_cursor_shape
                                              : state.normal_cursor_shape);
}

bool FormEntry::EditFormField() {
  LoadText();
  left_aligned_view_ = true;
  // Needs LoadText first, since the end position depends on both text_ and reserve_.
  MoveToEnd();
  committed_ = false;
  for (;;) {
    if (in_dialog_ && first_key_replaces_) {
      // Before the first key a dialog shows its value as it stands.
      Windows& windows = menus_.windows();
      const WindowRecord& w = windows.current();
      windows.video().WriteAt(w.inner_top + current_.row - 1, w.inner_left + current_.column - 1,
                              current_.normal_attr, text_);
    } else {
      ShowText(current_.edit_attr);
    }
    PlaceCursor();
    menus_.ReadMenuKey(current_.status_line);
    if (current_.key_hook) current_.key_hook(menus_);
    // The key is fetched after the hook has run, so whatever last key the hook leaves is the one
    // handled.
    const bool ends = HandleEditKey(menus_.last_key(), menus_.extended());
    // Any first key uses this up: after Left, for example, typing edits the old text instead of
    // replacing it.
    first_key_replaces_ = false;
    if (ends || menus_.menus_closing() || menus_.entry_ending()) break;
  }
  left_aligned_view_ = false;
  Windows& windows = menus_.windows();
  windows.video().SetCursorShape(windows.current().cursor_shape);
  return committed_;
}

// One key; true when the edit ends.
bool FormEntry::HandleEditKey(uint8_t key, bool extended) {
  // The editing keys: each in its control-character and its extended form where it has both.
  struct EditKey {
    uint8_t code;
    bool extended;
    void (FormEntry::*action)();
  };
  static constexpr EditKey kEditKeys[] = {
      {ascii::kCtrlA, false, &FormEntry::MoveToStart},
      {scan::kHome, true, &FormEntry::MoveToStart},
      {scan::kCtrlLeft, true, &FormEntry::MoveToStart},
      {ascii::kCtrlS, false, &FormEntry::MoveLeft},
      {scan::kLeft, true, &FormEntry::MoveLeft},
      {ascii::kCtrlD, false, &FormEntry::MoveRight},
      {scan::kRight, true, &FormEntry::MoveRight},
      {ascii::kCtrlF, false, &FormEntry::MoveToEnd},
      {scan::kEnd, true, &FormEntry::MoveToEnd},
      {scan::kCtrlRight, true, &FormEntry::MoveToEnd},
      {ascii::kCtrlG, false, &FormEntry::DeleteAtCursor},
      {scan::kDel, true, &FormEntry::DeleteAtCursor},
      {ascii::kBackspace, false, &FormEntry::Backspace},
      {ascii::kCtrlR, false, &FormEntry::Reload},
      {ascii::kCtrlU, false, &FormEntry::Reload},
      {ascii::kCtrlV, false, &FormEntry::ToggleInsert},
      {scan::kIns, true, &FormEntry::ToggleInsert},
      {ascii::kCtrlY, false, &FormEntry::EmptyText},
      {scan::kF1, true, &FormEntry::ShowFieldHelp},
  };
  for (const EditKey& edit_key : kEditKeys) {
    if (edit_key.code == key && edit_key.extended == extended) {
      (this->*edit_key.action)();
      return false;
    }
  }
  if (extended && key == scan::kUntypable) {
    // A character the code page lacks ("€") is refused as thb refuses it.
    Beep(menus_.console());
    return false;
  }
  if (extended) {
    if (!menus_.HandleMenuKey(key, true)) menus_.program_.HandleKey(menus_);
    return false;
  }
  if (key == ascii::kEsc) return true;
  if (key == ascii::kEnter) {
    if (Commit()) return true;
    // Rejected: the edit goes on.
    menus_.SetLastKey(0, false);
    return false;
  }
  if (InCharacterSet(current_.character_set, key)) TypeCharacter(key);
  return false;
}

void FormEntry::TypeCharacter(uint8_t ch) {
  if (current_.max_length == 1) {
    text_.assign(1, static_cast<char>(ch));
    return;
  }
  if (first_key_replaces_) {
    text_.clear();
    MoveToStart();
  }
  const size_t position = static_cast<size_t>(first_visible_ - 1 + offset_);
  const size_t room = std::min(static_cast<size_t>(std::max(current_.max_length, 0)), kMaxText);
  // At the end of the text there is nothing to overwrite, so both modes insert there and need
  // room. Overwriting inside a full text still works.
  if (insert_mode_ || position >= text_.size()) {
    if (text_.size() >= room) return;
    text_.insert(std::min(position, text_.size()), 1, static_cast<char>(ch));
  } else {
    text_[position] = static_cast<char>(ch);
  }
  MoveRight();
}

void FormEntry::MoveRight() {
  if (current_.max_length == 1) return;
  const int length = static_cast<int>(text_.size());
  if (first_visible_ - 1 + offset_ >= length) return;
  // The cursor walks to the last usable column, then the view scrolls under it. With width 10,
  // reserve_ 1 and 15 characters, offset_ stops at 9 and first_visible_ rises to 7, where the
  // index is 15, the end of the text.
  if (offset_ >= std::min(current_.width - reserve_, length)) {
    const int last_first = std::max(1, length + reserve_ - current_.width + 1);
    first_visible_ = std::clamp(first_visible_ + 1, 1, last_first);
  } else {
    ++offset_;
  }
}

void FormEntry::MoveLeft() {
  if (offset_ == 0) {
    first_visible_ = std::max(1, first_visible_ - 1);
  } else {
    --offset_;
  }
}

void FormEntry::MoveToEnd() {
  const int length = static_cast<int>(text_.size());
  first_visible_ = std::max(1, length + reserve_ - current_.width + 1);
  offset_ = std::max(0, std::min(length, current_.width - reserve_));
}

void FormEntry::MoveToStart() {
  first_visible_ = 1;
  offset_ = 0;
}

void FormEntry::DeleteAtCursor() {
  const size_t position = static_cast<size_t>(first_visible_ - 1 + offset_);
  // Behind the last character there is nothing to delete.
  if (position < text_.size()) text_.erase(position, 1);
}

// Undoes the edits: the variable's text again, the cursor at its end.
void FormEntry::Reload() {
  LoadText();
  MoveToEnd();
}

void FormEntry::EmptyText() {
  text_.clear();
  MoveToStart();
}

void FormEntry::ToggleInsert() {
  insert_mode_ = !insert_mode_;
}

void FormEntry::ShowFieldHelp() {
  menus_.ShowHelp(current_.help_number);
}

void FormEntry::Backspace() {
  const size_t position = static_cast<size_t>(first_visible_ - 1 + offset_);
  if (position == 0 || position > text_.size()) return;
  text_.erase(position - 1, 1);
  MoveLeft();
  // A scrolled view keeps a character left of the cursor in sight.
  if (first_visible_ > 1 && offset_ == 0) {
    // One step back for the view and one forward for the cursor leave the index unchanged:
    // first_visible_ 5 with offset_ 0 becomes 4 with 1, both index 4.
    --first_visible_;
    ++offset_;
  }
}

bool FormEntry::Commit() {
  // A rejection here or by the check leaves text_ as typed, so the user can correct it, and the
  // variable is not yet touched.
  std::optional<FormValue> value = ConvertFieldText(current_, text_);
  if (!value) {
    menus_.ShowMessage(invalid_entry_message_);
    return false;
  }
  const int error = current_.check ? current_.check(menus_, *value) : 0;
  if (error != 0) {
    menus_.ShowMessage(error);
    return false;
  }
  StoreFieldValue(current_, *value);
  committed_ = true;
  return true;
}

}  // namespace thb

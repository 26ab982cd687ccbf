// FormEntry: edits program variables on the screen through the form fields and dialogs a program
// declares (screen/form_field.h). Typed text is converted to the field's type, checked against
// the type's range and then against the program's own check; only a value that passes both is
// stored into the variable. A form is a run of fields of the current window between which the
// user moves with the cursor keys, Tab and Shift-Tab; a dialog is a window holding one field,
// opened from a menu item.
// It belongs to the menu system (screen/menu_system.h), reads its keys, messages and help
// through it, and draws only through the window layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/form_field.h"

namespace thb {

class MenuSystem;

class FormEntry {
 public:
  static constexpr int kFields = 36;
  static constexpr int kDialogs = 14;
  static constexpr size_t kMaxText = 100;
  // Shown in place of the field's normal attribute.
  static constexpr int kNormalAttr = -1;
  // The message of text that does not convert or is out of the type's range, unless the
  // program names another (SetInvalidEntryMessage).
  static constexpr int kInvalidEntryMessage = 2;
  // The status line a form shows while it waits for a key.
  static constexpr int kFormStatusLine = 8;
  // Dialog windows: never hidden, raised or moved.
  static constexpr uint16_t kDialogOptions = 0x0E00;

  explicit FormEntry(MenuSystem& menus) : menus_(menus) {}

  // Declarations: fields 1..36 and dialogs 1..14.
  FormField& field(int number) { return fields_.at(static_cast<size_t>(number)); }
  Dialog& dialog(int number) { return dialogs_.at(static_cast<size_t>(number)); }
  // Settings (the installer's: current-field attribute 0x1F, Enter moves on, no Num Lock).
  void SetCurrentFieldAttr(uint8_t attr) { current_field_attr_ = attr; }
  void SetEnterMovesOn(bool on) { enter_moves_on_ = on; }
  // The message number of invalid text (the installer's message table has it as number 1).
  void SetInvalidEntryMessage(int number) { invalid_entry_message_ = number; }
  // Numbers typed with Num Lock set for them: kept as declared, but a terminal program cannot
  // set the keyboard's Num Lock, so it changes nothing here (the installer clears it anyway).
  void SetNumLockForNumbers(bool on) { num_lock_for_numbers_ = on; }
  bool num_lock_for_numbers() const { return num_lock_for_numbers_; }

  // The current field: a working copy of field `number` (stored back by StoreField).
  void SelectField(int number);
  void StoreField();
  FormField& current_field() { return current_; }
  int current_number() const { return current_number_; }

  // Converts the current field's variable to text and shows it (kNormalAttr: its own colour).
  void ShowFormField(int attr = kNormalAttr);
  // Loads and shows fields first..last in their normal attributes.
  void ShowFormFields(int first, int last);
  // Edits the current field until Enter with a valid value, Esc, or the menus closing. True when
  // a value was stored.
  bool EditFormField();
  // The form loop over fields first..last of the current window, from field `current`, which
  // holds the field the user left on.
  void RunForm(int first, int last, int& current);
  // Opens dialog `number` under the menu item being chosen, edits its field and, after Enter,
  // calls the item's procedure. True when it ended with Enter.
  bool RunDialog(int number);

  // The program's insert mode, toggled by Ins and Ctrl-V.
  bool insert_mode() const { return insert_mode_; }
  void SetInsertMode(bool on) { insert_mode_ = on; }
  // The text of the field in edit and where its view stands (for the key hook and tests).
  const std::string& text() const { return text_; }
  int first_visible() const { return first_visible_; }
  int cursor_offset() const { return offset_; }

 private:
  void LoadText();
  void ShowText(uint8_t attr);
  void PlaceCursor();
  bool HandleEditKey(uint8_t key, bool extended);
  void TypeCharacter(uint8_t ch);
  void MoveRight();
  void MoveLeft();
  void MoveToEnd();
  void MoveToStart();
  void DeleteAtCursor();
  void Backspace();
  void Reload();
  void EmptyText();
  void ToggleInsert();
  void ShowFieldHelp();
  bool Commit();
  void ShowCurrentMark();
  void ShowCurrentNormal();
  int MoveInForm(int first, int last, int from, uint8_t key, bool& handled);
  int NearestOnRow(int first, int last, int from, int direction) const;
  int NearestVertical(int first, int last, int from, int direction) const;
  int EdgeOfRow(int first, int last, int from, bool rightmost) const;

  MenuSystem& menus_;
  std::array<FormField, kFields + 1> fields_;
  std::array<Dialog, kDialogs + 1> dialogs_;
  FormField current_;
  int current_number_ = 0;
  uint8_t current_field_attr_ = 0x1F;
  bool enter_moves_on_ = true;
  bool num_lock_for_numbers_ = false;
  int invalid_entry_message_ = kInvalidEntryMessage;
  bool insert_mode_ = false;  // the PC starts in overwrite mode

  // Editing state.
  std::string text_;
  int first_visible_ = 1;  // 1-based
  int offset_ = 0;         // cursor within the visible part
  int reserve_ = 0;        // one column kept free after the text when it may outgrow the width
  bool first_key_replaces_ = false;
  bool in_dialog_ = false;
  bool committed_ = false;
  bool left_aligned_view_ = false;
};

}  // namespace thb

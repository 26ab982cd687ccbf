#include "main/edit/edit_field.h"

#include "fields/pictures.h"
#include "main/base/help.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/edit/field_editor.h"
#include "main/edit/field_routines.h"
#include "platform/pc_screen.h"
#include "screen/keys.h"
#include "table/field_type.h"

namespace thb {
namespace {

// The field's cells in the current window: cell c of the field is interior column column + c
// of interior row row + 1.
class WindowFieldIo final : public FieldEditorIo {
 public:
  WindowFieldIo(Thb& thb, int row, int column, uint16_t attr)
      : thb_(thb), row_(row + 1), column_(column), attr_(attr) {}

  void WriteCells(int first_cell, std::string_view cells) override {
    if (cells.empty()) return;
    thb_.windows.SetWritePosInWindow(row_, column_ + first_cell);
    thb_.video.WriteHere(attr_, cells);
  }
  void PlaceCursor(int cell) override { thb_.windows.SetWindowCursor(row_, column_ + cell); }
  EditorKey ReadKey() override {
    const EditorKey key = ReadEditorKeyPress(thb_.console);
    // F9 as the key alone: a typed character of the same code is only typed.
    if (!key.character && key.code == EditorCode(scan::kF9) && !thb_.editor.papers_note.empty()) {
      MessageBoxLines(thb_, thb_.editor.colour_window, {thb_.editor.papers_note});
    }
    return key;
  }
  void Beep() override { thb::Beep(thb_.console); }
  void Help() override { HelpWindow(thb_, thb_.editor.help_number); }

 private:
  Thb& thb_;
  int row_;
  int column_;
  uint16_t attr_;
};

}  // namespace

bool EditsRightAligned(uint8_t type) {
  switch (FieldTypeOf(type)) {
    case FieldType::kFormula:
    case FieldType::kSubtotal:
    case FieldType::kAccumulator:
    case FieldType::kNumber:
    case FieldType::kDollar:
      return true;
    default:
      return false;
  }
}

std::string EditField(Thb& thb, uint8_t mode, uint8_t type, int limit, int row, int column,
                      std::string_view text, std::string_view picture, int room) {
  const std::string as_passed(text);
  thb.video.SetCursorShape(thb.video.state().normal_cursor_shape);
  const bool editing = mode == kEnterMode;
  const WindowDescriptor& colours = thb.descriptor(thb.editor.colour_window);
  WindowFieldIo io(thb, row, column, editing ? colours.highlight : colours.attr);

  std::string edited = as_passed;
  const bool right_aligned = EditsRightAligned(type);
  if (editing) {
    const EditRequest request{.text = as_passed,
                              .picture = picture,
                              .limit = limit,
                              .accepted = thb.editor.accepted,
                              .exit_set = thb.editor.exit_set,
                              .room = room,
                              .cents_after_point = FieldTypeOf(type) == FieldType::kDollar};
    EditResult result =
        right_aligned ? RunNumericEditor(io, request) : RunPictureEditor(io, request);
    thb.editor.last_entry_key = result.exit_key;
    edited = std::move(result.text);
  } else if (right_aligned) {
    ShowNumericField(io, picture, as_passed, limit);
  } else {
    ShowPictureField(io, picture, as_passed);
  }

  if (!picture.empty()) {
    thb.windows.SetWritePosInWindow(row + 1, column);
    thb.video.AttrHere(1, static_cast<int>(picture.size()), colours.attr);
  }
  thb.video.SetCursorVisibility(PcScreen::kHiddenCursor);
  return thb.editor.last_entry_key == editor_key::kEsc ? as_passed : edited;
}

std::string ShortEntry(Thb& thb, uint8_t mode, uint8_t type, int row, int column,
                       std::string_view text) {
  thb.editor.help_number = kInputEditorHelp;
  thb.editor.accepted =
      FieldTypeOf(type) == FieldType::kText ? ShortTextCharacters() : DollarCharacters();
  const int limit = static_cast<int>(text.size());
  const std::string_view picture = kShortEntryPicture.substr(0, text.size());
  return EditField(thb, mode, type, limit, row, column, text, picture);
}

}  // namespace thb

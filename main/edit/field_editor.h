// The two editing styles of the input editor, as state machines over one field's text and its
// display picture. The picture editor fills the "#" cells from left to right (text, dates,
// phone); the numeric editor keeps the digits right-aligned so that typed digits flow in from
// the right (number, dollar). Both are always inserting; the first typed character replaces the
// old value, while an editing key pressed first keeps it.
//
// They reach the screen and the keyboard only through FieldEditorIo, in cells of the field
// (0-based from the field's first cell), so they are driven by scripted keys in tests and by
// EditField (edit_field.h) in the program. They keep nothing between edits: the accepted set and
// the exit set come in with the request, the key that ended the edit goes out with the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/base/editor_state.h"
#include "platform/pc_key.h"
#include "screen/keys.h"

namespace thb {

// Editor-form codes the editors act on beyond the shared ones of screen/keys.h.
namespace field_editor_key {
inline constexpr uint8_t kCtrlF = ascii::kCtrlF;  // End
inline constexpr uint8_t kCtrlG = ascii::kCtrlG;  // Del
inline constexpr uint8_t kCtrlS = ascii::kCtrlS;  // Left
inline constexpr uint8_t kCtrlY = ascii::kCtrlY;  // delete to the end
}  // namespace field_editor_key

// Characters that can be typed at all; others are editing keys or nothing. Besides the printable
// ASCII codes, every typed character from the code page's upper half counts as typed (the field's
// accepted set then takes it or refuses it with the beep): as an editing key its code would mean
// nothing, or be mistaken for an extended key's.
inline constexpr uint8_t kFirstPrintable = 32;
inline constexpr uint8_t kLastPrintable = 126;
inline constexpr uint8_t kFirstUpperPrintable = 128;

class FieldEditorIo {
 public:
  virtual ~FieldEditorIo() = default;
  // Writes characters into the field's cells from `first_cell` on, in the field attribute.
  virtual void WriteCells(int first_cell, std::string_view cells) = 0;
  // Puts the screen cursor on a cell of the field.
  virtual void PlaceCursor(int cell) = 0;
  // One key in editor form, and whether it was typed as a character. Ctrl-C never comes back:
  // it ends the program.
  virtual EditorKey ReadKey() = 0;
  virtual void Beep() = 0;
  // Opens the help window of the field's help number and waits for its key.
  virtual void Help() = 0;
};

struct EditRequest {
  std::string_view text;
  std::string_view picture;
  int limit = 0;  // the most characters the field takes
  const CodeSet& accepted;
  const CodeSet& exit_set;
  // The most characters the caller keeps of the edited text, when that is fewer than `limit`
  // (a number or dollar field shorter than its editor): the numeric editor takes no more, a
  // further digit acting as at the limit, while it still draws in the picture as before. Below
  // 0: the limit alone.
  int room = -1;
  // A dollar field: a typed "." marks the cents. The digits after it are the cents, the value
  // leaves the editor as its digits alone (the cents as the last two), and a digit or point
  // after which the value would no longer fit the room is refused, never cut. Without a point
  // the digits flow in from the right, the last two being the cents.
  bool cents_after_point = false;
};

struct EditResult {
  std::string text;      // the edited text (the numeric editor's right-aligned in the picture)
  uint8_t exit_key = 0;  // the key that ended the edit, upper-cased
};

// Showing only: the value drawn, nothing read. Returns the end cell of the display.
int ShowPictureField(FieldEditorIo& io, std::string_view picture, std::string_view text);
int ShowNumericField(FieldEditorIo& io, std::string_view picture, std::string_view text, int limit);

// Editing until a key of the exit set. Esc on a field with typed content blanks it (picture
// editor) or empties it (numeric editor) and goes on; the caller decides what an Esc that ends
// the edit means.
EditResult RunPictureEditor(FieldEditorIo& io, const EditRequest& request);
EditResult RunNumericEditor(FieldEditorIo& io, const EditRequest& request);

}  // namespace thb

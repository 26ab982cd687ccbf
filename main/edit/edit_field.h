// EditField: the one field editor of thb. Every field value is shown and typed through it, in
// the data window, the data-definition editor and the print dialogue: it draws the value in its
// picture at the field's place inside the current window and, in mode "G", lets the user edit
// it with the picture or the numeric editor (field_editor.h), with the cursor shown while
// editing and hidden after. Colours come from the editor colour window's descriptor: its
// highlight attribute while editing, its window attribute otherwise.
// It reads the accepted set, the exit set, the editor colour window and the help number from
// the editor state and leaves the key that ended the edit in its last entry key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace thb {

struct Thb;

// Shows (mode "D") or edits (mode "G") `text` in `picture` at interior row row + 1, interior
// column `column` of the current window, taking at most `limit` characters. Types formula,
// subtotal, accumulator, number and dollar edit right-aligned, all others left to right.
// Returns the edited text, or the text as passed in when the edit ended with Esc; showing
// returns it unchanged and leaves the last entry key as it was. `room`, where given, is the
// most characters the caller keeps of a right-aligned edit (a short number or dollar field):
// no more are taken, though the value is still drawn `limit` wide.
std::string EditField(Thb& thb, uint8_t mode, uint8_t type, int limit, int row, int column,
                      std::string_view text, std::string_view picture, int room = -1);

// A short item (a count, a row, a column, a length) as wide as its current text, at most three
// cells of picture: the characters 32..127 for type text, the digits and "." otherwise.
std::string ShortEntry(Thb& thb, uint8_t mode, uint8_t type, int row, int column,
                       std::string_view text);

// The editor a type edits with: formula, totals, number and dollar are right-aligned.
bool EditsRightAligned(uint8_t type);

}  // namespace thb

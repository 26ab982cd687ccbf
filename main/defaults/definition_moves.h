// Where the data-definition editor goes after an entry, by the key that ended it: the next or
// previous column, another line, the end of the list, line 1; or one of the editor's commands
// (insert, delete, move a line, help, leave). Pure: a function of the place, the key and the
// types of the lines.
#pragma once

#include <cstdint>

#include "platform/pc_key.h"
#include "screen/keys.h"

namespace thb {

struct SubjectDefinition;

// The keys of the editor beyond the field editor's own, in editor form.
namespace definition_key {
inline constexpr uint8_t kAltI = EditorCode(scan::kAltI);  // insert a line
inline constexpr uint8_t kAltD = EditorCode(scan::kAltD);  // delete a line
inline constexpr uint8_t kAltM = EditorCode(scan::kAltM);  // move a line
}  // namespace definition_key

struct EditorPlace {
  int line = 1;    // 1..18
  int column = 1;  // 1..10
  friend bool operator==(const EditorPlace&, const EditorPlace&) = default;
};

enum class EditorCommand { kEnter, kInsert, kDelete, kMove, kHelp, kLeave };

struct EditorMove {
  EditorPlace place;
  EditorCommand command = EditorCommand::kEnter;  // kEnter: enter the column at `place`
  bool beep = false;
  friend bool operator==(const EditorMove&, const EditorMove&) = default;
};

// The move after an entry at `at` ended with `key` (editor form), with `lines` lines fitting in
// the window. Tab and Enter after the last column of the last line go round to line 1.
EditorMove MoveAfterEntry(const SubjectDefinition& subject, int lines, EditorPlace at, uint8_t key);

}  // namespace thb

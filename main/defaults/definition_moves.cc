/*
 * Works out the editor's next line and column from the key that ended an entry, reading field
 * types but changing no definition. MoveAfterEntry brings the line into range first, so its
 * helpers can rely on a line within 1..lines. For a command, the editor acts on its current line
 * and then takes up the returned place.
 */
#include "main/defaults/definition_moves.h"

#include <algorithm>

#include "main/defaults/definition_screen.h"
#include "screen/keys.h"
#include "table/field_type.h"
#include "table/subject_definition.h"

namespace thb {
namespace {

bool Defined(const SubjectDefinition& subject, int line) {
  return FieldTypeOf(subject.field(line).type) != FieldType::kNone;
}

EditorMove Enter(int line, int column) {
  return {{line, column}, EditorCommand::kEnter, false};
}

// The end of the list: the first line below whose type is none; the last line that fits when
// all below are defined; line 1 from that last line.
int EndOfList(const SubjectDefinition& subject, int lines, int line) {
  if (line >= lines) return 1;
  for (int below = line + 1; below <= lines; ++below) {
    if (!Defined(subject, below)) return below;
  }
  return lines;
}

EditorMove NextColumn(int lines, EditorPlace at) {
  if (at.column < kDefinitionColumnCount) return Enter(at.line, at.column + 1);
  return Enter(at.line >= lines ? 1 : at.line + 1, kSequenceColumn);
}

EditorMove PreviousColumn(EditorPlace at) {
  if (at.column == kScreenRowColumn) return Enter(at.line, kLengthColumn);  // past "pos"
  if (at.column > kSequenceColumn) return Enter(at.line, at.column - 1);
  // The place stays as it is; the editor answers this beep by turning forward again when it was
  // only passing over a shown column.
  if (at.line == 1) return {at, EditorCommand::kEnter, true};
  return Enter(at.line - 1, kPrintColumnColumn);
}

}  // namespace

EditorMove MoveAfterEntry(const SubjectDefinition& subject, int lines, EditorPlace at,
                          uint8_t key) {
  // Lines is clamped first because it is the upper bound of the next clamp, which needs a bound of
  // at least 1; the cap keeps field() within the subject's definitions.
  lines = std::clamp(lines, 1, kFieldsPerSubject);
  at.line = std::clamp(at.line, 1, lines);
  switch (key) {
    case editor_key::kTab:
    case editor_key::kEnter:
      return NextColumn(lines, at);
    case editor_key::kShiftTab:
      return PreviousColumn(at);
    case editor_key::kUp:
      return Enter(at.line == 1 ? EndOfList(subject, lines, 1) : at.line - 1, at.column);
    case editor_key::kDown:
      // Down stops on a line of type none, so it does not run on through the empty lines below the
      // list.
      if (!Defined(subject, at.line)) return Enter(at.line, at.column);
      return Enter(at.line >= lines ? 1 : at.line + 1, at.column);
    case editor_key::kPgDn:
      return Enter(EndOfList(subject, lines, at.line), at.column);
    case editor_key::kPgUp:
    case editor_key::kCtrlHome:  // the type list's Esc
      return Enter(1, kSequenceColumn);
    case definition_key::kAltI:
      return {{at.line, kSequenceColumn}, EditorCommand::kInsert, false};
    case definition_key::kAltD:
      return {{at.line, kSequenceColumn}, EditorCommand::kDelete, false};
    case definition_key::kAltM:
      return {{at.line, kSequenceColumn}, EditorCommand::kMove, false};
    case editor_key::kF1:
      return {at, EditorCommand::kHelp, false};
    case editor_key::kEsc:
      return {at, EditorCommand::kLeave, false};
    default:
      return Enter(at.line, at.column);
  }
}

}  // namespace thb

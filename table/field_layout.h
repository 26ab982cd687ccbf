// Field layout operations: they keep a subject's 18 field definitions (its lines), their input
// routines, its formula slots and texts and the text of every one of its records in step while
// the data-definition editor reshapes the record layout. The data fields follow each other from
// character 1 in line order, and every record holds each data field's characters at the field's
// position; insert, delete, move, resize and a change of type keep it so.
//
// Pure: they change the table state in memory and never draw, beep or read a key. What the user
// is told (the record-size message, the beep of a refused insert) is the editor's to show from
// the results given back here. Lines are numbered 1..18; a line number out of range is ignored.
#pragma once

#include <cstdint>

#include "table/subject_definition.h"
#include "table/table_state.h"

namespace thb {

// How the data fields fit in a record text of 254 characters.
struct LayoutFit {
  bool fits = true;
  int overflowing = 0;  // data fields that would end behind character 254
  int end = 0;          // the last character the layout takes (0: no data field)
  friend bool operator==(const LayoutFit&, const LayoutFit&) = default;
};

// How the subject's data fields would fit if line `line` had length `length`; changes nothing.
LayoutFit FitWithLength(const SubjectDefinition& subject, int line, int length);

// Recalculate positions: each data field starts right behind the data field before it, the
// first at 1; lines of type none and of the arithmetic types keep their position. The positions
// are assigned even where the layout does not fit.
LayoutFit RecalculatePositions(SubjectDefinition& subject);

// Renumber: each line's sequence number becomes its line number, 0 where its type is none.
void Renumber(SubjectDefinition& subject);

// Resize data field `line` to `length`: the length and the positions change, and so does every
// record: text, dates, phone and choice gain blanks or lose characters at their end, number and
// dollar (right-aligned) at their front. A length that would make the layout end behind
// character 254 is refused: nothing changes, and the fit that refused it is returned.
LayoutFit ResizeField(TableState& state, int subject, int line, int length);

// What came of an insert, delete or move. A refused one changed nothing.
struct LayoutStep {
  enum class Refused : uint8_t {
    kNo,
    kNoSuchLine,      // a line number outside 1..18
    kListFull,        // an insert while line 18 is defined
    kFormulaTooLong,  // a formula text of the subject would pass its 36 characters
  };
  Refused refused = Refused::kNo;
  int formula_line = 0;  // kFormulaTooLong: the line of that formula, as it was

  explicit operator bool() const { return refused == Refused::kNo; }
};

// Insert, delete and move carry the subject's formula texts along as they carry the totals'
// field numbers: every field reference ("F4") is renamed to the line its field went to, and one
// that named a deleted field becomes F0, which names nothing (formula_references.h). A
// formula's slot number (its length byte) is no field number and never changes.

// Insert a blank definition on line `line`: the lines from it on move down one, with their
// routines and formula slots, and the totals' field numbers and formula texts follow the fields
// they name. Refused while line 18 is defined (its definition would be lost and its characters
// left behind in every record), and when a formula text would grow past its 36 characters ("F9"
// becoming "F10"). The records are untouched: a new field has length 0 until its length is
// entered.
LayoutStep InsertDefinition(TableState& state, int subject, int line);

// Delete the definition on line `line`: a data field's characters leave every record, the lines
// behind it move up one, its formula slot is freed, and the totals' field numbers and formula
// texts follow the fields they name; a number that named the deleted field becomes 0, which
// names nothing. Never refused: no formula text grows.
LayoutStep DeleteDefinition(TableState& state, int subject, int line);

// Move the definition on line `from` to stand before line `before` (19: behind line 18), with
// its routine, its formula slot and, for a data field, its characters in every record; the
// totals' field numbers and formula texts follow. Onto its own line or the line just below it
// nothing moves. Refused when a formula text would grow past its 36 characters. Sets
// records-changed in every case, as the editor's move always has.
LayoutStep MoveDefinition(TableState& state, int subject, int from, int before);

// Change the type of line `line`. A field that stops being a data field takes its characters
// out of every record; one that becomes a data field starts with length 0 and gets its blanks
// when its length is entered. Whenever a type that is not a data type is involved the length
// byte starts again from 0, so that a slot number or field number meant for the old type never
// names another field's formula or field. The line's sequence number becomes its line number (0
// for none), its routine is chosen from the new type (none keeps the one it had), and the
// positions are recalculated.
void ChangeFieldType(TableState& state, int subject, int line, uint8_t type);

}  // namespace thb

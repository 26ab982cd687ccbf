// How the data window hands the fields of a record to their per-field routines: the value text
// each type gets, the place the value is drawn at (one blank behind the field's title), the mode
// (a letter, or a total field's own number), and the record text an entry builds from the values
// the routines return. The text is always rebuilt from blanks and the data fields' values, so a
// record changed through the data window holds exactly its fields at their positions.
// Pure but for CallFieldRoutine: nothing here reads a key or touches the record list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/edit/field_routines.h"
#include "table/record.h"
#include "table/subject_definition.h"

namespace thb {

struct Thb;

using RecordText = PascalString<kRecordTextCapacity>;

// A record text of 254 blanks: the empty form, and each new record before it is entered.
RecordText BlankRecordText();

// Whether field j (1..18) of the subject is worked on at all: every type but none (codes above
// 10 count as none).
bool IsShownField(const SubjectDefinition& subject, int j);

// The characters of a record text from `position` (from 1) on, `length` of them, cut where the
// text ends; empty for position 0 or one past the text.
std::string_view CharactersAt(const RecordText& text, size_t position, size_t length);

// The characters of data field j in a record text: its length from its position, cut where the
// text ends. Empty for fields that store nothing.
std::string_view FieldCharacters(const SubjectDefinition& subject, int j, const RecordText& text);

// The value text the routine of field j gets. `characters` are what the field holds (its
// characters in the record, or its entry value while the record is entered); `text` is the
// record's text, which a subtotal reads its break field from.
//   text, dates, number, dollar, phone: the characters;
//   choice: the menu number as a character, then the stored position byte (0 for a blank);
//   subtotal: the break field's characters in the record;
//   formula, accumulator: empty.
std::string RoutineValue(const SubjectDefinition& subject, int j, std::string_view characters,
                         const RecordText& text);

// The whole call for field j: `mode` is kShowMode or kEnterMode, replaced by the field's own
// number for subtotal and accumulator fields; the value is drawn at the field's screen row and
// one blank behind its title.
FieldArgs RoutineArgs(const SubjectDefinition& subject, int j, uint8_t mode, std::string value);

// The interior column of the window where field j's title begins, and where its value begins.
int TitleColumn(const SubjectDefinition& subject, int j);
int ValueColumn(const SubjectDefinition& subject, int j);

// Runs the routine the table chose for field j of the subject.
std::string CallFieldRoutine(Thb& thb, int subject, int j, const FieldArgs& args);

// What one entered field keeps from the text its routine returned: number and dollar fields the
// rightmost characters, as many as the field's length; a choice field its position byte (a
// blank when nothing is chosen); any other field the text as it came.
std::string EntryValueOf(const SubjectDefinition& subject, int j, std::string_view returned);

// The record text an entry builds: 254 blanks, then each data field's entry value at its
// position (a value never reaches past its field's length, nor past character 254).
using EntryValues = std::array<std::string, kFieldsPerSubject>;
RecordText BuildRecordText(const SubjectDefinition& subject, const EntryValues& values);

}  // namespace thb

// A record's text as the data fields make it: the characters each data field holds, the value an
// entered field keeps, and the record text an entry builds from those values. The text is always
// rebuilt from blanks and the data fields' values, so a record changed through the data window or
// an import holds exactly its fields at their positions.
// Pure: nothing here draws, reads a key or touches a record list.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "table/record.h"
#include "table/subject_definition.h"

namespace thb {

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

// What one entered field keeps from the text its routine returned: number and dollar fields the
// rightmost characters, as many as the field's length; a choice field its position byte (a
// blank when nothing is chosen); any other field the text as it came.
std::string EntryValueOf(const SubjectDefinition& subject, int j, std::string_view returned);

// The record text an entry builds: 254 blanks, then each data field's entry value at its
// position (a value never reaches past its field's length, nor past character 254).
using EntryValues = std::array<std::string, kFieldsPerSubject>;
RecordText BuildRecordText(const SubjectDefinition& subject, const EntryValues& values);

}  // namespace thb

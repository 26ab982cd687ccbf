// How the data window hands the fields of a record to their per-field routines: the value text
// each type gets, the place the value is drawn at (one blank behind the field's title) and the
// mode (a letter, or a total field's own number). The record text an entry builds from the
// values the routines return is fields/record_text.h's.
// Pure but for CallFieldRoutine: nothing here reads a key or touches the record list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fields/record_text.h"
#include "main/edit/field_routines.h"
#include "table/record.h"
#include "table/subject_definition.h"

namespace thb {

struct Thb;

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

}  // namespace thb

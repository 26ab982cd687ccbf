#include "main/core/data_window_entry.h"

#include "fields/choice_list.h"
#include "main/base/thb_state.h"
#include "main/core/data_window_fields.h"
#include "main/core/data_window_show.h"
#include "platform/program_end.h"
#include "screen/keys.h"
#include "table/field_type.h"

namespace thb {
namespace {

bool FieldTakesEntry(const Thb& thb, const SubjectDefinition& subject, int j) {
  const FieldDefinition& field = subject.field(j);
  if (!IsDataField(field.type)) return false;
  if (FieldTypeOf(field.type) != FieldType::kChoice) return true;
  return !BuildChoiceList(thb.table.definitions.choice_table, field.second).empty();
}

// Where Shift-Tab leads from field f: the field before it, but not below 1. Going back passes
// over the fields that only show, each handing on the Shift-Tab it was reached with, and a field
// of type none sends the entry forward again. Where neither of those reaches a field that takes
// an entry, going back would pass the same fields over and over and the entry would never end:
// f is entered again instead, as the first field is.
int FieldBefore(const Thb& thb, const SubjectDefinition& subject, int f) {
  for (int j = f - 1; j >= 1; --j) {
    if (FieldTakesEntry(thb, subject, j)) return f - 1;
    if (!IsShownField(subject, j)) return f;
  }
  return f;
}

bool CancelsTheEntry(uint8_t key) {
  return key == editor_key::kCtrlX || key == editor_key::kEsc;
}

}  // namespace

bool SubjectTakesEntry(const Thb& thb, int subject_index) {
  const SubjectDefinition& subject = thb.table.definitions.subject(subject_index);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    if (FieldTakesEntry(thb, subject, j)) return true;
  }
  return false;
}

EntryResult EnterRecord(Thb& thb, int subject_index, Record& record, size_t number, size_t count) {
  const SubjectDefinition& subject = thb.table.definitions.subject(subject_index);
  WriteRecordCounter(thb, number, count, true);

  EntryValues values;
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    values[static_cast<size_t>(j - 1)] = FieldCharacters(subject, j, record.text);
  }
  thb.field_values.Clear();
  // Fields that only show hand on the key the entry reached them with; the key left over from
  // an earlier entry or command must not be taken for one typed in this record.
  thb.editor.last_entry_key = 0;

  const EntryValues before = values;
  try {
    int f = 1;
    while (f <= kFieldsPerSubject) {
      if (!IsShownField(subject, f)) {
        ++f;
        continue;
      }
      std::string& value = values[static_cast<size_t>(f - 1)];
      std::string routine_value = RoutineValue(subject, f, value, record.text);
      const std::string returned = CallFieldRoutine(
          thb, subject_index, f, RoutineArgs(subject, f, kEnterMode, std::move(routine_value)));
      if (IsDataField(subject.field(f).type)) value = EntryValueOf(subject, f, returned);

      const uint8_t key = thb.editor.last_entry_key;
      if (CancelsTheEntry(key)) return EntryResult::kCancelled;
      f = key == editor_key::kShiftTab ? FieldBefore(thb, subject, f) : f + 1;
    }
  } catch (const ProgramEnd& end) {
    if (end.signal == 0) throw;
    // The orderly end a signal asks for saves the table: what was typed goes with it.
    if (values != before) record.text = BuildRecordText(subject, values);
    throw;
  }
  record.text = BuildRecordText(subject, values);
  return EntryResult::kDone;
}

}  // namespace thb

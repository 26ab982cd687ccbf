/*
 * Examines a decoded table for values that do not fit together and returns each finding as a line
 * of text. The table is only read, an empty result means that nothing was found, and the checks
 * can run in any order. Layout is checked for one subject at a time, the other checks cover all
 * the definitions, and the TableState overload adds the records in memory. Messages number
 * subjects from 0 and everything else from 1.
 */
#include "table/table_check.h"

#include "table/field_type.h"

namespace thb {

namespace {

std::string FieldName(int j) {
  return "field " + std::to_string(j);
}

// N comes from the type of the text, so the message names the right capacity: a subject title with
// length byte 45 is reported as above 40.
template <size_t N>
void NoteOverlong(const PascalString<N>& text, const std::string& where,
                  std::vector<std::string>& found) {
  if (!text.overlong()) return;
  found.push_back(where + ": length byte " + std::to_string(text.length_byte()) +
                  " above its capacity " + std::to_string(N));
}

}  // namespace

// Stops at the first type 0: types 3, 5, 0, 2 give 2, and the field behind the gap is left to
// FindLayoutProblems.
int DefinedFieldCount(const SubjectDefinition& subject) {
  int count = 0;
  while (count < kFieldsPerSubject && subject.field(count + 1).type != 0) ++count;
  return count;
}

// One field can give several messages, since an unknown type or a wrong sequence does not end its
// checks.
std::vector<std::string> FindLayoutProblems(const SubjectDefinition& subject) {
  std::vector<std::string> problems;
  const int defined = DefinedFieldCount(subject);
  // The column at which the next data field has to start, counted from 1.
  size_t next_position = 1;
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    if (j > defined) {
      if (field.type != 0) problems.push_back(FieldName(j) + " is defined behind a gap");
      continue;
    }
    if (field.type > kLastFieldTypeCode) {
      problems.push_back(FieldName(j) + " has unknown type " + std::to_string(field.type));
    }
    if (field.sequence != j) {
      problems.push_back(FieldName(j) + " has sequence " + std::to_string(field.sequence));
    }
    // Other fields leave next_position as it is, so the data fields around them must still join.
    if (!IsDataField(field.type)) continue;
    // A fixed length of 0 means that the type does not prescribe one.
    const uint8_t fixed = FixedLengthOf(field.type);
    if (fixed != 0 && field.length != fixed) {
      problems.push_back(FieldName(j) + " of type " + std::string(FieldTypeName(field.type)) +
                         " has length " + std::to_string(field.length) + ", not " +
                         std::to_string(fixed));
    }
    if (field.length == 0) problems.push_back(FieldName(j) + " has length 0");
    if (field.position != next_position) {
      problems.push_back(FieldName(j) + " starts at " + std::to_string(field.position) +
                         ", not at " + std::to_string(next_position));
    }
    // Goes on from where the field really starts, so one shifted field is reported once: if 21 is
    // expected and a field of length 5 starts at 25, the next is expected at 30.
    next_position = static_cast<size_t>(field.position) + field.length;
    // The last column used is next_position - 1: position 250 with length 5 ends at 254 and fits,
    // length 6 does not.
    if (next_position - 1 > kRecordTextCapacity) {
      problems.push_back(FieldName(j) + " ends at " + std::to_string(next_position - 1) +
                         ", behind character " + std::to_string(kRecordTextCapacity));
    }
  }
  return problems;
}

std::vector<std::string> FindNumbersOutOfRange(const TableDefinitions& definitions) {
  std::vector<std::string> found;
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = definitions.subject(s);
    const std::string name = "subject " + std::to_string(s);
    // in_use() accepts 0 alone, so a flag of 7 already makes the subject count as free, and its
    // fields are not examined.
    if (subject.free_flag != SubjectDefinition::kInUse &&
        subject.free_flag != SubjectDefinition::kFree) {
      found.push_back(name + " has free flag " + std::to_string(subject.free_flag) +
                      " (0 is in use, 1 free) and is taken as free");
      continue;
    }
    if (!subject.in_use()) continue;
    for (int j = 1; j <= DefinedFieldCount(subject); ++j) {
      const FieldDefinition& field = subject.field(j);
      // In a formula field the length byte holds a slot number, not a number of columns.
      if (FieldTypeOf(field.type) == FieldType::kFormula && field.length > kFormulaSlotCount) {
        found.push_back(name + ": " + FieldName(j) + " names formula slot " +
                        std::to_string(field.length) + ", beyond the " +
                        std::to_string(kFormulaSlotCount));
      }
      // A choice field keeps its menu number in `second`.
      if (FieldTypeOf(field.type) == FieldType::kChoice && field.second > kChoiceMenuCount) {
        found.push_back(name + ": " + FieldName(j) + " names choice menu " +
                        std::to_string(field.second) + ", beyond the " +
                        std::to_string(kChoiceMenuCount));
      }
    }
  }
  return found;
}

std::vector<std::string> FindSubjectGaps(const TableDefinitions& definitions) {
  std::vector<std::string> gaps;
  // Stays -1 until a free slot is met, then keeps the first one: with slots 2 and 4 free and 3 and
  // 5 in use, both are reported as behind 2.
  int first_free = -1;
  for (int s = 0; s < kSubjectCount; ++s) {
    const bool in_use = definitions.subject(s).in_use();
    if (!in_use && first_free < 0) first_free = s;
    if (in_use && first_free >= 0) {
      gaps.push_back("subject " + std::to_string(s) + " is in use behind free subject " +
                     std::to_string(first_free) + " and cannot be reached");
    }
  }
  return gaps;
}

// Free subjects and undefined fields are examined too, unlike in FindNumbersOutOfRange.
std::vector<std::string> FindOverlongTexts(const TableDefinitions& d) {
  std::vector<std::string> found;
  for (int s = 0; s < kSubjectCount; ++s) {
    const std::string subject = "subject " + std::to_string(s);
    NoteOverlong(d.subject(s).title, subject + " title", found);
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      NoteOverlong(d.subject(s).field(j).title, subject + " " + FieldName(j) + " title", found);
    }
  }
  for (int n = 1; n <= kWindowCount; ++n) {
    NoteOverlong(d.window_setup.window(n).name, "window " + std::to_string(n) + " name", found);
  }
  for (int m = 1; m <= kChoiceMenuCount; ++m) {
    NoteOverlong(d.choice_table.name(m), "choice menu " + std::to_string(m) + " name", found);
  }
  for (int e = 1; e <= kChoiceEntryCount; ++e) {
    const std::string entry = "choice entry " + std::to_string(e);
    NoteOverlong(d.choice_table.entry(e).code, entry + " code", found);
    NoteOverlong(d.choice_table.entry(e).text, entry + " text", found);
  }
  int code = 1;
  for (const PrinterCodes::Code* printer : d.printer_codes.codes()) {
    // The number advances for sound codes as well, because the argument is built before the test;
    // 1 is reset and 9 general_setup.
    NoteOverlong(*printer, "printer code " + std::to_string(code++), found);
  }
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    NoteOverlong(d.formula_table.slot(n).text, "formula slot " + std::to_string(n), found);
  }
  return found;
}

void NoteOverlongRecord(int subject, size_t number, const Record& record,
                        std::vector<std::string>& found) {
  // Most records are sound: their place is only put into words for one that is not.
  if (!record.text.overlong()) return;
  NoteOverlong(record.text,
               "subject " + std::to_string(subject) + " record " + std::to_string(number), found);
}

std::vector<std::string> FindOverlongTexts(const TableState& state) {
  std::vector<std::string> found = FindOverlongTexts(state.definitions);
  for (int s = 0; s < kSubjectCount; ++s) {
    // Read through a const pointer, so the check does not count as a change of the list and its
    // stamps stay valid.
    const RecordList* list = state.list(s);
    if (list == nullptr) continue;
    for (size_t r = 0; r < list->size(); ++r) NoteOverlongRecord(s, r + 1, (*list)[r], found);
  }
  return found;
}

}  // namespace thb

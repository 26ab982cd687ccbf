// SubjectBuilder: lays out a subject's fields for a test, and makes the stored records of it.
// Fields are added one after another (each data field's characters right behind the previous
// one's, from position 1) or set by number; the builder never chooses field routines, which is
// thb's business (ChooseRoutines) once the layout is done.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "table/field_type.h"
#include "table/record.h"
#include "table/subject_definition.h"

namespace thb {

class SubjectBuilder {
 public:
  explicit SubjectBuilder(SubjectDefinition& subject) : subject_(subject) {}

  // Takes every field off, so the next Add is field 1 at position 1.
  void Clear() {
    subject_.fields.fill(FieldDefinition::Blank());
    next_position_ = 1;
  }

  // Adds the first free field: a data field takes `length` characters after the data fields added
  // before it; a total's `length` names its summed field. `row` 0 puts it on the row of its
  // number.
  FieldDefinition& Add(FieldType type, std::string_view title, int length, int second = 0,
                       int row = 0, int column = 2) {
    int j = 1;
    while (j < kFieldsPerSubject && subject_.field(j).type != 0) ++j;
    FieldDefinition& f = Define(j, type, length, second);
    f.screen_row = static_cast<uint8_t>(row != 0 ? row : j);
    f.screen_column = static_cast<uint8_t>(column);
    f.title.Assign(title);
    if (IsDataField(f.type)) {
      f.position = static_cast<uint8_t>(next_position_);
      next_position_ += length;
    }
    return f;
  }

  // Sets field j: its type, length, second byte and record position, numbered j on row j.
  FieldDefinition& Define(int j, FieldType type, int length, int second = 0, int position = 0) {
    FieldDefinition& f = subject_.field(j);
    f.type = static_cast<uint8_t>(type);
    f.length = static_cast<uint8_t>(length);
    f.second = static_cast<uint8_t>(second);
    f.position = static_cast<uint8_t>(position);
    f.sequence = static_cast<uint8_t>(j);
    f.screen_row = static_cast<uint8_t>(j);
    return f;
  }

  // A bare definition: type, length, second byte and record position, the rest as a blank slot
  // has it (no number, place or title), for tests that set the fields of a layout themselves.
  static FieldDefinition FieldOf(FieldType type, int length, int second = 0, int position = 0) {
    FieldDefinition f = FieldDefinition::Blank();
    f.type = static_cast<uint8_t>(type);
    f.length = static_cast<uint8_t>(length);
    f.second = static_cast<uint8_t>(second);
    f.position = static_cast<uint8_t>(position);
    return f;
  }

  // A stored record of subject `subject`: `text` from position 1, padded to 254 characters.
  static Record RecordOf(std::string text, int subject = 0) {
    text.resize(kRecordTextCapacity, ' ');
    Record record;
    record.subject = static_cast<uint8_t>(subject);
    record.text.Assign(text);
    return record;
  }

  // A record text of the subject: 254 characters, each given field's value at its position,
  // right-aligned in number and dollar fields as the data window stores them.
  static std::string RecordText(const SubjectDefinition& subject,
                                const std::map<int, std::string>& values) {
    std::string text(kRecordTextCapacity, ' ');
    for (const auto& [j, value] : values) {
      const FieldDefinition& f = subject.field(j);
      const bool right = f.type == static_cast<uint8_t>(FieldType::kNumber) ||
                         f.type == static_cast<uint8_t>(FieldType::kDollar);
      const size_t at = f.position - 1u + (right ? f.length - value.size() : 0);
      text.replace(at, value.size(), value);
    }
    return text;
  }

 private:
  SubjectDefinition& subject_;
  int next_position_ = 1;
};

}  // namespace thb

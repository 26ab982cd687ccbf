#include "fields/record_text.h"

#include <algorithm>

#include "table/field_type.h"

namespace thb {
namespace {

constexpr char kBlank = ' ';
// What a choice field's routine hands back for a position that holds a blank: nothing chosen.
constexpr char kNothingChosen = '\0';

FieldType TypeOf(const SubjectDefinition& subject, int j) {
  return FieldTypeOf(subject.field(j).type);
}

}  // namespace

std::string_view CharactersAt(const RecordText& text, size_t position, size_t length) {
  if (position == 0 || position > text.length()) return {};
  const std::string_view chars = text.view();
  return chars.substr(position - 1, length);
}

RecordText BlankRecordText() {
  RecordText text;
  text.Assign(std::string(kRecordTextCapacity, kBlank));
  return text;
}

bool IsShownField(const SubjectDefinition& subject, int j) {
  return TypeOf(subject, j) != FieldType::kNone;
}

std::string_view FieldCharacters(const SubjectDefinition& subject, int j, const RecordText& text) {
  const FieldDefinition& field = subject.field(j);
  if (!IsDataField(field.type)) return {};
  return CharactersAt(text, field.position, field.length);
}

std::string EntryValueOf(const SubjectDefinition& subject, int j, std::string_view returned) {
  const FieldDefinition& field = subject.field(j);
  switch (TypeOf(subject, j)) {
    case FieldType::kNumber:
    case FieldType::kDollar:
      if (returned.size() > field.length) returned.remove_prefix(returned.size() - field.length);
      return std::string(returned);
    case FieldType::kChoice: {
      // The routine hands back the menu number and the position; the record keeps the position,
      // and a blank where nothing was chosen, as a record that was never entered does.
      const char position = returned.size() > 1 ? returned[1] : kNothingChosen;
      return std::string(1, position == kNothingChosen ? kBlank : position);
    }
    default:
      return std::string(returned);
  }
}

RecordText BuildRecordText(const SubjectDefinition& subject, const EntryValues& values) {
  std::string text(kRecordTextCapacity, kBlank);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    if (!IsDataField(field.type) || field.position == 0) continue;
    const size_t start = field.position - 1u;
    if (start >= text.size()) continue;
    // A value never reaches past its own field, whatever its routine handed back: the
    // characters behind it belong to the next field.
    const std::string& value = values[static_cast<size_t>(j - 1)];
    const size_t n = std::min({value.size(), size_t{field.length}, text.size() - start});
    text.replace(start, n, value, 0, n);
  }
  RecordText built;
  built.Assign(text);
  return built;
}

}  // namespace thb

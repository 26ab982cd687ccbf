#include "main/core/data_window_fields.h"

#include "main/base/thb_state.h"
#include "table/field_type.h"

namespace thb {
namespace {

// The title begins two columns right of the field's screen column, and the value one blank after
// the title.
constexpr int kTitleOffset = 2;
constexpr int kBlankAfterTitle = 1;

constexpr char kBlank = ' ';
// What a choice field's value carries for a position that holds a blank: nothing chosen.
constexpr char kNothingChosen = '\0';

const FieldDefinition& Field(const SubjectDefinition& subject, int j) {
  return subject.field(j);
}

FieldType TypeOf(const SubjectDefinition& subject, int j) {
  return FieldTypeOf(Field(subject, j).type);
}

}  // namespace

std::string RoutineValue(const SubjectDefinition& subject, int j, std::string_view characters,
                         const RecordText& text) {
  const FieldDefinition& field = Field(subject, j);
  switch (TypeOf(subject, j)) {
    case FieldType::kChoice: {
      std::string value(1, static_cast<char>(field.second));
      const char stored = characters.empty() ? kBlank : characters.front();
      value += stored == kBlank ? kNothingChosen : stored;
      return value;
    }
    case FieldType::kSubtotal: {
      const int break_field = field.second;
      if (break_field < 1 || break_field > kFieldsPerSubject) return {};
      return std::string(FieldCharacters(subject, break_field, text));
    }
    case FieldType::kFormula:
    case FieldType::kAccumulator:
    case FieldType::kNone:
      return {};
    default:
      return std::string(characters);
  }
}

int TitleColumn(const SubjectDefinition& subject, int j) {
  return Field(subject, j).screen_column + kTitleOffset;
}

int ValueColumn(const SubjectDefinition& subject, int j) {
  // One blank behind the title, wherever the window stands on the screen: the value's column is
  // inside the window, as the title's is.
  const FieldDefinition& field = Field(subject, j);
  return TitleColumn(subject, j) + static_cast<int>(field.title.length()) + kBlankAfterTitle;
}

FieldArgs RoutineArgs(const SubjectDefinition& subject, int j, uint8_t mode, std::string value) {
  const FieldDefinition& field = Field(subject, j);
  FieldArgs args;
  const FieldType type = TypeOf(subject, j);
  const bool total = type == FieldType::kSubtotal || type == FieldType::kAccumulator;
  args.mode = total ? static_cast<uint8_t>(j) : mode;
  args.type = field.type;
  args.row = field.screen_row;
  args.column = ValueColumn(subject, j);
  args.length = field.length;
  args.value = std::move(value);
  args.field_number = j;
  if (type == FieldType::kSubtotal && field.second >= 1 && field.second <= kFieldsPerSubject) {
    const FieldDefinition& break_field = subject.field(field.second);
    args.break_position = break_field.position;
    args.break_length = break_field.length;
  }
  return args;
}

std::string CallFieldRoutine(Thb& thb, int subject, int j, const FieldArgs& args) {
  return RunFieldRoutine(thb.table.routine(subject, j), thb, args);
}

}  // namespace thb

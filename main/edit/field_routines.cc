// The data routines of the per-field form and the dispatch from the table's routine choice.
#include "main/edit/field_routines.h"

#include <algorithm>
#include <array>
#include <string>

#include "fields/pictures.h"
#include "main/base/thb_state.h"
#include "main/edit/edit_field.h"

namespace thb {
namespace {

// Dates and phone numbers are stored from the field's position on, as many characters as were
// typed: a field whose length byte is shorter than its picture (a damaged or hand-made table
// file) takes no more digits than it has room for, so none lands on the next field.
std::string EditDigits(Thb& thb, const FieldArgs& args, std::string_view picture, int limit) {
  thb.editor.help_number = kInputEditorHelp;
  thb.editor.accepted = DigitCharacters();
  const int room = std::min(limit, std::max(args.length, 0));
  return EditField(thb, args.mode, args.type, room, args.row, args.column, args.value, picture);
}

// Number and dollar values are blank-padded on the left to the editor's width, so a short
// field still lines up right-aligned in its picture. The record keeps only the rightmost
// length characters of what comes back, so the editor takes no more than that: a digit typed
// beyond them would show on the screen and never reach the record.
std::string EditAmount(Thb& thb, const FieldArgs& args, const CodeSet& accepted,
                       std::string_view picture, int limit) {
  thb.editor.help_number = kInputEditorHelp;
  thb.editor.accepted = accepted;
  const int room = std::max(args.length, 0);
  std::string text = EditField(thb, args.mode, args.type, limit, args.row, args.column,
                               RightAligned(args.value, limit), picture, room);
  StoreFieldValue(thb.field_values, args.field_number, args.type, text);
  return text;
}

// Indexed by FieldRoutine.
constexpr std::array<FieldRoutineFunction, 10> kRoutines = {
    &NoField,         // kUnset
    &FormulaField,    // kFormula
    &TotalField,      // kTotal
    &TextField,       // kText
    &DateField,       // kDate
    &MonthYearField,  // kMonthYear
    &NumberField,     // kNumber
    &DollarField,     // kDollar
    &PhoneField,      // kPhone
    &ChoiceField,     // kChoice
};
static_assert(static_cast<size_t>(FieldRoutine::kChoice) + 1 == kRoutines.size());

}  // namespace

std::string TextField(Thb& thb, const FieldArgs& args) {
  thb.editor.help_number = kInputEditorHelp;
  thb.editor.accepted = TextCharacters();
  const std::string picture(static_cast<size_t>(std::max(args.length, 0)), kPictureCell);
  return EditField(thb, args.mode, args.type, args.length, args.row, args.column, args.value,
                   picture);
}

std::string DateField(Thb& thb, const FieldArgs& args) {
  return EditDigits(thb, args, kDatePicture, kDateLimit);
}

std::string MonthYearField(Thb& thb, const FieldArgs& args) {
  return EditDigits(thb, args, kMonthYearPicture, kMonthYearLimit);
}

std::string PhoneField(Thb& thb, const FieldArgs& args) {
  return EditDigits(thb, args, kPhonePicture, kPhoneLimit);
}

std::string NumberField(Thb& thb, const FieldArgs& args) {
  return EditAmount(thb, args, DigitCharacters(), kNumberPicture, kNumberLimit);
}

std::string DollarField(Thb& thb, const FieldArgs& args) {
  return EditAmount(thb, args, DollarCharacters(), kDollarPicture, kDollarLimit);
}

std::string NoField(Thb&, const FieldArgs& args) {
  return args.value;
}

FieldRoutineFunction FieldRoutineFunctionOf(FieldRoutine routine) {
  const auto index = static_cast<size_t>(routine);
  return index < kRoutines.size() ? kRoutines[index] : &NoField;
}

}  // namespace thb

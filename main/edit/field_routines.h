// The per-field input routines: one common form for every field type, through which the data
// window shows a field's value (mode "D") or lets the user enter it (mode "G"), and the dispatch
// from the routine the table chose for a field slot (FieldRoutine) to the routine itself.
//
// A routine draws its value at the field's place in the current window, stores the field's
// numeric value in FieldValues where its type has one, and returns the new value text. On Esc
// the text passed in comes back. The key that ended an entry is left in the editor state's last
// entry key; a routine that only shows leaves that key as it was, so the data window passes over
// such fields in the direction it was already moving. Routines never touch the record list: the
// data window builds the record text from what they return.
#pragma once

#include <cstdint>
#include <string>

#include "table/field_routine.h"

namespace thb {

struct Thb;

// Modes: show the value only, or show it and let the user edit it. Subtotal and accumulator
// routines get their field's own number (1..18) in place of a mode and always only show.
inline constexpr uint8_t kShowMode = 'D';   // 68
inline constexpr uint8_t kEnterMode = 'G';  // 71

struct FieldArgs {
  uint8_t mode = kShowMode;
  uint8_t type = 0;  // the field's type code
  // Where the value begins: it is drawn at interior row row + 1, interior column `column` of
  // the current window.
  int row = 0;
  int column = 0;
  int length = 0;     // the field's length byte
  std::string value;  // the field's text as cut from the record (choice: menu byte, position)

  // What the data window hands along beside the common form: the number (1..18) of the field
  // being worked on, where its value goes in FieldValues, and for a subtotal the place of its
  // break field in the record.
  int field_number = 0;
  int break_position = 0;
  int break_length = 0;
};

using FieldRoutineFunction = std::string (*)(Thb& thb, const FieldArgs& args);

// The data routines (field_routines.cc).
std::string TextField(Thb& thb, const FieldArgs& args);
std::string DateField(Thb& thb, const FieldArgs& args);
std::string MonthYearField(Thb& thb, const FieldArgs& args);
std::string NumberField(Thb& thb, const FieldArgs& args);
std::string DollarField(Thb& thb, const FieldArgs& args);
std::string PhoneField(Thb& thb, const FieldArgs& args);
// Given to a field the data-definition editor clears; does nothing and returns the value.
std::string NoField(Thb& thb, const FieldArgs& args);

// The computed and chosen types (formula_field.cc, total_field.cc, choice_field.cc).
std::string FormulaField(Thb& thb, const FieldArgs& args);
std::string TotalField(Thb& thb, const FieldArgs& args);
std::string ChoiceField(Thb& thb, const FieldArgs& args);

// The routine of a table's choice; a slot whose type has always been none gets NoField.
FieldRoutineFunction FieldRoutineFunctionOf(FieldRoutine routine);

inline std::string RunFieldRoutine(FieldRoutine routine, Thb& thb, const FieldArgs& args) {
  return FieldRoutineFunctionOf(routine)(thb, args);
}

}  // namespace thb

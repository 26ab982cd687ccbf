// Stand-ins for the formula, totals and choice routines until those are built: each shows its
// field as an empty one of its kind and edits nothing. Formula and total fields show 0.00 in
// their picture and store 0; a choice field shows the blanks of an entry not chosen. The value
// passed in comes back unchanged, so the record keeps what it holds.
// This file is the one place to replace: whoever adds FormulaField, TotalField and ChoiceField
// removes it.
#include <string>

#include "main/core/thb_state.h"
#include "main/fields/edit_field.h"
#include "main/fields/field_routine.h"
#include "main/fields/pictures.h"

namespace thb {
namespace {

constexpr std::string_view kNoValue = "0";
// An entry text is drawn padded to this width.
constexpr int kChoiceEntryWidth = 21;

std::string ShowNoValue(Thb& thb, const FieldArgs& args) {
  const std::string shown = EditField(thb, kShowMode, args.type, kTotalLimit, args.row, args.column,
                                      kNoValue, kTotalPicture);
  thb.field_values.Set(args.field_number, 0);
  return shown;
}

}  // namespace

std::string FormulaField(Thb& thb, const FieldArgs& args) {
  return ShowNoValue(thb, args);
}

std::string TotalField(Thb& thb, const FieldArgs& args) {
  return ShowNoValue(thb, args);
}

std::string ChoiceField(Thb& thb, const FieldArgs& args) {
  thb.windows.SetWritePosInWindow(args.row + 1, args.column);
  thb.video.WriteHere(thb.descriptor(kDataWindowColours).attr, std::string(kChoiceEntryWidth, ' '));
  return args.value;
}

}  // namespace thb

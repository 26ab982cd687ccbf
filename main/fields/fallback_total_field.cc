// Stands in for TotalField until that routine is built: the subtotal or accumulator field shows
// 0.00 in its picture, stores 0 in FieldValues and edits nothing. Whoever adds TotalField removes
// this file.
#include <string>

#include "main/core/thb_state.h"
#include "main/fields/edit_field.h"
#include "main/fields/field_routine.h"
#include "main/fields/pictures.h"

namespace thb {

std::string TotalField(Thb& thb, const FieldArgs& args) {
  constexpr std::string_view kNoValue = "0";
  std::string shown = EditField(thb, kShowMode, args.type, kTotalLimit, args.row, args.column,
                                kNoValue, kTotalPicture);
  thb.field_values.Set(args.field_number, 0);
  return shown;
}

}  // namespace thb

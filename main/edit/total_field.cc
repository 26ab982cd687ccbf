#include "main/edit/total_field.h"

#include <string>

#include "fields/pictures.h"
#include "main/core/thb_state.h"
#include "main/edit/edit_field.h"
#include "main/edit/formula_field.h"

namespace thb {

int TotalFieldNumber(const FieldArgs& args) {
  if (args.mode >= 1 && args.mode <= kFieldsPerSubject) return args.mode;
  return args.field_number;
}

std::string TotalField(Thb& thb, const FieldArgs& args) {
  const TableState& table = thb.table;
  const double total =
      thb.totals.For(table, table.context.subject).Total(TotalFieldNumber(args), args.value);
  std::string shown = EditField(thb, kShowMode, args.type, kTotalLimit, args.row, args.column,
                                ComputedValueText(total), kTotalPicture);
  StoreFieldValue(thb.field_values, args.field_number, args.type, shown);
  return shown;
}

}  // namespace thb

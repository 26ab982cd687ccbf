#include "main/edit/formula_field.h"

#include "fields/pictures.h"
#include "main/base/thb_state.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"

namespace thb {

std::string FormulaField(Thb& thb, const FieldArgs& args) {
  const TableDefinitions& table = thb.table.definitions;
  const std::array<uint8_t, kFormulaFieldCount> types =
      FieldTypesOf(table, thb.table.context.subject);
  const FormulaResult result =
      EvaluateFormula(FormulaTextOf(table, args.length), {thb.field_values.values(), types});
  std::string shown = EditField(thb, kShowMode, args.type, kTotalLimit, args.row, args.column,
                                ComputedValueText(result.value), kTotalPicture);
  StoreFieldValue(thb.field_values, args.field_number, args.type, shown);
  return shown;
}

}  // namespace thb

#include "main/edit/total_field.h"

#include <string>

#include "fields/pictures.h"
#include "fields/total_walk.h"
#include "main/base/thb_state.h"
#include "main/edit/edit_field.h"
#include "main/edit/formula_field.h"
#include "table/field_type.h"

namespace thb {

int TotalFieldNumber(const FieldArgs& args) {
  if (args.mode >= 1 && args.mode <= kFieldsPerSubject) return args.mode;
  return args.field_number;
}

std::string TotalField(Thb& thb, const FieldArgs& args) {
  const TableState& table = thb.table;
  const int field = TotalFieldNumber(args);
  const double total = thb.totals.For(table, table.context.subject).Total(field, args.value);
  const TotalPlan plan = PlanTotal(table.definitions.subject(table.context.subject), field);
  if (plan.counts) {
    // A count of a number field shows as the number it is, grouped, in the total's cells.
    const double count = TotalFieldValue(plan, total);
    std::string cells =
        RightAligned(GroupedInFull(ComputedValueText(count / 100), false), kTotalLimit);
    const std::string picture(cells.size(), kPictureCell);
    EditField(thb, kShowMode, static_cast<uint8_t>(FieldType::kText), kTotalLimit, args.row,
              args.column, cells, picture);
    thb.field_values.Set(args.field_number, count);
    return cells;
  }
  std::string shown = EditField(thb, kShowMode, args.type, kTotalLimit, args.row, args.column,
                                ComputedValueText(total), kTotalPicture);
  StoreFieldValue(thb.field_values, args.field_number, args.type, shown);
  return shown;
}

}  // namespace thb

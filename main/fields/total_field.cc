#include "main/fields/total_field.h"

#include <string>

#include "main/core/thb_state.h"
#include "main/fields/edit_field.h"
#include "main/fields/formula_field.h"
#include "main/fields/pictures.h"

namespace thb {

int TotalFieldNumber(const FieldArgs& args) {
  // Letter codes start at 65, above the field numbers, so the ranges cannot overlap.
  if (args.mode >= 1 && args.mode <= kFieldsPerSubject) return args.mode;
  return args.field_number;
}

std::string TotalField(Thb& thb, const FieldArgs& args) {
  double total = 0;
  const int subject = thb.table.context.subject;
  const RecordList* records =
      subject >= 0 && subject < kSubjectCount ? thb.table.current_list() : nullptr;
  if (records != nullptr) {
    const TotalPlan plan = PlanTotal(thb.table.definitions.subject(subject), TotalFieldNumber(args));
    total = TotalOverRecords(*records, plan, args.value);
  }
  std::string shown = EditField(thb, kShowMode, args.type, kTotalLimit, args.row, args.column,
                                ComputedValueText(total), kTotalPicture);
  StoreFieldValue(thb.field_values, args.field_number, args.type, shown);
  return shown;
}

}  // namespace thb

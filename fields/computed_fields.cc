#include "fields/computed_fields.h"

#include "fields/computed_values.h"
#include "fields/formula_evaluator.h"
#include "fields/total_walk.h"
#include "table/field_type.h"

namespace thb {

ComputedFields::ComputedFields(const TableDefinitions& definitions, int subject,
                               const RecordList& records)
    : definitions_(definitions),
      subject_index_(subject),
      subject_(definitions.subject(subject)),
      records_(records) {
  types_ = FieldTypesOf(definitions, subject);
  bool formula_after = false;
  for (int j = kFieldValueCount; j >= 1; --j) {
    read_later_[static_cast<size_t>(j - 1)] = formula_after;
    if (FieldTypeOf(types_[static_cast<size_t>(j - 1)]) == FieldType::kFormula)
      formula_after = true;
  }
}

double ComputedFields::TotalFor(int field, const Record& record) {
  if (!totals_) totals_.emplace(definitions_, subject_index_, records_);
  const TotalPlan plan = PlanTotal(subject_, field);
  return TotalFieldValue(plan,
                         totals_->Total(field, plan.subtotal ? BreakValueOf(record, plan) : ""));
}

const FieldValues& ComputedFields::Compute(const Record& record) {
  values_.Clear();
  for (int j = 1; j <= kFieldValueCount; ++j) {
    const FieldDefinition& field = subject_.field(j);
    const size_t at = static_cast<size_t>(j - 1);
    switch (FieldTypeOf(field.type)) {
      case FieldType::kNumber:
      case FieldType::kDollar:
        StoreFieldValue(values_, j, field.type, record.FieldText(field.position, field.length));
        break;
      case FieldType::kFormula: {
        const FormulaResult result =
            EvaluateFormula(FormulaTextOf(definitions_, field.length), {values_.values(), types_});
        StoreFieldValue(values_, j, field.type, ComputedValueText(result.value));
        break;
      }
      case FieldType::kSubtotal:
      case FieldType::kAccumulator:
        if (read_later_[at]) {
          StoreFieldValue(values_, j, field.type, ComputedValueText(TotalFor(j, record)));
        }
        break;
      default:
        break;
    }
  }
  return values_;
}

}  // namespace thb

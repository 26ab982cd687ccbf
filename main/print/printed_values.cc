#include "main/print/printed_values.h"

#include <cmath>

#include "fields/choice_list.h"
#include "fields/computed_values.h"
#include "fields/field_values.h"
#include "fields/formula_evaluator.h"
#include "fields/pictures.h"
#include "fields/total_walk.h"
#include "main/print/print_pictures.h"
#include "table/field_type.h"

namespace thb {
namespace {

// Lets a dollar amount reach its picture as bare digits: "12.50" goes in as "1250".
std::string WithoutPoints(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != '.') kept += c;
  return kept;
}

std::string_view CharactersOf(const Record& record, const FieldDefinition& field) {
  return record.FieldText(field.position, field.length);
}

}  // namespace

PrintedValues::PrintedValues(const TableDefinitions& table, int subject, const RecordList& records)
    : table_(table), subject_(subject), records_(records) {
  const SubjectDefinition& s = table_.subject(subject_);
  for (int j = 1; j <= kFieldsPerSubject; ++j)
    if (FieldTypeOf(s.field(j).type) == FieldType::kFormula) has_formulas_ = true;
  // Only a formula can see a total while the record prints.
  if (has_formulas_) totals_ = SubjectTotals(table_, subject_, records_);
}

double PrintedValues::DisplayedTotalOf(const Record& record, int j) const {
  const TotalPlan plan = PlanTotal(table_.subject(subject_), j);
  return TotalFieldValue(plan, totals_.Total(j, BreakValueOf(record, plan)));
}

// The fields in order 1 to 18, each storing its value as its routine does in the data window, so
// that each formula sees the fields before it.
void PrintedValues::ComputeFormulas(const Record& record) {
  formulas_of_ = &record;
  const SubjectDefinition& s = table_.subject(subject_);
  const std::array<uint8_t, kFormulaFieldCount> types = FieldTypesOf(table_, subject_);
  FieldValues& values = formula_values_;
  values.Clear();
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = s.field(j);
    switch (FieldTypeOf(field.type)) {
      case FieldType::kNumber:
      case FieldType::kDollar:
        StoreFieldValue(values, j, field.type, CharactersOf(record, field));
        break;
      case FieldType::kSubtotal:
      case FieldType::kAccumulator:
        StoreFieldValue(values, j, field.type, ComputedValueText(DisplayedTotalOf(record, j)));
        break;
      case FieldType::kFormula: {
        const FormulaResult result =
            EvaluateFormula(FormulaTextOf(table_, field.length), {values.values(), types});
        const std::string text = ComputedValueText(result.value);
        StoreFieldValue(values, j, field.type, text);
        PictureDisplay shown = ShowNumericValue(kTotalPicture, text, kTotalLimit);
        formula_cells_[static_cast<size_t>(j - 1)] =
            shown.fits ? std::move(shown.cells) : GroupedInFull(text, true);
        break;
      }
      default:
        break;
    }
  }
}

int64_t PrintedValues::FormulaHundredths(const Record& record, int j) {
  if (formulas_of_ != &record) ComputeFormulas(record);
  const double hundredths = std::round(formula_values_.Get(j) * 100);
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9e18) return 0;
  return static_cast<int64_t>(hundredths);
}

std::string PrintedValues::ChoiceText(const Record& record, int j) const {
  const FieldDefinition& field = table_.subject(subject_).field(j);
  const ChoiceList list = BuildChoiceList(table_.choice_table, field.second);
  const std::string_view stored = CharactersOf(record, field);
  // Nothing chosen yet shows the menu's first entry; a position past the list (a menu shortened
  // after the record was stored) and a menu without entries show nothing.
  const uint8_t byte = stored.empty() ? 0 : static_cast<uint8_t>(stored[0]);
  // The stored byte is a position counted from 1. In a menu of two entries, byte 2 shows the
  // second, 0 or a blank the first, and 3 nothing.
  const int position = byte == 0 || byte == ' ' ? 1 : byte;
  if (position > list.count()) return {};
  return list.entry(position).text.str();
}

std::string PrintedValues::ValueOf(const Record& record, int j) {
  const FieldDefinition& field = table_.subject(subject_).field(j);
  const std::string_view characters = CharactersOf(record, field);
  switch (FieldTypeOf(field.type)) {
    case FieldType::kNumber:
      return FillRightToLeft(kPrintNumberPicture, characters);
    case FieldType::kDollar:
      return FillRightToLeft(kPrintDollarPicture, WithoutPoints(characters));
    case FieldType::kDate:
      return FillLeftToRight(kPrintDatePicture, characters);
    case FieldType::kMonthYear:
      return FillLeftToRight(kPrintMonthYearPicture, characters);
    case FieldType::kPhone:
      return FillLeftToRight(kPrintPhonePicture, characters);
    case FieldType::kChoice:
      return ChoiceText(record, j);
    case FieldType::kFormula:
      // Runs once per record as long as the caller asks for a record's fields together; switching
      // back and forth between records would compute each time.
      if (formulas_of_ != &record) ComputeFormulas(record);
      return formula_cells_[static_cast<size_t>(j - 1)];
    default:
      return std::string(characters);
  }
}

}  // namespace thb

#include "main/core/list_columns.h"

#include <algorithm>

#include "fields/computed_values.h"
#include "fields/pictures.h"
#include "table/field_type.h"

namespace thb {
namespace {

std::string TitleOf(std::string_view title) {
  while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  if (!title.empty() && title.back() == ':') title.remove_suffix(1);
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  return std::string(title);
}

int ValueWidthOf(const ShownField& field) {
  if (field.type == FieldType::kChoice) return static_cast<int>(field.choices.longest_text());
  return static_cast<int>(field.picture.size());
}

std::string_view WithoutBlanksAround(std::string_view text, bool right_aligned) {
  if (right_aligned) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The column's width before fitting: its value and its title side by side, a text no wider than
// the widest text column. Never less than one cell.
int NaturalWidth(const ListColumn& column) {
  int width = std::max(column.value_width, static_cast<int>(column.title.size()));
  if (!column.right_aligned) width = std::min(width, kWidestTextColumn);
  return std::max(width, 1);
}

}  // namespace

std::vector<ListColumn> ListColumnsOf(const TableDefinitions& definitions, int subject) {
  std::vector<ListColumn> columns;
  std::vector<ShownField> data = ShownFieldsOf(definitions, subject);
  size_t next_data = 0;
  const SubjectDefinition& s = definitions.subject(subject);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& f = s.field(j);
    ListColumn column;
    column.j = j;
    column.title = TitleOf(f.title.view());
    if (next_data < data.size() && data[next_data].j == j) {
      column.shown = std::move(data[next_data++]);
      column.right_aligned =
          column.shown.type == FieldType::kNumber || column.shown.type == FieldType::kDollar;
      column.amount = column.shown.type == FieldType::kDollar;
      column.value_width = ValueWidthOf(column.shown);
    } else if (FieldTypeOf(f.type) == FieldType::kFormula) {
      column.formula = true;
      column.right_aligned = true;
      column.amount = true;
      column.value_width = static_cast<int>(kTotalPicture.size());
    } else {
      continue;
    }
    column.width = NaturalWidth(column);
    columns.push_back(std::move(column));
  }
  return columns;
}

bool HasFormulaColumn(const std::vector<ListColumn>& columns) {
  return std::any_of(columns.begin(), columns.end(),
                     [](const ListColumn& column) { return column.formula; });
}

std::string FormulaShown(double value) {
  return ShowNumericValue(kTotalPicture, ComputedValueText(value), kTotalLimit).cells;
}

std::string CellValue(const ListColumn& column, const RecordText& text,
                      const FieldValues* computed) {
  if (column.formula) {
    const std::string shown = FormulaShown(computed != nullptr ? computed->Get(column.j) : 0);
    return std::string(WithoutBlanksAround(shown, true));
  }
  const std::string shown = ShownValue(column.shown, text);
  return std::string(WithoutBlanksAround(shown, column.right_aligned));
}

std::string FittedCell(std::string_view value, int width, bool right_aligned) {
  if (width <= 0) return {};
  const auto cells = static_cast<size_t>(width);
  if (value.size() > cells) {
    std::string cut(value.substr(0, cells - 1));
    cut += kCutMark;
    return cut;
  }
  const std::string padding(cells - value.size(), ' ');
  return right_aligned ? padding + std::string(value) : std::string(value) + padding;
}

}  // namespace thb

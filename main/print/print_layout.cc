#include "main/print/print_layout.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "table/field_type.h"

namespace thb {
namespace {

constexpr int kDerivedLineLimit = kPrintLineLimit - 1;  // 17 lines

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsHeading(const FieldDefinition& field) {
  return field.print_flag == kHeadingPrintFlag;
}

// A heading field's values move left with its heading; a total prints its title and sum at the
// column it was given, whatever its flag, for its title never goes into the heading.
int ColumnOnTheForm(const FieldDefinition& field) {
  const FieldType type = FieldTypeOf(field.type);
  const bool total = type == FieldType::kSubtotal || type == FieldType::kAccumulator;
  return IsHeading(field) && !total ? EffectivePrintColumn(field) : field.print_column;
}

int WalkEnd(const SubjectDefinition& subject) {
  int j = 1;
  while (j <= kFieldsPerSubject && FieldTypeOf(subject.field(j).type) != FieldType::kNone) ++j;
  return j;
}

bool HasPrintLines(const SubjectDefinition& subject, int walk_end) {
  for (int j = 1; j < walk_end; ++j)
    if (subject.field(j).print_line > 0) return true;
  return false;
}

// The data window's rows, in order, numbered as print lines.
void DeriveFromTheDataWindow(const SubjectDefinition& subject, PrintLayout& layout) {
  std::vector<int> rows;
  for (int j = 1; j < layout.walk_end; ++j) rows.push_back(subject.field(j).screen_row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int j = 1; j < layout.walk_end; ++j) {
    const FieldDefinition& field = subject.field(j);
    const auto at = std::lower_bound(rows.begin(), rows.end(), field.screen_row);
    const int line = static_cast<int>(at - rows.begin()) + 1;
    PrintPlace& place = layout.places[static_cast<size_t>(j - 1)];
    place.line = line <= kDerivedLineLimit ? line : 0;
    place.heading = IsHeading(field);
    // A heading moves left from the screen column as it would from a print column.
    FieldDefinition at_the_screen_column = field;
    at_the_screen_column.print_column = field.screen_column;
    place.column = ColumnOnTheForm(at_the_screen_column);
  }
}

}  // namespace

int EffectivePrintColumn(const FieldDefinition& field) {
  const int t = static_cast<int>(Trimmed(field.title.view()).size());
  const int column = field.print_column;
  const int excess = t - 2 - field.length;
  if (excess <= 0) return column;
  return std::max(1, column - excess);
}

PrintLayout LayOutForPrinting(const SubjectDefinition& subject) {
  PrintLayout layout;
  layout.walk_end = WalkEnd(subject);
  if (!HasPrintLines(subject, layout.walk_end)) {
    layout.derived = true;
    DeriveFromTheDataWindow(subject, layout);
    return layout;
  }
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    PrintPlace& place = layout.places[static_cast<size_t>(j - 1)];
    place.line = field.print_line;
    place.heading = IsHeading(field);
    place.column = ColumnOnTheForm(field);
  }
  return layout;
}

}  // namespace thb

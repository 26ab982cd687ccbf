#include "main/print/print_layout.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "table/choice_table.h"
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

// The most characters a field's value takes on the printed line, by type: its print picture, an
// amount's 14 for computed fields, the choice entry's text, a text field's length.
int PrintedValueWidth(const FieldDefinition& field) {
  switch (FieldTypeOf(field.type)) {
    case FieldType::kNumber:
      return kPrintedNumberWidth;
    case FieldType::kDollar:
      return kPrintedDollarWidth;
    case FieldType::kDate:
      return kPrintedDateWidth;
    case FieldType::kMonthYear:
      return kPrintedMonthYearWidth;
    case FieldType::kPhone:
      return kPrintedPhoneWidth;
    case FieldType::kChoice:
      return static_cast<int>(ChoiceEntry::kTextCapacity);
    case FieldType::kFormula:
    case FieldType::kSubtotal:
    case FieldType::kAccumulator:
      return kPrintedAmountWidth;
    default:
      return field.length;
  }
}

// The data window's rows, in order, become print lines. On each row the fields go left to right
// from their screen columns, each given the room its title and whole value need; a field that
// does not fit beside the one before it within the line goes on a print line of its own.
void DeriveFromTheDataWindow(const SubjectDefinition& subject, int line_width,
                             PrintLayout& layout) {
  std::vector<int> order;
  for (int j = 1; j < layout.walk_end; ++j) order.push_back(j);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const FieldDefinition& fa = subject.field(a);
    const FieldDefinition& fb = subject.field(b);
    if (fa.screen_row != fb.screen_row) return fa.screen_row < fb.screen_row;
    return fa.screen_column < fb.screen_column;
  });
  int line = 0;
  int row = -1;
  int end = 0;  // the last column taken on the current line
  for (int j : order) {
    const FieldDefinition& field = subject.field(j);
    PrintPlace& place = layout.places[static_cast<size_t>(j - 1)];
    place.heading = IsHeading(field);
    const int width = PrintedWidth(field);
    int column = std::max(1, static_cast<int>(field.screen_column));
    if (field.screen_row != row || line == 0) {
      row = field.screen_row;
      ++line;
    } else if (std::max(column, end + 2) + width - 1 > line_width) {
      ++line;
    } else {
      column = std::max(column, end + 2);
    }
    end = column + width - 1;
    place.line = line <= kDerivedLineLimit ? line : 0;
    place.column = column;
  }
}

}  // namespace

std::string_view DerivedTitle(const FieldDefinition& field) {
  std::string_view title = field.title.view();
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  if (!title.empty() && title.back() == ':') title.remove_suffix(1);
  return title;
}

int PrintedWidth(const FieldDefinition& field) {
  const int value = PrintedValueWidth(field);
  if (IsHeading(field) && IsDataField(field.type)) return value;
  return static_cast<int>(DerivedTitle(field).size() + kDerivedTitleEnd.size()) + value;
}

int EffectivePrintColumn(const FieldDefinition& field) {
  const int t = static_cast<int>(Trimmed(field.title.view()).size());
  const int column = field.print_column;
  const int excess = t - 2 - field.length;
  if (excess <= 0) return column;
  return std::max(1, column - excess);
}

PrintLayout LayOutForPrinting(const SubjectDefinition& subject, int line_width) {
  PrintLayout layout;
  layout.walk_end = WalkEnd(subject);
  if (!HasPrintLines(subject, layout.walk_end)) {
    layout.derived = true;
    DeriveFromTheDataWindow(subject, line_width, layout);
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

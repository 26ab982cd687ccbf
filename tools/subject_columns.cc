#include "tools/subject_columns.h"

#include <algorithm>

#include "platform/cp437.h"
#include "table/field_type.h"
#include "tools/file_text.h"

namespace thb {
namespace {

bool NameTaken(const std::vector<SubjectColumn>& columns, std::string_view name) {
  return std::any_of(columns.begin(), columns.end(),
                     [name](const SubjectColumn& c) { return SameIgnoringCase(c.name, name); });
}

// The title made unique among the columns so far: its line number added where another field
// has it, and again (with a letter) in the odd case that the result is some other field's title.
std::string UniqueName(const std::vector<SubjectColumn>& columns, std::string name, int field,
                       bool computed) {
  const std::string line = std::to_string(field);
  if (name.empty()) name = "Field " + line;
  const std::string_view mark = computed ? kComputedMark : std::string_view();
  std::string candidate = name + std::string(mark);
  if (!NameTaken(columns, candidate)) return candidate;
  candidate = name + " (" + line + ")" + std::string(mark);
  for (char extra = 'a'; NameTaken(columns, candidate) && extra <= 'z'; ++extra) {
    candidate = name + " (" + line + extra + ")" + std::string(mark);
  }
  return candidate;
}

void AddColumns(const SubjectDefinition& subject, bool computed,
                std::vector<SubjectColumn>& columns) {
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    const bool formula = FieldTypeOf(field.type) == FieldType::kFormula;
    if (computed ? !formula : !IsDataField(field.type)) continue;
    SubjectColumn column{j, field.type, "", computed};
    column.name = UniqueName(columns, CleanTitle(field.title.view()), j, computed);
    columns.push_back(std::move(column));
  }
}

// A name as columns are compared: no blanks around it, no final colon.
std::string_view Bare(std::string_view name) {
  name = TrimBlanks(name);
  if (!name.empty() && name.back() == ':') name = TrimBlanks(name.substr(0, name.size() - 1));
  return name;
}

}  // namespace

std::string CleanTitle(std::string_view cp437_title) {
  return Cp437ToUtf8(Bare(cp437_title));
}

std::vector<SubjectColumn> SubjectColumns(const SubjectDefinition& subject) {
  std::vector<SubjectColumn> columns;
  AddColumns(subject, false, columns);
  AddColumns(subject, true, columns);
  return columns;
}

ColumnMatch MatchColumn(const SubjectDefinition& subject, const std::vector<SubjectColumn>& columns,
                        std::string_view name) {
  name = Bare(name);
  for (const SubjectColumn& column : columns) {
    if (SameIgnoringCase(column.name, name)) {
      return {column.computed ? ColumnMatch::Kind::kComputed : ColumnMatch::Kind::kField,
              column.field};
    }
  }
  // A computed value under its bare title, or a total a spreadsheet added: worked out anew.
  for (const SubjectColumn& column : columns) {
    if (column.computed &&
        SameIgnoringCase(column.name.substr(0, column.name.size() - kComputedMark.size()), name)) {
      return {ColumnMatch::Kind::kComputed, column.field};
    }
  }
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& field = subject.field(j);
    if (IsArithmeticField(field.type) && SameIgnoringCase(CleanTitle(field.title.view()), name)) {
      return {ColumnMatch::Kind::kComputed, j};
    }
  }
  return {};
}

std::string ListColumnNames(const std::vector<SubjectColumn>& columns) {
  std::string names;
  for (const SubjectColumn& column : columns) {
    if (column.computed) continue;
    if (!names.empty()) names += ", ";
    names += "\"" + column.name + "\"";
  }
  return names;
}

}  // namespace thb

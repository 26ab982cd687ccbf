// The columns a subject's records have in exported files, and how an imported file's columns
// are matched to its fields: one column per data field in field order, then one per formula
// field, its name marked " (computed)". A column's name is the field's title without the
// blanks around it and without one final colon ("Company:" gives "Company"); a title that
// another field already has (ignoring letter case) gets its field's line number ("Cost (7)"),
// an empty title is "Field 7". Subtotals and accumulators are no per-record values and have
// no column.
// Pure; reads the definitions only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/subject_definition.h"

namespace thb {

inline constexpr std::string_view kComputedMark = " (computed)";

struct SubjectColumn {
  int field = 0;  // 1..18
  uint8_t type = 0;
  std::string name;  // UTF-8
  bool computed = false;
};

// The columns of a subject, data fields first.
std::vector<SubjectColumn> SubjectColumns(const SubjectDefinition& subject);

// A field title as a column shows it: UTF-8, no blanks around it, one final colon dropped.
std::string CleanTitle(std::string_view cp437_title);

// What an imported column stands for.
struct ColumnMatch {
  enum class Kind : uint8_t { kField, kComputed, kUnknown };
  Kind kind = Kind::kUnknown;
  int field = 0;  // kField: the data field the column fills
};

// Matches a column name of an imported file (blanks around it, a final colon and letter case
// do not matter): a data field's column, a computed field's column (with or without its mark)
// or a subtotal's or accumulator's title, which are ignored, or nothing.
ColumnMatch MatchColumn(const SubjectDefinition& subject, const std::vector<SubjectColumn>& columns,
                        std::string_view name);

// The names of the data field columns, for a message: "Item", "Cost", ...
std::string ListColumnNames(const std::vector<SubjectColumn>& columns);

}  // namespace thb

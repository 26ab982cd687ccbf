// The values of a record's formula fields, as the data window computes them when it shows the
// record: the field values cleared, then fields 1 to 18 in order, each number and dollar field
// storing its value, each total its total over the subject's records, each formula its result
// rounded to two decimals, so that a formula sees the fields before it.
// Totals are worked out only where a formula after them can read them, and then in one walk
// for the whole subject (subject_totals.h), so exporting many records does not walk them all
// once per record.
// Pure: reads the definitions and the records, never changes them.
#pragma once

#include <array>
#include <optional>

#include "fields/field_values.h"
#include "fields/subject_totals.h"
#include "table/record_list.h"
#include "table/table_definitions.h"

namespace thb {

class ComputedFields {
 public:
  ComputedFields(const TableDefinitions& definitions, int subject, const RecordList& records);

  // The field values of one record of the list, formulas included.
  const FieldValues& Compute(const Record& record);

 private:
  double TotalFor(int field, const Record& record);

  const TableDefinitions& definitions_;
  int subject_index_;
  const SubjectDefinition& subject_;
  const RecordList& records_;
  std::array<uint8_t, kFieldValueCount> types_{};
  // Whether a formula comes after field j (index j - 1): only then is its total needed.
  std::array<bool, kFieldValueCount> read_later_{};
  std::optional<SubjectTotals> totals_;  // walked when a formula first needs a total
  FieldValues values_;
};

}  // namespace thb

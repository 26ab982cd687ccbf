// What each field of a record shows on the printed line, before its title is put in front:
// number and dollar through their print pictures (the stored characters grouped and pointed),
// dates and phone with their separators, a choice field its chosen entry's text as the data
// window shows it, a formula field its computed value in the amount form of the data window
// ("###,###,###.##", 14 wide), text and anything else its characters as stored.
//
// A formula sees what it sees in the data window: the values of the fields before it in this
// record, the accumulators' totals over the subject and the subtotals of the record's group. Those
// totals are worked out once per print run (one walk over the records), not once per record.
// Reads the definitions and the records; never touches the screen or the printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fields/field_values.h"
#include "fields/subject_totals.h"
#include "table/record_list.h"
#include "table/table_definitions.h"

namespace thb {

class PrintedValues {
 public:
  PrintedValues(const TableDefinitions& table, int subject, const RecordList& records);

  // The printed text of field j (1..18) of the record, without its title.
  std::string ValueOf(const Record& record, int j);
  // The computed value of formula field j of the record, in hundredths, as the data window
  // shows it: what a total over the formula adds for the record.
  int64_t FormulaHundredths(const Record& record, int j);

 private:
  void ComputeFormulas(const Record& record);
  double DisplayedTotalOf(const Record& record, int j) const;
  std::string ChoiceText(const Record& record, int j) const;

  const TableDefinitions& table_;
  int subject_;
  const RecordList& records_;
  bool has_formulas_ = false;
  SubjectTotals totals_;
  // The formula results of the record last computed, as the data window shows them.
  const Record* formulas_of_ = nullptr;
  std::array<std::string, kFieldsPerSubject> formula_cells_{};
  FieldValues formula_values_;
};

}  // namespace thb

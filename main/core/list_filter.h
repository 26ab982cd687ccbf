// The filter of the list view: of the records in the list's order, those in which some column's
// value, as the data window shows it, contains the typed text, letter case folded as find folds
// it; and the sums of the amount columns (dollar and formula fields) over the records kept.
// A text that only grows (one more character typed) filters the rows kept the last time, not
// all of them again.
// Pure: reads the records, never changes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/core/list_columns.h"
#include "main/core/list_sort.h"
#include "table/record_list.h"

namespace thb {

struct FilteredRows {
  // An empty text keeps every row it is given, and leaves `rows` empty (a list of a million
  // records would hold a second copy of its order): the rows are then those given.
  bool every_row = false;
  std::vector<uint32_t> rows;  // stored indices of the records kept, in the list's order
  // Per column: the amount columns' sum over the records kept, in hundredths (0 elsewhere);
  // exact for every sum of dollar fields (whole hundredths below 2^64).
  std::vector<long double> sums;
};

// Keeps the records of `from` (stored indices in the list's order; nullptr: every record in
// stored order) in which a column shows `folded` (folded already; an empty text keeps them all),
// and sums their amounts. `data_fields` are the subject's data fields, as the columns show them.
// The records are read as `walk` says; the rows and sums are the same whatever it says.
FilteredRows FilterRows(const std::vector<ListColumn>& columns,
                        const std::vector<ShownField>& data_fields, const RecordList& records,
                        const std::vector<uint32_t>* from, std::string_view folded,
                        const ComputedOf& computed, RecordWalk walk = {});

// An amount column's value in a record, in hundredths: a dollar field's digits (blanks and
// points left out; 0 when they do not read), a formula's result rounded to the hundredth.
long double AmountOf(const ListColumn& column, const RecordText& text, const FieldValues* computed);

// A sum as the amount picture shows it, widened so that no digit is ever lost: "1,234,567.89".
std::string SumShown(long double hundredths);

}  // namespace thb

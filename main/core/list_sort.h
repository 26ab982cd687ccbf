// The orders of the list view: the records of the subject sorted by one column's values as the
// data window shows them. Dates go in time order (two-digit years read in the window of
// date_window.h), numbers and amounts by value, texts, phone numbers and choices by their text
// with letter case folded as find folds it. Records of equal values keep their stored order,
// ascending and descending alike, so sorting twice by the same column gives the same rows.
// The list's order is its own: the records, their stored order and the table file never change.
// One sort a column: the descending order is read off the ascending one.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "main/core/list_columns.h"
#include "table/record_list.h"

namespace thb {

// The field values of stored record i with its formulas computed, for formula columns.
using ComputedOf = std::function<const FieldValues&(size_t)>;

class ColumnOrder {
 public:
  ColumnOrder() = default;
  // Sorts the records by the column, ascending.
  ColumnOrder(const ListColumn& column, const RecordList& records, const ComputedOf& computed);

  // Stored indices of the records, smallest value first.
  const std::vector<uint32_t>& ascending() const { return ascending_; }
  // Stored indices of the records, largest value first; equal values in stored order.
  std::vector<uint32_t> Descending() const;

 private:
  std::vector<uint32_t> ascending_;
  // Whether ascending_[i] has the same value as ascending_[i - 1].
  std::vector<bool> same_as_before_;
};

}  // namespace thb

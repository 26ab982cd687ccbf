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
#include <span>
#include <vector>

#include "main/core/list_columns.h"
#include "table/record_list.h"

namespace thb {

// The field values of stored record i with its formulas computed, for formula columns.
using ComputedOf = std::function<const FieldValues&(size_t)>;

// How a walk over the records of the list reads them: in the order of `reading` (every place of
// the list once; empty: the list's order), which is fastest where it is the order the records
// lie in memory, and split into `parts` parts at once. Neither changes what a walk gives.
// Formula columns are computed in one part: a record's formulas are worked out in one place.
struct RecordWalk {
  std::span<const uint32_t> reading;
  size_t parts = 1;
};

// The parts a walk over `records` records is split into on this machine: as many as pay for
// themselves (one for a small list).
size_t WalkParts(size_t records);

// The order a walk over the list's records reads them fastest in: the order they lie in memory
// (RecordList::PlacesInMemoryOrder), or for a small list, whose records the processor's caches
// hold whatever their order, nothing (the list's own order).
std::vector<uint32_t> FastestReading(const RecordList& records);

class ColumnOrder {
 public:
  ColumnOrder() = default;
  // Sorts the records by the column, ascending.
  ColumnOrder(const ListColumn& column, const RecordList& records, const ComputedOf& computed,
              RecordWalk walk = {});

  // Stored indices of the records, smallest value first.
  const std::vector<uint32_t>& ascending() const { return ascending_; }
  // Stored indices of the records, largest value first; equal values in stored order.
  std::vector<uint32_t> Descending() const;

 private:
  std::vector<uint32_t> ascending_;
  // Bit i % 64 of word i / 64: whether ascending_[i] has the same value as ascending_[i - 1].
  // Words of their own, so that parts of the sort may each set the bits of their own words.
  std::vector<uint64_t> same_as_before_;
  bool SameAsBefore(size_t i) const { return ((same_as_before_[i / 64] >> (i % 64)) & 1) != 0; }
};

}  // namespace thb

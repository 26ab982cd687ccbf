// The list view of a subject: its records one a line, opened from the data window with F5 (as
// an extended key: no typed character opens it). Columns are the data and formula fields with
// their titles and the values as the data window shows them; a highlight moves over the rows
// and over the columns; F5 sorts by the highlighted column (again: the other way round); typing
// keeps only the records that show the text; the bottom lines count the rows kept, sum their
// amounts and show the subject's totals. Enter or Esc goes back to the data window on the
// highlighted record.
// Opening it and each key cost what the rows shown cost, once a column's sort is made; a filter
// key reads each record once. It never changes a record, the stored order or the change flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fields/computed_fields.h"
#include "main/core/data_window_state.h"
#include "main/core/list_columns.h"
#include "main/core/list_filter.h"
#include "main/core/list_sort.h"
#include "table/record_list.h"
#include "table/table_definitions.h"

namespace thb {

struct Thb;

// The most characters the filter takes: as many as find's entry.
inline constexpr size_t kListFilterLength = 30;

// What the list view holds while it runs: the columns, the list's order, the filter and the rows
// it keeps, and where the highlight stands. The records are the subject's, read only.
struct ListView {
  ListView(const TableDefinitions& definitions, int subject, const RecordList& records);
  ListView(const ListView&) = delete;
  ListView& operator=(const ListView&) = delete;

  // The record with its formulas computed (formula columns only).
  const FieldValues& Computed(size_t index);
  // Makes the list's order that of column c (ascending, or descending), sorting it once; the
  // highlight goes to the first row, where the smallest (or largest) value now stands.
  void SortBy(size_t c, bool descending);
  // Keeps the rows that show `typed`; the highlight goes to the first of them.
  void Filter(const std::string& typed);
  // The stored index of the highlighted record, if any row is shown.
  std::optional<uint32_t> HighlightedRecord() const;
  // The rows shown (the records the filter keeps, in the list's order), and the stored index of
  // the record of row r.
  size_t RowCount() const;
  uint32_t Row(size_t r) const;

  int subject;
  const RecordList& records;
  std::vector<ListColumn> columns;
  std::vector<ShownField> data_fields;
  std::optional<ComputedFields> computed_fields;
  ComputedOf computed;

  // How the walks over every record (the sums, the filter, a column's sort) read them: in the
  // order they lie in memory (none for a small list), in parts.
  std::vector<uint32_t> reading;
  RecordWalk walk;
  std::vector<std::optional<ColumnOrder>> orders;  // per column, once sorted by it
  std::optional<size_t> sort_column;
  bool descending = false;
  // Every record, in the list's order: the sorted column's order (orders[*sort_column]'s, or
  // descending_order), or nullptr while it is the stored order. Never a copy of an order.
  const std::vector<uint32_t>* order = nullptr;
  std::vector<uint32_t> descending_order;  // while the list is sorted largest first

  std::string filter;         // as typed
  std::string folded_filter;  // what `shown` was filtered with
  FilteredRows shown;         // every row of the order while the filter is empty

  size_t highlight = 0;               // row of the rows shown
  size_t top = 0;                     // the first row on the screen
  size_t column = 0;                  // the highlighted column
  size_t first_scrolled = 1;          // the first column shown behind the first one
  std::optional<uint32_t> opened_on;  // the record the data window showed

  bool leave = false;
};

// Runs the list view of the subject over the screen, starting on stored record `current` (if
// any); returns the stored index of the record the data window is to show, or nothing when it
// is to stay on its own. The screen is as it was when it returns.
std::optional<size_t> RunListView(Thb& thb, int subject, std::optional<size_t> current);

// The data window's list command: the list of its subject from the record shown, then the
// record the list closed on, shown.
void ListCommand(Thb& thb, DataWindowState& state);

}  // namespace thb

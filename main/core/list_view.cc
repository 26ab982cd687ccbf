#include "main/core/list_view.h"

#include <algorithm>
#include <vector>

#include "main/base/thb_state.h"
#include "main/core/data_window_show.h"
#include "main/core/list_draw.h"
#include "main/core/list_keys.h"
#include "screen/keys.h"

namespace thb {

ListView::ListView(const TableDefinitions& definitions, int subject_in,
                   const RecordList& records_in)
    : subject(subject_in),
      records(records_in),
      columns(ListColumnsOf(definitions, subject_in)),
      data_fields(ShownFieldsOf(definitions, subject_in)),
      reading(FastestReading(records_in)),
      walk{reading, WalkParts(records_in.size())} {
  if (HasFormulaColumn(columns)) {
    computed_fields.emplace(definitions, subject, records);
    computed = [this](size_t i) -> const FieldValues& { return Computed(i); };
  }
  orders.resize(columns.size());
  shown = FilterRows(columns, data_fields, records, order, "", computed, walk);
}

const FieldValues& ListView::Computed(size_t index) {
  static_assert(sizeof(size_t) >= sizeof(uint32_t));
  return computed_fields->Compute(records[index]);
}

std::optional<uint32_t> ListView::HighlightedRecord() const {
  if (highlight >= RowCount()) return std::nullopt;
  return Row(highlight);
}

size_t ListView::RowCount() const {
  return shown.every_row ? records.size() : shown.rows.size();
}

uint32_t ListView::Row(size_t r) const {
  if (!shown.every_row) return shown.rows[r];
  return order != nullptr ? (*order)[r] : static_cast<uint32_t>(r);
}

void ListView::SortBy(size_t c, bool descending_in) {
  if (c >= columns.size()) return;
  if (!orders[c]) orders[c].emplace(columns[c], records, computed, walk);
  // The order shown last goes before the next is made: a million records' order is 4 MB.
  order = nullptr;
  descending_order = {};
  if (descending_in) descending_order = orders[c]->Descending();
  order = descending_in ? &descending_order : &orders[c]->ascending();
  sort_column = c;
  descending = descending_in;
  // The rows kept are the same records in another order, and their sums the same: they are
  // picked out of the new order, not filtered again.
  if (!shown.every_row) {
    std::vector<bool> kept(records.size(), false);
    for (const uint32_t index : shown.rows) kept[index] = true;
    std::vector<uint32_t> rows;
    rows.reserve(shown.rows.size());
    for (const uint32_t index : *order) {
      if (kept[index]) rows.push_back(index);
    }
    shown.rows = std::move(rows);
  }
  highlight = top = 0;
}

void ListView::Filter(const std::string& typed) {
  const std::string folded = FoldedCase(typed);
  // One more character typed keeps a part of the rows kept already, in the same order.
  const bool narrower = folded.size() >= folded_filter.size() &&
                        folded.compare(0, folded_filter.size(), folded_filter) == 0;
  const std::vector<uint32_t>* from = narrower && !shown.every_row ? &shown.rows : order;
  FilteredRows kept = FilterRows(columns, data_fields, records, from, folded, computed, walk);
  shown = std::move(kept);
  filter = typed;
  folded_filter = folded;
  highlight = top = 0;
}

namespace {

// The screen the list covers, its text mode and its cursor, given back cell for cell when the
// list closes. (An end of the program from inside the list leaves the list on the screen, as
// every window is left where the end finds it.)
struct ScreenBeneath {
  explicit ScreenBeneath(Thb& thb_in)
      : thb(thb_in),
        rows(thb.video.target().rows),
        columns(thb.video.target().columns),
        cells(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 2),
        cursor_shape(thb.video.GetCursorShape()),
        cursor_row(thb.video.CursorRow()),
        cursor_col(thb.video.CursorCol()) {
    thb.video.SaveRect(1, 1, rows, columns, cells);
  }
  void Restore() {
    thb.console.ReportModeChanges(false);
    if (thb.video.target().columns != columns || thb.video.target().rows != rows) {
      thb.video.SetTextMode({columns, rows});
    }
    thb.video.RestoreRect(1, 1, rows, columns, cells);
    thb.video.SetCursorPos(cursor_row, cursor_col);
    thb.video.SetCursorShape(cursor_shape);
  }
  ScreenBeneath(const ScreenBeneath&) = delete;
  ScreenBeneath& operator=(const ScreenBeneath&) = delete;

  Thb& thb;
  const int rows;
  const int columns;
  std::vector<uint8_t> cells;
  const uint16_t cursor_shape;
  const int cursor_row;
  const int cursor_col;
};

}  // namespace

std::optional<size_t> RunListView(Thb& thb, int subject, std::optional<size_t> current) {
  const RecordList* list = thb.table.list(subject);
  if (list == nullptr) return std::nullopt;
  ListView view(thb.table.definitions, subject, *list);
  if (current && *current < list->size()) {
    view.opened_on = static_cast<uint32_t>(*current);
    view.highlight = *current;
  }

  ScreenBeneath beneath(thb);

  // The list takes the whole terminal: a terminal of 132 columns or more shows it in the wide
  // text mode, with more of its columns side by side, and a taller one with more rows. The
  // console says when a resize changes that, and the list follows.
  thb.console.ReportModeChanges(true);
  ListGeometry geometry = ListGeometryOf(beneath.rows, beneath.columns);
  const auto follow_terminal = [&] {
    const TextMode largest = thb.console.LargestTextMode();
    const ScreenDescriptor& now = thb.video.target();
    if (largest.columns == now.columns && largest.rows == now.rows) return;
    // The most columns from the first on that keep the highlighted one in sight.
    if (largest.columns != now.columns) view.first_scrolled = 1;
    thb.video.SetTextMode(largest);
    geometry = ListGeometryOf(thb.video.target().rows, thb.video.target().columns);
  };
  follow_terminal();
  thb.video.SetCursorShape(thb.video.state().normal_cursor_shape);
  while (!view.leave) {
    DrawListView(thb, view, geometry);
    const uint8_t code = ReadCommandKey(thb.console, thb.keys);
    ListKey(thb, view, geometry, code, thb.keys.extended);
    follow_terminal();
  }
  beneath.Restore();
  // The data window must not take the key that closed the list for its own.
  thb.keys.last_key = 0;
  const std::optional<uint32_t> chosen = view.HighlightedRecord();
  if (chosen) return *chosen;
  return view.opened_on ? std::optional<size_t>(*view.opened_on) : std::nullopt;
}

void ListCommand(Thb& thb, DataWindowState& state) {
  const std::optional<size_t> current =
      state.on_record() ? std::optional<size_t>(state.index()) : std::nullopt;
  if (const std::optional<size_t> chosen = RunListView(thb, state.subject, current)) {
    state.number = *chosen + 1;
    thb.table.context.subject = state.subject;
    thb.table.context.record = *chosen;
  }
  ShowCurrentRecord(thb, state);
}

}  // namespace thb

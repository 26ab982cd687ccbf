#include "main/core/list_draw.h"

#include <algorithm>

#include "fields/total_walk.h"
#include "main/base/thb_state.h"
#include "main/core/list_layout.h"
#include "platform/pc_screen.h"
#include "screen/frame_styles.h"
#include "table/field_type.h"

namespace thb {
namespace {

constexpr int kDefaultFrameStyle = 2;  // single lines, where the set-up names no frame
constexpr char kAscending = static_cast<char>(0x1E);   // ▲
constexpr char kDescending = static_cast<char>(0x1F);  // ▼
constexpr char kMoreLeft = static_cast<char>(0x11);    // ◄
constexpr char kMoreRight = static_cast<char>(0x10);   // ►
constexpr std::string_view kSumsLabel = "Sum";
constexpr std::string_view kFilterLabel = "Filter: ";
constexpr std::string_view kNoRecords = "No records";
constexpr std::string_view kNoneShown = "No record shows this text";
constexpr int kStatusGap = 3;

const FrameStyle& FrameOf(const WindowDescriptor& d) {
  const FrameStyle* style = FrameStyleChars(d.border);
  if (style == nullptr || d.border == 1) style = FrameStyleChars(kDefaultFrameStyle);
  return *style;
}

std::string Repeated(uint8_t ch, int count) {
  return std::string(static_cast<size_t>(std::max(count, 0)), static_cast<char>(ch));
}

void DrawFrame(Thb& thb, const ListGeometry& g, const WindowDescriptor& d) {
  const FrameStyle& f = FrameOf(d);
  const int inner = g.columns - 2;
  const uint16_t attr = d.border_attr;
  auto line = [&](int row, FrameChar left, FrameChar middle, FrameChar right) {
    std::string text(1, static_cast<char>(f[left]));
    text += Repeated(f[middle], inner);
    text += static_cast<char>(f[right]);
    thb.video.WriteAt(row, 1, attr, text);
  };
  line(1, kTopLeft, kTop, kTopRight);
  for (int row = 2; row < g.frame_bottom_row; ++row) {
    thb.video.WriteAt(row, 1, attr, std::string(1, static_cast<char>(f[kLeftSide])));
    thb.video.WriteAt(row, g.columns, attr, std::string(1, static_cast<char>(f[kRightSide])));
  }
  line(g.separator_row, kLeftTee, kSeparatorHorizontal, kRightTee);
  line(g.frame_bottom_row, kBottomLeft, kBottom, kBottomRight);
}

void DrawTitle(Thb& thb, const ListGeometry& g, const WindowDescriptor& d, std::string_view title,
               bool more_left, bool more_right) {
  std::string text = " " + std::string(title) + " ";
  text = text.substr(0, static_cast<size_t>(std::max(g.columns - 6, 0)));
  thb.video.WriteCentred(1, 2, g.columns - 1, d.extra2, text);
  if (more_left) thb.video.WriteAt(1, 2, d.border_attr, std::string(1, kMoreLeft));
  if (more_right) thb.video.WriteAt(1, g.columns - 1, d.border_attr, std::string(1, kMoreRight));
}

// A row of the interior: blanks in `attr`, then each placed column's cell.
template <typename CellOf>
void DrawRow(Thb& thb, const ListGeometry& g, int row, uint16_t attr,
             const std::vector<PlacedColumn>& placed, CellOf cell_of) {
  std::string text(static_cast<size_t>(g.inner_width), ' ');
  for (const PlacedColumn& p : placed) {
    const std::string cell = cell_of(p);
    text.replace(static_cast<size_t>(p.left), cell.size(), cell);
  }
  thb.video.WriteAt(row, g.inner_left, attr, text);
}

std::string HeaderCell(const ListView& view, const PlacedColumn& p) {
  const ListColumn& column = view.columns[p.column];
  std::string title = column.title;
  if (view.sort_column == p.column) {
    const char mark = view.descending ? kDescending : kAscending;
    if (static_cast<int>(title.size()) + 1 <= p.width) {
      title += mark;
    } else {
      title = FittedCell(title, p.width - 1, false) + mark;
    }
  }
  return FittedCell(title, p.width, column.right_aligned);
}

void DrawHeader(Thb& thb, const ListView& view, const ListGeometry& g, const WindowDescriptor& d,
                const std::vector<PlacedColumn>& placed) {
  DrawRow(thb, g, g.header_row, d.extra1, placed,
          [&](const PlacedColumn& p) { return HeaderCell(view, p); });
  for (const PlacedColumn& p : placed) {
    if (p.column != view.column) continue;
    thb.video.AttrRect(g.header_row, g.inner_left + p.left, 1, p.width, d.highlight);
  }
}

void DrawRecords(Thb& thb, ListView& view, const ListGeometry& g, const WindowDescriptor& d,
                 const std::vector<PlacedColumn>& placed) {
  const bool formulas = HasFormulaColumn(view.columns);
  for (int r = 0; r < g.data_rows; ++r) {
    const size_t row = view.top + static_cast<size_t>(r);
    const int screen_row = g.first_data_row + r;
    if (row >= view.RowCount()) {
      std::string blank(static_cast<size_t>(g.inner_width), ' ');
      if (r == 0) {
        const std::string_view empty = view.records.empty() ? kNoRecords : kNoneShown;
        blank.replace(0, std::min(empty.size(), blank.size()), empty.substr(0, blank.size()));
      }
      thb.video.WriteAt(screen_row, g.inner_left, d.attr, blank);
      continue;
    }
    const uint32_t index = view.Row(row);
    const RecordText& text = view.records[index].text;
    const FieldValues* values = formulas ? &view.Computed(index) : nullptr;
    const uint16_t attr = row == view.highlight ? d.highlight : d.attr;
    DrawRow(thb, g, screen_row, attr, placed, [&](const PlacedColumn& p) {
      const ListColumn& column = view.columns[p.column];
      return FittedCell(CellValue(column, text, values), p.width, column.right_aligned);
    });
  }
}

void DrawSums(Thb& thb, const ListView& view, const ListGeometry& g, const WindowDescriptor& d,
              const std::vector<PlacedColumn>& placed) {
  DrawRow(thb, g, g.sums_row, d.extra1, placed, [&](const PlacedColumn& p) {
    const ListColumn& column = view.columns[p.column];
    if (column.amount) return FittedCell(SumShown(view.shown.sums[p.column]), p.width, true);
    if (p.column == 0) return FittedCell(kSumsLabel, p.width, false);
    return std::string(static_cast<size_t>(p.width), ' ');
  });
}

// The subject's accumulators as the data window shows them: "Total Cost: 1,234.00".
std::string SubjectTotalsText(Thb& thb, const ListView& view) {
  const SubjectDefinition& subject = thb.table.definitions.subject(view.subject);
  const SubjectTotals& totals = thb.totals.For(thb.table, view.subject);
  std::string text;
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldDefinition& f = subject.field(j);
    if (FieldTypeOf(f.type) != FieldType::kAccumulator) continue;
    std::string title(f.title.view());
    while (!title.empty() && title.front() == ' ') title.erase(0, 1);
    const std::string shown = FormulaShown(totals.Total(j, ""));
    text += std::string(kStatusGap, ' ') + title + " " + shown.substr(shown.find_first_not_of(' '));
  }
  return text;
}

// The count and the filter; the cursor stands where the next character typed goes.
void DrawStatus(Thb& thb, const ListView& view, const ListGeometry& g) {
  const WindowDescriptor& status = thb.descriptor(kStatusWindow);
  std::string text = " " + RowCountText(view.RowCount(), view.records.size());
  text += std::string(kStatusGap, ' ');
  text += kFilterLabel;
  text += view.filter;
  const int cursor_col = 1 + static_cast<int>(text.size());
  thb.video.WriteAt(g.status_row, 1, status.attr, FittedCell(text, g.columns, false));
  thb.video.SetCursorPos(g.status_row, std::min(cursor_col, g.columns));
}

// The subject's totals on the frame's bottom line, at its right, as a window's title stands.
void DrawSubjectTotals(Thb& thb, const ListView& view, const ListGeometry& g,
                       const WindowDescriptor& d) {
  std::string totals = SubjectTotalsText(thb, view);
  if (totals.empty()) return;
  totals = totals.substr(totals.find_first_not_of(' '));
  const int room = g.columns - 4;
  if (room <= 2) return;
  const std::string text =
      " " + FittedCell(totals, std::min(room - 2, static_cast<int>(totals.size())), false) + " ";
  thb.video.WriteAt(g.frame_bottom_row, g.columns - 1 - static_cast<int>(text.size()), d.extra1,
                    text);
}

void DrawLegend(Thb& thb, const ListGeometry& g) {
  const WindowDescriptor& status = thb.descriptor(kStatusWindow);
  const std::string text = FittedCell(kListLegend, g.columns, false);
  thb.video.WriteAt(g.legend_row, 1, status.attr, text);
  // The key names in the legend's key colour: the word before each dash.
  for (size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1)) {
    size_t start = dash;
    while (start > 0 && text[start - 1] != ' ') --start;
    thb.video.WriteAt(g.legend_row, 1 + static_cast<int>(start), status.extra2,
                      text.substr(start, dash - start));
  }
}

void KeepHighlightInSight(ListView& view, const ListGeometry& g) {
  const size_t rows = view.RowCount();
  const auto page = static_cast<size_t>(std::max(g.data_rows, 1));
  if (rows == 0) {
    view.highlight = view.top = 0;
    return;
  }
  view.highlight = std::min(view.highlight, rows - 1);
  if (view.highlight < view.top) view.top = view.highlight;
  if (view.highlight >= view.top + page) view.top = view.highlight - page + 1;
  // No blank rows below the last while rows above are out of sight.
  if (view.top + page > rows) view.top = rows > page ? rows - page : 0;
}

}  // namespace

ListGeometry ListGeometryOf(int rows, int columns) {
  ListGeometry g;
  g.rows = rows;
  g.columns = columns;
  g.legend_row = rows;
  g.status_row = rows - 1;
  g.frame_bottom_row = rows - 2;
  g.sums_row = rows - 3;
  g.separator_row = rows - 4;
  g.data_rows = std::max(g.separator_row - g.first_data_row, 0);
  g.inner_width = columns - 2;
  return g;
}

std::string RowCountText(size_t shown, size_t all) {
  return std::to_string(shown) + " of " + std::to_string(all) + " records";
}

void DrawListView(Thb& thb, ListView& view, const ListGeometry& g) {
  const WindowDescriptor& d = thb.descriptor(kDataWindow);
  KeepHighlightInSight(view, g);
  // The wide screen has the room to make more than the first four columns fit.
  const size_t made_to_fit =
      g.columns >= PcScreen::kWideColumns ? view.columns.size() : kColumnsMadeToFit;
  const std::vector<int> widths = FittedWidths(view.columns, g.inner_width, made_to_fit);
  view.first_scrolled = ScrollToShow(widths, g.inner_width, view.first_scrolled, view.column);
  const std::vector<PlacedColumn> placed = PlaceColumns(widths, g.inner_width, view.first_scrolled);
  const bool more_right = !placed.empty() && placed.back().column + 1 < view.columns.size();
  DrawFrame(thb, g, d);
  DrawTitle(thb, g, d, thb.table.definitions.subject(view.subject).title.view(),
            view.first_scrolled > 1, more_right);
  DrawHeader(thb, view, g, d, placed);
  DrawRecords(thb, view, g, d, placed);
  DrawSums(thb, view, g, d, placed);
  DrawSubjectTotals(thb, view, g, d);
  DrawStatus(thb, view, g);
  DrawLegend(thb, g);
}

}  // namespace thb

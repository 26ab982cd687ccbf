#include "main/core/list_layout.h"

#include <algorithm>
#include <numeric>

namespace thb {
namespace {

int SideBySide(const std::vector<int>& widths, size_t count) {
  const int cells = std::accumulate(widths.begin(), widths.begin() + static_cast<long>(count), 0);
  return cells + kColumnGap * static_cast<int>(count > 0 ? count - 1 : 0);
}

bool Shows(const std::vector<PlacedColumn>& placed, size_t column) {
  return std::any_of(placed.begin(), placed.end(),
                     [column](const PlacedColumn& p) { return p.column == column; });
}

// Narrowing a text column to make room for more than the first four stops here: a fifth column
// is not worth cutting every text to a stub.
constexpr int kNarrowestForMoreColumns = 16;

// The natural widths, the widest text column among the first `first` narrowed (down to
// `narrowest`) until they fit side by side or none can give more.
std::vector<int> NarrowedToFit(const std::vector<ListColumn>& columns, int width, size_t first,
                               int narrowest) {
  std::vector<int> widths;
  widths.reserve(columns.size());
  for (const ListColumn& column : columns) widths.push_back(column.width);
  first = std::min(first, widths.size());
  while (SideBySide(widths, first) > width) {
    size_t widest = first;
    for (size_t i = 0; i < first; ++i) {
      if (columns[i].right_aligned || widths[i] <= narrowest) continue;
      if (widest == first || widths[i] > widths[widest]) widest = i;
    }
    if (widest == first) break;  // nothing left to narrow
    --widths[widest];
  }
  return widths;
}

}  // namespace

std::vector<int> FittedWidths(const std::vector<ListColumn>& columns, int width,
                              size_t made_to_fit) {
  for (size_t first = std::min(made_to_fit, columns.size()); first > kColumnsMadeToFit; --first) {
    std::vector<int> widths = NarrowedToFit(columns, width, first, kNarrowestForMoreColumns);
    if (SideBySide(widths, first) <= width) return widths;
  }
  return NarrowedToFit(columns, width, kColumnsMadeToFit, kNarrowestTextColumn);
}

std::vector<PlacedColumn> PlaceColumns(const std::vector<int>& widths, int width,
                                       size_t first_scrolled) {
  std::vector<PlacedColumn> placed;
  if (widths.empty() || width <= 0) return placed;
  placed.push_back({0, 0, std::min(widths[0], width)});
  int left = placed.back().width + kColumnGap;
  for (size_t c = std::max<size_t>(first_scrolled, 1); c < widths.size(); ++c) {
    const int room = width - left;
    if (room <= 0) break;
    if (widths[c] > room) {
      if (placed.size() == 1) placed.push_back({c, left, room});
      break;
    }
    placed.push_back({c, left, widths[c]});
    left += widths[c] + kColumnGap;
  }
  return placed;
}

size_t ScrollToShow(const std::vector<int>& widths, int width, size_t first_scrolled,
                    size_t wanted) {
  first_scrolled = std::max<size_t>(first_scrolled, 1);
  if (wanted == 0 || widths.size() < 2) return first_scrolled;
  wanted = std::min(wanted, widths.size() - 1);
  if (wanted < first_scrolled) return wanted;
  while (first_scrolled < wanted && !Shows(PlaceColumns(widths, width, first_scrolled), wanted)) {
    ++first_scrolled;
  }
  return first_scrolled;
}

}  // namespace thb

// Where the list view's columns stand across the screen. The first column always stands at the
// left; the others follow it from the first scrolled column on, one blank between two, as many
// as fit. Left and Right scroll them; a column wider than the room left is shown cut (its values
// end in the mark) rather than left out when it is the only one that would show.
// Pure: widths in, places out.
#pragma once

#include <cstddef>
#include <vector>

#include "main/core/list_columns.h"

namespace thb {

inline constexpr int kColumnGap = 1;
// Columns the list makes room for side by side, narrowing its text columns where it must.
inline constexpr size_t kColumnsMadeToFit = 4;

// The columns' widths for `width` cells: their natural widths, with the widest text column among
// the first four made one cell narrower at a time (down to the narrowest text column) until those
// four fit side by side. Where `made_to_fit` asks for more than four (the wide screen, which has
// the room), as many of the first columns as narrowing can make fit are made to, the most first.
std::vector<int> FittedWidths(const std::vector<ListColumn>& columns, int width,
                              size_t made_to_fit = kColumnsMadeToFit);

struct PlacedColumn {
  size_t column = 0;  // index into the columns
  int left = 0;       // first cell, 0-based from the list's left edge
  int width = 0;
};

// The columns shown in `width` cells: the first one, then those from `first_scrolled` (1 or more)
// on while they fit.
std::vector<PlacedColumn> PlaceColumns(const std::vector<int>& widths, int width,
                                       size_t first_scrolled);

// The first scrolled column that keeps column `wanted` in sight: `first_scrolled` as it is when
// it does, else the nearest one that does.
size_t ScrollToShow(const std::vector<int>& widths, int width, size_t first_scrolled,
                    size_t wanted);

}  // namespace thb

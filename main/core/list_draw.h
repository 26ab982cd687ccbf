// Drawing the list view over the whole screen: a frame in the data window's border style with
// the subject's title, the column titles, the rows, the sums of the amount columns under them,
// and below the frame the count of rows ("3 of 20 records"), the filter and the subject's totals,
// then the keys. Colours are the data window's (its window, highlight, title and frame
// attributes) and the status area's, so a monochrome set-up draws the list in monochrome too.
// Every key redraws what the screen shows and nothing more: the rows on the screen, never all of
// them; the terminal is sent only the cells that changed.
#pragma once

#include <string>

#include "main/core/list_view.h"

namespace thb {

struct Thb;

// Where the list's parts stand on a screen of `rows` by `columns` cells.
struct ListGeometry {
  int rows = 25;
  int columns = 80;
  int header_row = 2;
  int first_data_row = 3;
  int data_rows = 0;
  int separator_row = 0;
  int sums_row = 0;
  int frame_bottom_row = 0;
  int status_row = 0;
  int legend_row = 0;
  int inner_left = 2;
  int inner_width = 78;
};
ListGeometry ListGeometryOf(int rows, int columns);

// The keys the list's bottom line names.
inline constexpr std::string_view kListLegend =
    " F1-Help  Enter-Open  F5-Sort  \x1b\x1a-Column  Esc-Back   type to filter";

// "n of N records".
std::string RowCountText(size_t shown, size_t all);

// Brings the highlight's row and column into sight, then draws the whole list.
void DrawListView(Thb& thb, ListView& view, const ListGeometry& geometry);

}  // namespace thb

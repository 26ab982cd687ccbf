#include "main/core/list_keys.h"

#include <algorithm>
#include <array>

#include "main/base/help.h"
#include "main/base/thb_state.h"
#include "main/core/list_draw.h"
#include "main/core/list_view.h"
#include "screen/keys.h"

namespace thb {
namespace {

using Action = void (*)(Thb&, ListView&, const ListGeometry&);

size_t Page(const ListGeometry& g) {
  return static_cast<size_t>(std::max(g.data_rows, 1));
}
size_t LastRow(const ListView& view) {
  return view.RowCount() == 0 ? 0 : view.RowCount() - 1;
}

void Up(Thb&, ListView& view, const ListGeometry&) {
  if (view.highlight > 0) --view.highlight;
}
void Down(Thb&, ListView& view, const ListGeometry&) {
  if (view.highlight < LastRow(view)) ++view.highlight;
}
void PageUp(Thb&, ListView& view, const ListGeometry& g) {
  view.highlight -= std::min(view.highlight, Page(g));
  view.top -= std::min(view.top, Page(g));
}
void PageDown(Thb&, ListView& view, const ListGeometry& g) {
  view.highlight = std::min(view.highlight + Page(g), LastRow(view));
  view.top += Page(g);
}
void First(Thb&, ListView& view, const ListGeometry&) {
  view.highlight = 0;
}
void Last(Thb&, ListView& view, const ListGeometry&) {
  view.highlight = LastRow(view);
}
void ColumnLeft(Thb&, ListView& view, const ListGeometry&) {
  if (view.column > 0) --view.column;
}
void ColumnRight(Thb&, ListView& view, const ListGeometry&) {
  if (view.column + 1 < view.columns.size()) ++view.column;
}

// The highlighted column, ascending; the same column again, the other way round.
void Sort(Thb&, ListView& view, const ListGeometry&) {
  if (view.columns.empty()) return;
  const bool again = view.sort_column == view.column;
  view.SortBy(view.column, again ? !view.descending : false);
}

void Help(Thb& thb, ListView&, const ListGeometry&);

void Open(Thb& thb, ListView& view, const ListGeometry&) {
  if (!view.HighlightedRecord()) {
    Beep(thb.console);
    return;
  }
  view.leave = true;
}
void Back(Thb&, ListView& view, const ListGeometry&) {
  view.leave = true;
}

void EraseFilterCharacter(Thb& thb, ListView& view, const ListGeometry&) {
  if (view.filter.empty()) {
    Beep(thb.console);
    return;
  }
  std::string shorter = view.filter;
  shorter.pop_back();
  view.Filter(shorter);
}

void TypeIntoFilter(Thb& thb, ListView& view, uint8_t ch) {
  if (view.filter.size() >= kListFilterLength) {
    Beep(thb.console);
    return;
  }
  view.Filter(view.filter + static_cast<char>(ch));
}

struct KeyAction {
  bool extended;
  uint8_t code;
  Action action;
};

constexpr std::array kListKeys = {
    KeyAction{true, scan::kUp, &Up},
    KeyAction{true, scan::kDown, &Down},
    KeyAction{true, scan::kPgUp, &PageUp},
    KeyAction{true, scan::kPgDn, &PageDown},
    KeyAction{true, scan::kHome, &First},
    KeyAction{true, scan::kEnd, &Last},
    KeyAction{true, scan::kCtrlHome, &First},
    KeyAction{true, scan::kCtrlEnd, &Last},
    KeyAction{true, scan::kLeft, &ColumnLeft},
    KeyAction{true, scan::kRight, &ColumnRight},
    KeyAction{true, scan::kF5, &Sort},
    KeyAction{true, scan::kF1, &Help},
    KeyAction{false, ascii::kEnter, &Open},
    KeyAction{false, ascii::kEsc, &Back},
    KeyAction{false, ascii::kBackspace, &EraseFilterCharacter},
    KeyAction{false, ascii::kCtrlBackspace, &EraseFilterCharacter},
};

constexpr std::string_view kListHelpTitle = "[ List ]";
// clang-format off
constexpr HelpTopicText kListHelp = {{
    "Up, Down, PgUp, PgDn, Home and End move ",
    "the bar over the records; Left and Right",
    "pick a column. F5 sorts the records by  ",
    "it, F5 again the other way round.       ",
    "Type to keep only the records that show ",
    "the text; Backspace takes back a letter.",
    "The sums are those of the rows kept.    ",
    "Enter or Esc goes back to the data      ",
    "window, on the record of the bar.       ",
    "A larger terminal shows more of the list",
}};
// clang-format on
static_assert(std::all_of(kListHelp.begin(), kListHelp.end(),
                          [](std::string_view line) { return line.size() == kHelpLineWidth; }));

// The first character the filter takes: control characters are never text.
constexpr uint8_t kFirstTypedCharacter = 32;

void Help(Thb& thb, ListView&, const ListGeometry&) {
  HelpWindow(thb, kListHelpTitle, kListHelp);
}

}  // namespace

void ListKey(Thb& thb, ListView& view, const ListGeometry& geometry, uint8_t code, bool extended) {
  for (const KeyAction& key : kListKeys) {
    if (key.extended == extended && key.code == code) {
      key.action(thb, view, geometry);
      return;
    }
  }
  if (!extended && code >= kFirstTypedCharacter) TypeIntoFilter(thb, view, code);
}

}  // namespace thb

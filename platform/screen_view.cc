#include "platform/screen_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace thb {
namespace {

// What a cell contributes to its row, from least to most: code page 437 sorted by what the eye
// reads in it. Upright lines and full blocks only carry the sides of frames, bars and shadows
// through the row; the half blocks edge the title band; the other box-drawing characters make
// frame lines, corners and rules.
enum class CellKind { kBlank, kUpright, kHalfBlock, kBoxLine, kReadable };

constexpr uint8_t kLightUpright = 0xB3;   // │
constexpr uint8_t kDoubleUpright = 0xBA;  // ║
constexpr uint8_t kFullBlock = 0xDB;      // █
constexpr uint8_t kLowerHalf = 0xDC;      // ▄
constexpr uint8_t kLeftHalf = 0xDD;       // ▌
constexpr uint8_t kRightHalf = 0xDE;      // ▐
constexpr uint8_t kUpperHalf = 0xDF;      // ▀
constexpr uint8_t kLightShade = 0xB0;     // ░ ▒ ▓ follow
constexpr uint8_t kDarkShade = 0xB2;
constexpr uint8_t kFirstBoxLine = 0xB3;  // │ … ┌: the box-drawing characters
constexpr uint8_t kLastBoxLine = 0xDA;
constexpr uint8_t kBackgroundBits = 0x70;

CellKind KindOf(uint8_t ch) {
  if (ch == ' ' || ch == 0x00 || ch == 0xFF) return CellKind::kBlank;
  if (ch == kLightUpright || ch == kDoubleUpright || ch == kFullBlock || ch == kLeftHalf ||
      ch == kRightHalf || (ch >= kLightShade && ch <= kDarkShade)) {
    return CellKind::kUpright;
  }
  if (ch == kLowerHalf || ch == kUpperHalf) return CellKind::kHalfBlock;
  if (ch >= kFirstBoxLine && ch <= kLastBoxLine) return CellKind::kBoxLine;
  return CellKind::kReadable;
}

// A row with anything to read costs more than any row without: ten, and one for each cell
// there is to read.
constexpr int kReadableRow = 10;

// Blanks show something when their colour sets them off: a run of blanks of more than one
// colour (an empty field in its own colour), or a run between two characters whose colour is
// neither that of the cells above it nor below (the bar on an empty line of a list). A blank
// row in the colour of the screen or of the window it lies in is only room, and so is a run
// that reaches the screen's edge, such as a black row between two coloured ones.
int ReadableBlanks(const PcScreen& screen, int row, int from, int to) {
  const auto background = [&](int r, int col) { return screen.attr(r, col) & kBackgroundBits; };
  int changes = 0;
  for (int col = from + 1; col <= to; ++col) {
    if (background(row, col) != background(row, col - 1)) ++changes;
  }
  if (changes > 0) return changes;
  if (from == 1 || to == screen.columns()) return 0;
  const int colour = background(row, from);
  for (int col = from; col <= to; ++col) {
    for (int other : {row - 1, row + 1}) {
      if (other >= 1 && other <= screen.rows() && background(other, col) == colour) return 0;
    }
  }
  return 1;
}

int RowCost(const PcScreen& screen, int row) {
  CellKind most = CellKind::kBlank;
  int readable = 0;
  int run_start = 0;  // first column of the run of blanks under way
  const int columns = screen.columns();
  for (int col = 1; col <= columns + 1; ++col) {
    const CellKind kind = col <= columns ? KindOf(screen.ch(row, col)) : CellKind::kReadable;
    if (kind == CellKind::kBlank) {
      if (run_start == 0) run_start = col;
      continue;
    }
    if (run_start != 0) readable += ReadableBlanks(screen, row, run_start, col - 1);
    run_start = 0;
    if (col > columns) break;
    if (kind == CellKind::kReadable) ++readable;
    most = std::max(most, kind);
  }
  return readable > 0 ? kReadableRow + readable : static_cast<int>(most);
}

}  // namespace

int ChooseFoldedRow(const PcScreen& screen, int previous) {
  const int rows = screen.rows();
  previous = std::clamp(previous, 1, rows);
  const int cursor = screen.cursor_visible() ? screen.cursor_row() : 0;
  std::vector<int> cost(static_cast<size_t>(rows) + 1, std::numeric_limits<int>::max());
  int best = std::numeric_limits<int>::max();
  for (int row = 1; row <= rows; ++row) {
    if (row == cursor) continue;  // where the user types is always shown
    cost[static_cast<size_t>(row)] = RowCost(screen, row);
    best = std::min(best, cost[static_cast<size_t>(row)]);
  }
  // The nearest row that serves best; of two as near, the lower one, whose leaving out shifts
  // the fewer rows below it.
  int chosen = 0;
  for (int row = 1; row <= rows; ++row) {
    if (cost[static_cast<size_t>(row)] != best) continue;
    if (chosen == 0 || std::abs(row - previous) <= std::abs(chosen - previous)) chosen = row;
  }
  return chosen;
}

TextMode ScreenView::LargestTextMode() const {
  return {terminal_columns_ >= PcScreen::kWideColumns ? PcScreen::kWideColumns : PcScreen::kColumns,
          std::clamp(terminal_rows_, PcScreen::kMinRows, PcScreen::kMaxRows)};
}

void ScreenView::SetTerminalSize(int rows, int columns) {
  terminal_rows_ = rows;
  terminal_columns_ = columns;
}

void ScreenView::Follow(const PcScreen& screen) {
  if (TooSmall(screen)) return;
  screen_rows_ = screen.rows();
  screen_columns_ = screen.columns();
  const bool folded = terminal_rows_ < screen_rows_;
  top_ = folded ? 0 : (terminal_rows_ - screen_rows_) / 2;
  left_ = (terminal_columns_ - screen_columns_) / 2;
  if (!folded) {
    folded_row_ = 0;
    return;
  }
  folded_row_ = ChooseFoldedRow(screen, last_fold_ != 0 ? last_fold_ : screen_rows_);
  last_fold_ = folded_row_;
}

int ScreenView::ShownRow(int pc_row) const {
  if (pc_row < 1 || pc_row > screen_rows_ || pc_row == folded_row_) return 0;
  return folded_row_ != 0 && pc_row > folded_row_ ? pc_row - 1 : pc_row;
}

}  // namespace thb

// ScreenView: where the PC screen stands on a terminal of a given size, so that the programs
// always draw their 80 x 25 screen (132 x 25 in the wide text mode a view may ask for) and never
// learn the terminal's size.
//
// - A terminal of the screen's size or larger shows the whole screen framed: centred, an odd
//   spare row or column going below or to the right, like a PC monitor's border around its
//   text area. The window positions the programs keep are those of the screen.
// - A terminal one row short (80 x 24, the default of most terminal windows and tmux panes)
//   shows the screen folded: one row is left out, chosen anew each time the screen is shown
//   from what the screen holds then. The row left out is one with nothing to read: a blank row
//   first, then a row of nothing but blanks and the upright lines of frames, then one of block
//   characters only (the title band's edges), then a frame line without a title; the row with
//   the cursor never. Among rows that serve equally the fold stays where it was, or moves to
//   the nearest one, so that as little of the screen shifts as can be. Only a screen whose every
//   row has something on it would lose some (the row with the least); no screen of the
//   programs is so.
// - A smaller terminal, or one narrower than the screen, cannot show the screen: the renderer
//   shows a notice there instead, and the fold is kept as it was, so that the screen comes back
//   exactly as it was shown.
// Pure: it reads the screen and never touches the terminal.
#pragma once

#include "platform/pc_screen.h"

namespace thb {

// The PC row a fold leaves out of `screen`, given the row it left out last time (or, at first,
// the screen's last row): the rules above.
int ChooseFoldedRow(const PcScreen& screen, int previous);

class ScreenView {
 public:
  // The rows a terminal may lack against the screen: one.
  static constexpr int kFoldableRows = 1;

  void SetTerminalSize(int rows, int columns);
  int terminal_rows() const { return terminal_rows_; }
  int terminal_columns() const { return terminal_columns_; }

  // The smallest terminal that shows a screen of `screen_rows`.
  static int RowsNeeded(int screen_rows) { return screen_rows - kFoldableRows; }
  bool TooSmall(int screen_rows, int screen_columns = PcScreen::kColumns) const {
    return terminal_columns_ < screen_columns || terminal_rows_ < RowsNeeded(screen_rows);
  }
  bool TooSmall(const PcScreen& screen) const { return TooSmall(screen.rows(), screen.columns()); }
  // The largest text mode this terminal shows whole: the wide one where it has the columns,
  // and its rows between 25 (folded on a terminal of 24) and 50.
  TextMode LargestTextMode() const;

  // Takes in the screen as it is about to be shown: its rows, and which row the fold leaves
  // out now. Nothing changes while the terminal is too small.
  void Follow(const PcScreen& screen);

  // Terminal rows above the screen's first row and columns left of its first column.
  int top() const { return top_; }
  int left() const { return left_; }
  // Columns of the screen on the terminal.
  int shown_columns() const { return screen_columns_; }
  // Rows of the screen on the terminal: the screen's rows, one fewer when folded.
  int shown_rows() const { return screen_rows_ - (folded_row_ != 0 ? 1 : 0); }
  // The PC row the fold leaves out, 0 when nothing is.
  int folded_row() const { return folded_row_; }
  // The PC row shown on the `shown`-th row of the screen's place (1-based), and the other way
  // round (0 for the row left out, or one off the screen).
  int PcRow(int shown) const {
    return folded_row_ != 0 && shown >= folded_row_ ? shown + 1 : shown;
  }
  int ShownRow(int pc_row) const;

 private:
  int terminal_rows_ = PcScreen::kMinRows;
  int terminal_columns_ = PcScreen::kColumns;
  int screen_rows_ = PcScreen::kMinRows;
  int screen_columns_ = PcScreen::kColumns;
  int top_ = 0;
  int left_ = 0;
  int folded_row_ = 0;
  // The row a fold left out last, kept while the terminal shows the whole screen or is too
  // small, so that a terminal folded again folds the same row; 0 before the first fold.
  int last_fold_ = 0;
};

}  // namespace thb

#include "platform/screen_view.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace thb {
namespace {

// A screen drawn from a picture: one string per row from row 1, '.' a blank in black, ' ' a
// blank in blue, '|' an upright frame line, '=' a frame line, '^' the title band's upper half
// blocks, capitals in blue and other characters in black as they are; rows not given stay
// blank (in black).
PcScreen Drawn(const std::vector<std::string_view>& rows) {
  PcScreen screen;
  for (size_t r = 0; r < rows.size(); ++r) {
    uint8_t* cell = screen.page(0) + r * 160;
    for (size_t c = 0; c < rows[r].size() && c < 80; ++c) {
      const char ch = rows[r][c];
      cell[c * 2] = ch == '.'   ? ' '
                    : ch == '|' ? 0xB3
                    : ch == '=' ? 0xC4
                    : ch == '^' ? 0xDF
                                : static_cast<uint8_t>(ch);
      cell[c * 2 + 1] = ch == ' ' || (ch >= 'A' && ch <= 'Z') ? 0x1F : 0x07;
    }
  }
  screen.set_cursor_shape(PcScreen::kHiddenCursor);
  return screen;
}

TEST(FoldedRow, TheRowLeftOutIsOneWithNothingToRead) {
  struct Case {
    const char* what;
    std::vector<std::string_view> rows;
    int cursor;    // 0: hidden
    int previous;  // the fold's row before
    int folded;
  };
  // Rows 1 to 25 where a case gives fewer: the rest stay blank (cost nothing), so the cases that
  // test the weaker kinds of row fill all 25.
  const std::string full(80, 'x');
  const std::string_view x = full;
  const std::string blue(80, 'X');
  const std::string_view kBlue = blue;
  const std::vector<std::string_view> kText(25, x);
  auto with = [&](std::vector<std::pair<int, std::string_view>> rows) {
    std::vector<std::string_view> all = kText;
    for (auto [row, text] : rows) all[static_cast<size_t>(row - 1)] = text;
    return all;
  };
  const std::vector<Case> kCases = {
      {"a blank row", with({{23, ""}}), 0, 25, 23},
      {"a blank row before one of frame sides", with({{6, "|......|"}, {12, ""}}), 0, 25, 12},
      {"frame sides before half blocks", with({{1, "^^^^^^"}, {9, "|.|.|"}}), 0, 25, 9},
      {"half blocks before a frame line", with({{1, "^^^^"}, {25, "==|=="}}), 0, 25, 1},
      {"a frame line before text", with({{4, "|===|===|"}}), 0, 25, 4},
      {"a frame line with its title is text", with({{4, "=Title="}, {20, "y"}}), 0, 25, 20},
      {"never the cursor's row", with({{23, ""}, {10, ""}}), 23, 25, 10},
      {"the cursor hidden does not count", with({{23, ""}}), 0, 23, 23},
      {"among equals it stays", with({{5, ""}, {20, ""}}), 0, 5, 5},
      {"among equals the nearest", with({{5, ""}, {12, ""}, {20, ""}}), 0, 14, 12},
      {"of two as near the lower", with({{10, ""}, {14, ""}}), 0, 12, 14},
      {"a better row draws it away", with({{5, "|.|"}, {20, ""}}), 0, 5, 20},
      // A bar in its own colour on an empty line of a list marks the entry chosen; the list's
      // empty line in its own colour is room.
      {"a bar on an empty line is read", with({{10, "..|      |"}, {20, "..|......|"}}), 0, 10, 20},
      {"an empty field in its colour is read", with({{10, "..|..   ..|"}, {20, "..|...|"}}), 0, 10,
       20},
      {"a black row between blue ones is room", with({{22, kBlue}, {23, ""}, {24, kBlue}}), 0, 25,
       23},
      {"every row with text: the one with least", with({{17, "ab"}, {18, "abc"}}), 0, 25, 17},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    PcScreen screen = Drawn(c.rows);
    if (c.cursor != 0) {
      screen.set_cursor_shape(PcScreen::kColourCursor);
      screen.set_cursor(c.cursor, 1);
    }
    EXPECT_EQ(ChooseFoldedRow(screen, c.previous), c.folded);
  }
}

TEST(ScreenView, FoldsFramesOrCannotShow) {
  struct Case {
    int rows, columns;
    bool too_small;
    int top, left, shown_rows;
  };
  const Case kCases[] = {
      {25, 80, false, 0, 0, 25},   {24, 80, false, 0, 0, 24},   {23, 80, true, 0, 0, 0},
      {25, 79, true, 0, 0, 0},     {24, 132, false, 0, 26, 24}, {30, 100, false, 2, 10, 25},
      {43, 132, false, 9, 26, 25}, {26, 81, false, 0, 0, 25},
  };
  PcScreen screen = Drawn({"x", "", "x"});
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    ScreenView view;
    view.SetTerminalSize(c.rows, c.columns);
    EXPECT_EQ(view.TooSmall(screen.rows()), c.too_small);
    if (c.too_small) continue;
    view.Follow(screen);
    EXPECT_EQ(view.top(), c.top);
    EXPECT_EQ(view.left(), c.left);
    ASSERT_EQ(view.shown_rows(), c.shown_rows);
    // The rows shown are the screen's, in order, but for the one left out.
    std::vector<int> shown_rows, expected;
    for (int shown = 1; shown <= view.shown_rows(); ++shown) {
      shown_rows.push_back(view.PcRow(shown));
      EXPECT_EQ(view.ShownRow(view.PcRow(shown)), shown);
    }
    for (int row = 1; row <= 25; ++row) {
      if (row != view.folded_row()) expected.push_back(row);
    }
    EXPECT_EQ(shown_rows, expected);
    EXPECT_EQ(view.folded_row() != 0, c.rows == 24);
  }
}

}  // namespace
}  // namespace thb

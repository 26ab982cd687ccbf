// Golden screens: a whole screen, every cell's character and attribute, compared with a file
// kept in tests/golden/, so that a change anywhere on it shows, not only in the cells a test
// thought to read.
//
//   EXPECT_TRUE(MatchesGolden(ScreenImage::Of(console.Screen()), "thb/main_menu"));
//
// The file is tests/golden/<name>.<columns>x<rows>.txt: the same name at another screen size is
// another file. It holds a heading line, each row's text between two bars (as UTF-8, so that
// trailing blanks stay visible), and each row's attributes in hex, two digits a cell. A mismatch
// fails with the rows that differ, expected beside actual, and a mark under each cell that
// differs.
//
// After an intended change, scripts/update-goldens rewrites them (it runs the tests whose names
// hold "Golden" with THB_GOLDEN_UPDATE=1, under which a test writes the screen it sees instead
// of comparing it); `git diff tests/golden` then shows what changed, to be looked at before it is
// kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_screen.h"

namespace thb {

// A screen as text and attributes, of any size.
struct ScreenImage {
  struct Cell {
    std::string text;  // one character, as UTF-8
    uint8_t attr = 0;
  };

  int columns = 0;
  int rows = 0;
  std::vector<std::string> text;   // row by row, `columns` characters each
  std::vector<std::string> attrs;  // row by row, two hex digits a cell

  // The active page of a PC screen, its characters in code page 437.
  static ScreenImage Of(const PcScreen& screen);
  // Any grid of cells (a terminal's, say): `cell(row, column)`, both 1-based.
  static ScreenImage FromCells(int columns, int rows,
                               const std::function<Cell(int row, int column)>& cell);
};

// Compares `image` with the golden file of `name` ("thb/main_menu": tests/golden/thb/
// main_menu.80x25.txt), or writes it under THB_GOLDEN_UPDATE=1.
testing::AssertionResult MatchesGolden(const ScreenImage& image, std::string_view name);

// The same against the golden file at `path`.
testing::AssertionResult MatchesGoldenFile(const ScreenImage& image, const std::string& path);

// Where the golden file of `name` at that size lives.
std::string GoldenPath(std::string_view name, int columns, int rows);

}  // namespace thb

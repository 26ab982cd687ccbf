#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "platform/cp437.h"
#include "platform/screen_view.h"

namespace thb {
namespace {

// A small terminal that replays what the renderer wrote: CUP, SGR, ED 2, DECTCEM, DECSCUSR
// and printable UTF-8 text. Anything else (a stray control byte, an unknown sequence) fails
// the test, so cell contents can never smuggle control characters onto the wire.
class TerminalModel {
 public:
  struct Cell {
    std::string glyph = " ";
    CellStyle style;
  };

  TerminalModel(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows) * columns) {}

  void Replay(std::string_view out) {
    size_t i = 0;
    while (i < out.size()) {
      const auto b = static_cast<uint8_t>(out[i]);
      if (b == 0x1b) {
        i = Sequence(out, i);
      } else {
        ASSERT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int(b) << " at " << i;
        size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        Print(std::string(out.substr(i, len)));
        i += len;
      }
    }
  }

  const Cell& at(int row, int col) const {
    return cells_[static_cast<size_t>(row - 1) * columns_ + col - 1];
  }
  std::string Row(int row) const {
    std::string s;
    for (int col = 1; col <= columns_; ++col) s += at(row, col).glyph;
    return s;
  }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_style() const { return cursor_style_; }

 private:
  size_t Sequence(std::string_view out, size_t i) {
    EXPECT_LT(i + 1, out.size());
    EXPECT_EQ(out[i + 1], '[') << "only CSI sequences are expected";
    size_t j = i + 2;
    while (j < out.size() && !(out[j] >= 0x40 && out[j] <= 0x7E)) ++j;
    EXPECT_LT(j, out.size()) << "unfinished sequence";
    std::string body(out.substr(i + 2, j - i - 2));
    char final = out[j];
    std::vector<int> params;
    {
      std::string digits = body;
      if (!digits.empty() && digits[0] == '?') digits.erase(0, 1);
      if (!digits.empty() && digits.back() == ' ') digits.pop_back();
      size_t p = 0;
      while (p <= digits.size()) {
        size_t q = digits.find(';', p);
        if (q == std::string::npos) q = digits.size();
        params.push_back(q > p ? std::stoi(digits.substr(p, q - p)) : 0);
        p = q + 1;
      }
    }
    if (final == 'H') {
      row_ = params.size() > 0 && params[0] ? params[0] : 1;
      col_ = params.size() > 1 && params[1] ? params[1] : 1;
      wrap_pending_ = false;
    } else if (final == 'm') {
      style_ = {};
      for (int p : params) ApplySgr(p);
    } else if (final == 'J') {
      EXPECT_EQ(params[0], 2);
      for (auto& c : cells_) c = Cell{" ", style_};
    } else if (body == "?25" && (final == 'h' || final == 'l')) {
      cursor_visible_ = final == 'h';
    } else if (final == 'q') {
      cursor_style_ = params[0];
    } else {
      ADD_FAILURE() << "unexpected sequence ESC [" << body << final;
    }
    return j + 1;
  }

  void ApplySgr(int p) {
    if (p == 0)
      style_ = {};
    else if (p == 1)
      style_.bold = true;
    else if (p == 4)
      style_.underline = true;
    else if (p == 5)
      style_.blink = true;
    else if (p == 7)
      style_.reverse = true;
    else if (p >= 30 && p <= 37)
      style_.foreground = static_cast<int8_t>(p - 30);
    else if (p >= 90 && p <= 97)
      style_.foreground = static_cast<int8_t>(p - 90 + 8);
    else if (p >= 40 && p <= 47)
      style_.background = static_cast<int8_t>(p - 40);
    else
      ADD_FAILURE() << "unexpected SGR " << p;
  }

  // Autowrap is off in the real terminal: at the last column the cursor stays.
  void Print(std::string glyph) {
    ASSERT_GE(row_, 1);
    ASSERT_LE(row_, rows_);
    ASSERT_FALSE(wrap_pending_) << "a cell written past the last column";
    cells_[static_cast<size_t>(row_ - 1) * columns_ + col_ - 1] = Cell{std::move(glyph), style_};
    if (col_ < columns_)
      ++col_;
    else
      wrap_pending_ = true;
  }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 1, col_ = 1;
  bool wrap_pending_ = false;
  CellStyle style_;
  bool cursor_visible_ = true;
  int cursor_style_ = 0;
};

void Put(PcScreen& screen, int page, int row, int col, uint8_t ch, uint8_t attr) {
  uint8_t* cell = screen.page(page) + ((row - 1) * screen.columns() + (col - 1)) * 2;
  cell[0] = ch;
  cell[1] = attr;
}

// The model shows exactly the screen where the view placed it, every glyph and every style,
// and blanks in the black of a blank screen around it.
void ExpectShows(const TerminalModel& model, const PcScreen& screen, const RenderOptions& o,
                 const ScreenView& view = {}) {
  const auto expect_cell = [&](int line, int column, uint8_t ch, uint8_t attr) {
    CellStyle style = StyleOf(attr, o.colours);
    std::string glyph = style.invisible ? " "
                        : o.utf8        ? std::string(Cp437ToUtf8(ch))
                                        : std::string(1, Cp437ToAscii(ch));
    const auto& cell = model.at(line, column);
    ASSERT_EQ(cell.glyph, glyph) << "terminal row " << line << " col " << column;
    style.invisible = false;  // an invisible cell is a blank in the other parts of its style
    ASSERT_EQ(cell.style, style) << "terminal row " << line << " col " << column << " attr "
                                 << int(attr);
  };
  for (int line = 1; line <= model.rows(); ++line) {
    for (int column = 1; column <= model.columns(); ++column) {
      const int shown = line - view.top();
      const int col = column - view.left();
      if (shown >= 1 && shown <= view.shown_rows() && col >= 1 && col <= screen.columns()) {
        const int row = view.PcRow(shown);
        expect_cell(line, column, screen.ch(row, col), screen.attr(row, col));
      } else {
        expect_cell(line, column, ' ', 0x07);
      }
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

struct Rendering {
  const char* name;
  RenderOptions options;
};
const Rendering kRenderings[] = {
    {"16 colours", {ColourMode::kSixteen, true, true, {}}},
    {"8 colours", {ColourMode::kEight, true, true, {}}},
    {"monochrome", {ColourMode::kMonochrome, true, false, {}}},
    {"ASCII", {ColourMode::kSixteen, false, true, {}}},
};

TEST(Renderer, EveryCodeAndAttributeArrivesAsItIs) {
  for (const auto& r : kRenderings) {
    SCOPED_TRACE(r.name);
    PcScreen screen;
    for (int i = 0; i < 25 * 80; ++i) {
      Put(screen, 0, i / 80 + 1, i % 80 + 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i / 7));
    }
    Renderer renderer(r.options);
    TerminalModel model(25, 80);
    std::string out;
    renderer.Render(screen, out);
    model.Replay(out);
    ExpectShows(model, screen, r.options, renderer.view());
  }
}

TEST(Renderer, OnlyWhatChangedIsWritten) {
  PcScreen screen;
  Renderer renderer;
  TerminalModel model(25, 80);
  std::string out;
  renderer.Render(screen, out);
  model.Replay(out);

  out.clear();
  renderer.Render(screen, out);
  EXPECT_EQ(out, "") << "nothing changed, nothing written";

  Put(screen, 0, 12, 40, 0xC9, 0x1F);
  renderer.Render(screen, out);
  model.Replay(out);
  ExpectShows(model, screen, {});
  // Hide cursor, move, style, glyph, move the cursor back, show it: a few dozen bytes.
  EXPECT_LE(out.size(), 40u) << testing::PrintToString(out);

  // A neighbouring change in the same style needs no second move or style.
  out.clear();
  Put(screen, 0, 12, 41, 0xCD, 0x1F);
  Put(screen, 0, 12, 43, 0xCD, 0x1F);
  renderer.Render(screen, out);
  model.Replay(out);
  ExpectShows(model, screen, {});
  EXPECT_EQ(out.find("\x1b[0"), std::string::npos) << testing::PrintToString(out);
}

TEST(Renderer, RandomFramesAlwaysMatchTheScreen) {
  std::mt19937 random(437);
  for (const auto& r : kRenderings) {
    SCOPED_TRACE(r.name);
    PcScreen screen(30);
    Renderer renderer(r.options);
    renderer.SetTerminalSize(30, 80);
    TerminalModel model(30, 80);
    for (int frame = 0; frame < 60; ++frame) {
      int changes = static_cast<int>(random() % 200);
      for (int i = 0; i < changes; ++i) {
        Put(screen, 0, static_cast<int>(random() % 30) + 1, static_cast<int>(random() % 80) + 1,
            static_cast<uint8_t>(random()), static_cast<uint8_t>(random() % 4 ? 0x1F : random()));
      }
      screen.set_cursor(static_cast<int>(random() % 30) + 1, static_cast<int>(random() % 80) + 1);
      std::string out;
      renderer.Render(screen, out);
      model.Replay(out);
      ExpectShows(model, screen, r.options, renderer.view());
      ASSERT_EQ(model.cursor_row(), screen.cursor_row());
      ASSERT_EQ(model.cursor_col(), screen.cursor_col());
      ASSERT_TRUE(model.cursor_visible());
    }
  }
}

TEST(Renderer, CursorPlaceVisibilityAndShape) {
  struct Case {
    uint16_t shape;
    bool visible;
    int style;  // DECSCUSR
  };
  const Case kCases[] = {
      {0x0607, true, 3},   // underline of a colour adapter
      {0x0B0C, true, 3},   // underline of the monochrome adapter
      {0x0407, true, 1},   // lower half: insert mode
      {0x0007, true, 1},   // full block
      {0x2607, false, 0},  // bit 13 hides it
      {0x2000, false, 0},
  };
  PcScreen screen;
  Renderer renderer;
  TerminalModel model(25, 80);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shape);
    screen.set_cursor_shape(c.shape);
    screen.set_cursor(7, 33);
    std::string out;
    renderer.Render(screen, out);
    model.Replay(out);
    EXPECT_EQ(model.cursor_visible(), c.visible);
    if (c.visible) {
      EXPECT_EQ(model.cursor_style(), c.style);
      EXPECT_EQ(model.cursor_row(), 7);
      EXPECT_EQ(model.cursor_col(), 33);
    }
  }
  // A cursor placed off the screen is not shown anywhere.
  screen.set_cursor_shape(0x0607);
  screen.set_cursor(26, 1);
  std::string out;
  renderer.Render(screen, out);
  model.Replay(out);
  EXPECT_FALSE(model.cursor_visible());
}

TEST(Renderer, TheActivePageIsShown) {
  PcScreen screen;
  Put(screen, 0, 1, 1, 'A', 0x07);
  Put(screen, 1, 1, 1, 'B', 0x4E);
  Renderer renderer;
  TerminalModel model(25, 80);
  std::string out;
  screen.set_active_page(1);
  renderer.Render(screen, out);
  model.Replay(out);
  EXPECT_EQ(model.at(1, 1).glyph, "B");
  ExpectShows(model, screen, {});
}

// The model's rows joined by blanks, runs of blanks squeezed: the words as the user reads them.
std::string Words(const TerminalModel& model, int rows) {
  std::string words;
  for (int row = 1; row <= rows; ++row) {
    for (char c : model.Row(row) + " ") {
      if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    }
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

TEST(Renderer, ASmallTerminalGetsANoticeUntilEnlarged) {
  PcScreen screen;
  Put(screen, 0, 3, 3, 'X', 0x07);
  Renderer renderer;
  renderer.SetTerminalSize(23, 80);
  TerminalModel small(23, 80);
  std::string out;
  renderer.Render(screen, out);
  small.Replay(out);
  EXPECT_EQ(Words(small, 23),
            "The terminal is too small. THB needs 80 x 24 (columns x rows); this one is 80 x 23. "
            "Please enlarge it.");
  // A size is never split over two lines.
  EXPECT_EQ(small.Row(2).substr(0, 8), "80 x 23.");
  EXPECT_FALSE(small.cursor_visible());
  out.clear();
  renderer.Render(screen, out);
  EXPECT_EQ(out, "") << "the notice is not written again while nothing changes";
  // Back from a suspend (or after anything else wrote to the terminal) the notice is drawn
  // again: the terminal shows whatever the shell left, or nothing.
  renderer.Invalidate();
  TerminalModel resumed(23, 80);
  renderer.Render(screen, out);
  resumed.Replay(out);
  EXPECT_EQ(Words(resumed, 23), Words(small, 23));
  out.clear();

  // Narrow terminals get the notice wrapped to their width; 79 columns are too few whatever
  // the rows.
  for (auto [rows, columns] : {std::pair{10, 20}, {50, 79}}) {
    renderer.SetTerminalSize(rows, columns);
    TerminalModel narrow(rows, columns);
    renderer.Render(screen, out);
    narrow.Replay(out);
    EXPECT_EQ(narrow.Row(1).substr(0, 20), "The terminal is too ");
    EXPECT_NE(Words(narrow, rows)
                  .find("this one is " + std::to_string(columns) + " x " + std::to_string(rows)),
              std::string::npos);
    out.clear();
  }

  // Enlarged, the whole screen comes back, framed.
  renderer.SetTerminalSize(40, 100);
  TerminalModel large(40, 100);
  renderer.Render(screen, out);
  large.Replay(out);
  EXPECT_EQ(large.Row(10).substr(10, 3), "  X") << large.Row(10);  // 7 rows above, 10 columns left
  ExpectShows(large, screen, {}, renderer.view());
}

// A screen like thb's data window: the title band, a framed window whose empty rows carry only
// its sides, a blank row, the status row and the key legend.
PcScreen DataWindowLikeScreen() {
  PcScreen screen;
  const auto text = [&](int row, int col, std::string_view s, uint8_t attr) {
    for (size_t i = 0; i < s.size(); ++i) {
      Put(screen, 0, row, col + static_cast<int>(i), static_cast<uint8_t>(s[i]), attr);
    }
  };
  for (int col = 1; col <= 80; ++col) {
    Put(screen, 0, 1, col, 0xDF, 0x1E);  // ▀
    Put(screen, 0, 3, col, 0xDC, 0x1E);  // ▄
    Put(screen, 0, 4, col, col == 1 ? 0xDA : col == 80 ? 0xBF : 0xC4, 0x1F);
    Put(screen, 0, 22, col, col == 1 ? 0xC0 : col == 80 ? 0xD9 : 0xC4, 0x1F);
  }
  text(2, 2, "Tallyvane Holdings Book", 0x1E);
  for (int row = 5; row <= 21; ++row) {
    for (int col = 2; col <= 79; ++col) Put(screen, 0, row, col, ' ', 0x1F);
    Put(screen, 0, row, 1, 0xB3, 0x1F);
    Put(screen, 0, row, 80, 0xB3, 0x1F);
    if (row % 2 == 1) text(row, 4, "Field " + std::to_string(row) + ":", 0x1F);
  }
  text(24, 3, "Record 1 of 1", 0x07);
  text(25, 4, "F1-Help   F2-Add", 0x70);
  return screen;
}

TEST(Renderer, ATerminalOneRowShortShowsTheScreenFolded) {
  for (const auto& r : kRenderings) {
    SCOPED_TRACE(r.name);
    PcScreen screen = DataWindowLikeScreen();
    screen.set_cursor(7, 12);
    Renderer renderer(r.options);
    renderer.SetTerminalSize(24, 80);
    TerminalModel model(24, 80);
    std::string out;
    renderer.Render(screen, out);
    model.Replay(out);
    // The blank row between the window and the status row goes: the legend is the last row.
    EXPECT_EQ(renderer.view().folded_row(), 23);
    ExpectShows(model, screen, r.options, renderer.view());
    EXPECT_NE(model.Row(24).find("F1-Help"), std::string::npos);
    EXPECT_EQ(model.cursor_row(), 7);
    EXPECT_EQ(model.cursor_col(), 12);

    // A box over that row: an empty row of the window goes instead, the nearest one.
    for (int col = 30; col <= 50; ++col) Put(screen, 0, 23, col, 'M', 0x4F);
    out.clear();
    renderer.Render(screen, out);
    model.Replay(out);
    EXPECT_EQ(renderer.view().folded_row(), 20);
    ExpectShows(model, screen, r.options, renderer.view());
    EXPECT_NE(model.Row(22).find("MMMM"), std::string::npos);

    // The cursor on that row: it shows, and the fold moves on.
    screen.set_cursor(20, 5);
    out.clear();
    renderer.Render(screen, out);
    model.Replay(out);
    EXPECT_EQ(renderer.view().folded_row(), 18);
    ExpectShows(model, screen, r.options, renderer.view());
    EXPECT_EQ(model.cursor_row(), 19);
    EXPECT_EQ(model.cursor_col(), 5);
  }
}

TEST(Renderer, ALargerTerminalFramesTheScreenInItsMiddle) {
  struct Case {
    int rows, columns;
    int top, left;  // terminal rows above the screen, columns left of it
  };
  const Case kCases[] = {
      {25, 80, 0, 0}, {30, 100, 2, 10}, {43, 132, 9, 26}, {26, 81, 0, 0}, {24, 100, 0, 10}};
  for (const auto& r : kRenderings) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string(c.columns) + " x " +
                   std::to_string(c.rows));
      PcScreen screen = DataWindowLikeScreen();
      screen.set_cursor(9, 20);
      Renderer renderer(r.options);
      renderer.SetTerminalSize(c.rows, c.columns);
      TerminalModel model(c.rows, c.columns);
      std::string out;
      renderer.Render(screen, out);
      model.Replay(out);
      EXPECT_EQ(renderer.view().top(), c.top);
      EXPECT_EQ(renderer.view().left(), c.left);
      ExpectShows(model, screen, r.options, renderer.view());
      EXPECT_EQ(model.cursor_row(), c.top + 9);
      EXPECT_EQ(model.cursor_col(), c.left + 20);
      // Changes land inside the frame, the border stays.
      Put(screen, 0, 25, 80, 'Z', 0x4E);
      Put(screen, 0, 1, 1, 'A', 0x4E);
      out.clear();
      renderer.Render(screen, out);
      model.Replay(out);
      ExpectShows(model, screen, r.options, renderer.view());
    }
  }
}

// The wide text mode a view may set: framed where the terminal is wider or taller, folded on one
// row short, the notice (with the size the wide screen needs) where it is narrower; and back in
// the 80-column mode, the 80-column screen framed again in full.
TEST(Renderer, TheWideModeIsFramedFoldedOrNoticedAndTheNarrowOneComesBack) {
  struct Case {
    int rows, columns;
    int top, left;
    bool too_small;
  };
  const Case kCases[] = {{25, 132, 0, 0, false}, {43, 132, 9, 0, false}, {30, 140, 2, 4, false},
                         {24, 132, 0, 0, false}, {43, 131, 0, 0, true},  {30, 100, 0, 0, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    PcScreen screen;
    screen.SetMode(PcScreen::kWideColumns, 25);
    ASSERT_EQ(screen.columns(), 132);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 132; ++col) {
        Put(screen, 0, row, col, static_cast<uint8_t>('A' + (row + col) % 26),
            static_cast<uint8_t>(col % 2 ? 0x1F : 0x4E));
      }
    }
    Put(screen, 0, 13, 1, ' ', 0x07);  // a blank row for the fold
    for (int col = 1; col <= 132; ++col) Put(screen, 0, 13, col, ' ', 0x07);
    screen.set_cursor(20, 131);
    Renderer renderer;
    renderer.SetTerminalSize(c.rows, c.columns);
    TerminalModel model(c.rows, c.columns);
    std::string out;
    renderer.Render(screen, out);
    model.Replay(out);
    ASSERT_EQ(renderer.TooSmall(screen), c.too_small);
    if (c.too_small) {
      EXPECT_NE(Words(model, c.rows).find("THB needs 132 x 24"), std::string::npos)
          << Words(model, c.rows);
    } else {
      EXPECT_EQ(renderer.view().top(), c.top);
      EXPECT_EQ(renderer.view().left(), c.left);
      EXPECT_EQ(renderer.view().folded_row(), c.rows == 24 ? 13 : 0);
      ExpectShows(model, screen, {}, renderer.view());
      EXPECT_EQ(model.cursor_col(), c.left + 131);
    }

    // The 80-column mode again, as the list leaves it for the data window.
    screen.SetMode(PcScreen::kColumns, 25);
    Put(screen, 0, 1, 80, 'Z', 0x4E);
    out.clear();
    renderer.Render(screen, out);
    model.Replay(out);
    ASSERT_FALSE(renderer.TooSmall(screen));
    EXPECT_EQ(renderer.view().left(), (c.columns - 80) / 2);
    ExpectShows(model, screen, {}, renderer.view());
  }
}

TEST(Renderer, EverySizeOnTheWayBackRestoresWhatWasShown) {
  // Shrunk and grown through the notice, the fold and frames: each size shows the screen as it
  // is, and the fold leaves out the same row as before the notice.
  PcScreen screen = DataWindowLikeScreen();
  screen.set_cursor(5, 10);
  Renderer renderer;
  std::string out;
  const std::pair<int, int> kSizes[] = {{24, 80}, {20, 70}, {24, 80},  {43, 132}, {25, 80},
                                        {24, 81}, {12, 40}, {30, 100}, {24, 80}};
  int fold = 0;
  for (auto [rows, columns] : kSizes) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    renderer.SetTerminalSize(rows, columns);
    TerminalModel model(rows, columns);
    out.clear();
    renderer.Render(screen, out);
    model.Replay(out);
    if (renderer.TooSmall(screen)) {
      EXPECT_NE(Words(model, rows).find("too small"), std::string::npos);
      continue;
    }
    ExpectShows(model, screen, {}, renderer.view());
    if (rows == 24) {
      if (fold == 0) fold = renderer.view().folded_row();
      EXPECT_EQ(renderer.view().folded_row(), fold);
    }
  }
}

TEST(Renderer, RandomFramesFoldedAndFramedMatchTheScreen) {
  std::mt19937 random(2024);
  const std::pair<int, int> kSizes[] = {{24, 80}, {24, 90}, {31, 101}};
  for (auto [rows, columns] : kSizes) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    PcScreen screen = DataWindowLikeScreen();
    Renderer renderer;
    renderer.SetTerminalSize(rows, columns);
    TerminalModel model(rows, columns);
    for (int frame = 0; frame < 80; ++frame) {
      // Mostly blanks, so that the fold keeps finding rows to leave out, and moves.
      for (int i = static_cast<int>(random() % 60); i > 0; --i) {
        Put(screen, 0, static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1,
            random() % 3 ? ' ' : static_cast<uint8_t>(random()), random() % 2 ? 0x1F : 0x07);
      }
      screen.set_cursor(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
      std::string out;
      renderer.Render(screen, out);
      model.Replay(out);
      ExpectShows(model, screen, {}, renderer.view());
      ASSERT_EQ(model.cursor_row(),
                renderer.view().top() + renderer.view().ShownRow(screen.cursor_row()));
      ASSERT_EQ(model.cursor_col(), renderer.view().left() + screen.cursor_col());
      ASSERT_TRUE(model.cursor_visible());
    }
  }
}

TEST(Renderer, InvalidateRepaintsEverything) {
  PcScreen screen;
  Put(screen, 0, 25, 80, 0xDB, 0x70);
  Renderer renderer;
  std::string out;
  renderer.Render(screen, out);
  renderer.Invalidate();
  TerminalModel fresh(25, 80);  // a terminal that lost its contents
  out.clear();
  renderer.Render(screen, out);
  fresh.Replay(out);
  ExpectShows(fresh, screen, {});
}

TEST(ClosingScreen, RowsUpToTheLastTextInTheirColours) {
  PcScreen screen;
  const std::string_view kMessage = "Program terminated by user";
  for (size_t i = 0; i < kMessage.size(); ++i) {
    Put(screen, 0, 25, static_cast<int>(i) + 1, static_cast<uint8_t>(kMessage[i]), 0x07);
  }
  Put(screen, 0, 2, 5, 0xC9, 0x1F);
  std::string text = ClosingScreen(screen, {});
  // Rows 1 .. 25, each ended by a reset and CR LF; row 2 carries the frame corner in colour.
  size_t lines = 0;
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 1)) ++lines;
  EXPECT_EQ(lines, 25u);
  EXPECT_NE(text.find("\x1b[0;97;44m╔\x1b[0m\r\n"), std::string::npos);
  EXPECT_NE(text.find("Program terminated by user\x1b[0m\r\n"), std::string::npos);
  EXPECT_EQ(ClosingScreen(PcScreen(), {}), "") << "a blank screen leaves nothing";
}

// Without UTF-8, a terminal with a line-drawing set draws the frames in it: the box characters
// go out as its letters between the set's enter and exit strings, everything else as the ASCII
// stand-ins outside it, and the set is always left before the end of a closing line.
TEST(Renderer, ALatin1TerminalGetsTheLettersItHas) {
  RenderOptions options{ColourMode::kSixteen, false, true, {}};
  options.latin1 = true;
  PcScreen screen(25);
  const uint8_t text[] = {'M', 0x81, 'l', 'l',  'e', 'r',
                          ' ', 0xAB, ' ', 0xC4, 0x01};  // Müller ½ ─☺
  for (size_t i = 0; i < sizeof text; ++i) {
    Put(screen, 0, 1, static_cast<int>(i) + 1, text[i], 0x07);
  }
  Renderer renderer(options);
  renderer.SetTerminalSize(25, 80);
  std::string out;
  renderer.Render(screen, out);
  const std::string expected =
      std::string("M\xFCller \xBD ") + Cp437ToAscii(0xC4) + Cp437ToAscii(0x01);
  EXPECT_NE(out.find(expected), std::string::npos) << out;
  EXPECT_NE(ClosingScreen(screen, options).find(expected), std::string::npos);
  // Without Latin-1 the same letters take their stand-ins.
  options.latin1 = false;
  Renderer ascii(options);
  ascii.SetTerminalSize(25, 80);
  out.clear();
  ascii.Render(screen, out);
  EXPECT_NE(out.find("Muller"), std::string::npos) << out;
}

TEST(Renderer, FramesUseTheTerminalsLineDrawingSetWithoutUtf8) {
  // A VT100 as its description has it: the set made ready as G1, shifted in and out.
  const LineDrawing vt100{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f",
                          "\x1b)0"};
  RenderOptions options{ColourMode::kSixteen, false, true, vt100};
  PcScreen screen(25);
  const uint8_t frame[] = {0xC9, 0xCD, 0xBB, 'A', 0xDA, 0xC4, 0xBF, 0xDC};  // ╔═╗A┌─┐▄
  for (size_t i = 0; i < sizeof frame; ++i)
    Put(screen, 0, 1, static_cast<int>(i) + 1, frame[i], 0x07);
  Renderer renderer(options);
  renderer.SetTerminalSize(25, 80);
  std::string out;
  renderer.Render(screen, out);
  EXPECT_NE(out.find("\x0elqk\x0f"
                     "A\x0elqk\x0f"),
            std::string::npos)
      << out;
  EXPECT_LT(out.find("\x1b)0"), out.find('\x0e')) << "the set is made ready first";
  EXPECT_NE(out.find(std::string(1, Cp437ToAscii(0xDC))), std::string::npos);

  const std::string closing = ClosingScreen(screen, options);
  EXPECT_NE(closing.find("\x0elqk\x0f"
                         "A\x0elqk\x0f"),
            std::string::npos)
      << closing;
  EXPECT_LT(closing.rfind('\x0f'), closing.find("\r\n"));

  // A set that maps a letter elsewhere is followed; one it lacks gives the stand-in.
  options.line_drawing.map = "lLqQ";
  Renderer other(options);
  other.SetTerminalSize(25, 80);
  out.clear();
  other.Render(screen, out);
  EXPECT_NE(out.find("\x0eLQ\x0f"), std::string::npos) << out;

  // Without a set the stand-ins alone, as before.
  options.line_drawing = {};
  Renderer plain(options);
  plain.SetTerminalSize(25, 80);
  out.clear();
  plain.Render(screen, out);
  EXPECT_EQ(out.find('\x0e'), std::string::npos);
}

}  // namespace
}  // namespace thb

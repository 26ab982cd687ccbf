#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "platform/cp437.h"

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
  uint8_t* cell = screen.page(page) + ((row - 1) * 80 + (col - 1)) * 2;
  cell[0] = ch;
  cell[1] = attr;
}

// The model shows exactly the screen: every glyph and every style.
void ExpectShows(const TerminalModel& model, const PcScreen& screen, const RenderOptions& o) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int col = 1; col <= 80; ++col) {
      CellStyle style = StyleOf(screen.attr(row, col), o.colours);
      std::string glyph = style.invisible ? " "
                          : o.utf8        ? std::string(Cp437ToUtf8(screen.ch(row, col)))
                                          : std::string(1, Cp437ToAscii(screen.ch(row, col)));
      const auto& cell = model.at(row, col);
      ASSERT_EQ(cell.glyph, glyph) << "row " << row << " col " << col;
      style.invisible = false;  // an invisible cell is a blank in the other parts of its style
      ASSERT_EQ(cell.style, style)
          << "row " << row << " col " << col << " attr " << int(screen.attr(row, col));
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
    ExpectShows(model, screen, r.options);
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
      ExpectShows(model, screen, r.options);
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
  renderer.SetTerminalSize(24, 80);
  TerminalModel small(24, 80);
  std::string out;
  renderer.Render(screen, out);
  small.Replay(out);
  EXPECT_EQ(Words(small, 24),
            "The terminal is too small. THB needs 80 x 25 (columns x rows); this one is 80 x 24. "
            "Please enlarge it.");
  // A size is never split over two lines.
  EXPECT_EQ(small.Row(2).substr(0, 8), "80 x 24.");
  EXPECT_FALSE(small.cursor_visible());
  out.clear();
  renderer.Render(screen, out);
  EXPECT_EQ(out, "") << "the notice is not written again while nothing changes";
  // Back from a suspend (or after anything else wrote to the terminal) the notice is drawn
  // again: the terminal shows whatever the shell left, or nothing.
  renderer.Invalidate();
  TerminalModel resumed(24, 80);
  renderer.Render(screen, out);
  resumed.Replay(out);
  EXPECT_EQ(Words(resumed, 24), Words(small, 24));
  out.clear();

  // Narrow terminals get the notice wrapped to their width.
  renderer.SetTerminalSize(10, 20);
  TerminalModel narrow(10, 20);
  renderer.Render(screen, out);
  narrow.Replay(out);
  EXPECT_EQ(narrow.Row(1), "The terminal is too ");
  EXPECT_NE(Words(narrow, 10).find("this one is 20 x 10."), std::string::npos);

  // Enlarged, the whole screen comes back; a taller terminal shows it at the top left.
  renderer.SetTerminalSize(40, 100);
  TerminalModel large(40, 100);
  out.clear();
  renderer.Render(screen, out);
  large.Replay(out);
  ExpectShows(large, screen, {});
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

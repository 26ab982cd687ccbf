#include "platform/renderer.h"

#include <algorithm>
#include <string_view>

#include "platform/cp437.h"

namespace thb {
namespace {

// Unchanged cells between two changed ones on a row are written again when that is shorter
// than moving the cursor over them (a CUP is six to eight bytes).
constexpr int kMaxRewrittenGap = 3;
// DECSCUSR: blinking block and blinking underline, like the PC's hardware cursor.
constexpr int kBlockCursor = 1;
constexpr int kUnderlineCursor = 3;
// Cursor shape word: start line in the high byte, end line in the low byte, 5 bits each.
constexpr uint16_t kScanLineMask = 0x1F;
// A cursor of at least this many scan lines is shown as a block.
constexpr int kBlockLines = 3;

uint32_t CellValue(uint8_t ch, uint8_t attr) {
  return ch | (static_cast<uint32_t>(attr) << 8);
}

bool IsBlank(uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 0xFF;
}

// Puts the terminal into or out of its line-drawing set, as `on` asks.
void SwitchLineDrawing(std::string& out, const LineDrawing& set, bool on, bool& is_on) {
  if (on == is_on) return;
  out += on ? set.enter : set.exit;
  is_on = on;
}

// One cell's glyph: UTF-8, or without it the Latin-1 letter where the terminal takes Latin-1 and
// it has the code's, the terminal's line-drawing character where the code is a line or a block
// and the terminal has the set, else the ASCII stand-in.
void AppendGlyph(std::string& out, uint8_t ch, bool invisible, const RenderOptions& options,
                 bool& line_drawing_on) {
  if (invisible) ch = ' ';
  if (options.utf8) {
    out += invisible ? std::string_view(" ") : Cp437ToUtf8(ch);
    return;
  }
  const LineDrawing& set = options.line_drawing;
  if (auto latin1 = options.latin1 ? Cp437ToLatin1(ch) : std::nullopt) {
    SwitchLineDrawing(out, set, false, line_drawing_on);
    out += static_cast<char>(*latin1);
    return;
  }
  const char drawn = set.available() ? set.Lookup(Cp437ToLineDrawing(ch)) : 0;
  SwitchLineDrawing(out, set, drawn != 0, line_drawing_on);
  out += drawn != 0 ? drawn : Cp437ToAscii(ch);
}

// Joins the parts of a size within one word of the notice, so that "80 x 24" is never split
// over two lines; a blank again once the lines are made.
constexpr char kSizeBlank = '\x1f';

std::string SizeText(int columns, int rows) {
  return std::to_string(columns) + kSizeBlank + 'x' + kSizeBlank + std::to_string(rows);
}

// The notice's words, wrapped to the terminal's width.
std::vector<std::string> NoticeLines(int needed_columns, int needed_rows, int rows, int columns) {
  const std::string text =
      "The terminal is too small. THB needs " + SizeText(needed_columns, needed_rows) +
      " (columns x rows); this one is " + SizeText(columns, rows) + ". Please enlarge it.";
  std::vector<std::string> lines;
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    while (word.size() > width) {  // a word longer than the line is cut
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  if (lines.size() > static_cast<size_t>(std::max(rows, 1))) lines.resize(std::max(rows, 1));
  for (std::string& made : lines) std::replace(made.begin(), made.end(), kSizeBlank, ' ');
  return lines;
}

}  // namespace

char LineDrawing::Lookup(char vt100) const {
  if (vt100 == 0) return 0;
  for (size_t i = 0; i + 1 < map.size(); i += 2) {
    if (map[i] == vt100) return map[i + 1];
  }
  return 0;
}

Renderer::Renderer(RenderOptions options) : options_(std::move(options)) {}

void Renderer::SetTerminalSize(int rows, int columns) {
  if (rows == view_.terminal_rows() && columns == view_.terminal_columns()) return;
  view_.SetTerminalSize(rows, columns);
  valid_ = false;
  notice_shown_ = false;
}

void Renderer::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(col);
  out += 'H';
  row_ = row;
  col_ = col;
}

void Renderer::PutCell(uint8_t ch, uint8_t attr, std::string& out) {
  CellStyle style = StyleOf(attr, options_.colours);
  if (!style_known_ || style != style_) {
    AppendSgr(out, style);
    style_ = style;
    style_known_ = true;
  }
  AppendGlyph(out, ch, style.invisible, options_, line_drawing_on_);
  // After the terminal's last column its cursor waits to wrap: its place is not col + 1.
  col_ = col_ < view_.terminal_columns() ? col_ + 1 : 0;
  if (col_ == 0) row_ = 0;
}

void Renderer::StartOver(std::string& out) {
  LeaveLineDrawing(out);
  if (options_.line_drawing.available()) out += options_.line_drawing.enable;
  out += "\x1b[0m\x1b[2J";
  style_known_ = false;
  row_ = col_ = 0;
  sent_.assign(static_cast<size_t>(sent_rows_) * static_cast<size_t>(sent_columns_), kUnknownCell);
  // The screen is about to be drawn in full: keep the cursor out of the way meanwhile.
  cursor_visible_ = -1;
  valid_ = true;
  notice_shown_ = false;
  FillBorder(out);
}

void Renderer::FillBorder(std::string& out) {
  // The terminal around the screen is the PC's border: blanks in the black of a blank screen,
  // written out rather than left to the erase, whose colour not every terminal keeps.
  const int rows = view_.terminal_rows();
  const int columns = view_.terminal_columns();
  const int top = view_.top();
  const int left = view_.left();
  const int bottom = top + view_.shown_rows();     // last terminal row of the screen
  const int right = left + view_.shown_columns();  // last terminal column of the screen
  if (rows <= bottom - top && columns <= view_.shown_columns()) return;
  constexpr uint8_t kBlankScreen = 0x07;
  const auto blanks = [&](int row, int from, int to) {
    if (to < from) return;
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(from) + 'H';
    for (int col = from; col <= to; ++col) PutCell(' ', kBlankScreen, out);
  };
  row_ = col_ = 0;
  for (int row = 1; row <= rows; ++row) {
    if (row <= top || row > bottom) {
      blanks(row, 1, columns);
    } else {
      blanks(row, 1, left);
      blanks(row, right + 1, columns);
    }
  }
  row_ = col_ = 0;
}

void Renderer::RenderNotice(const PcScreen& screen, std::string& out) {
  valid_ = false;
  if (notice_shown_) return;
  LeaveLineDrawing(out);
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  std::vector<std::string> lines =
      NoticeLines(screen.columns(), ScreenView::RowsNeeded(screen.rows()), view_.terminal_rows(),
                  view_.terminal_columns());
  for (size_t i = 0; i < lines.size(); ++i) {
    out += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
  }
  notice_shown_ = true;
  style_known_ = false;
  row_ = col_ = 0;
  cursor_visible_ = 0;
}

void Renderer::Render(const PcScreen& screen, std::string& out) {
  if (TooSmall(screen)) {
    RenderNotice(screen, out);
    return;
  }
  const int shown_before = view_.shown_rows();
  view_.Follow(screen);
  if (!valid_ || sent_rows_ != screen.rows() || sent_columns_ != screen.columns() ||
      shown_before != view_.shown_rows()) {
    sent_rows_ = screen.rows();
    sent_columns_ = screen.columns();
    StartOver(out);
  }

  bool hid_cursor = false;
  const int left = view_.left();
  for (int shown = 1; shown <= view_.shown_rows(); ++shown) {
    const int row = view_.PcRow(shown);
    const int line = view_.top() + shown;  // the terminal's row
    const size_t base = static_cast<size_t>(shown - 1) * static_cast<size_t>(sent_columns_);
    for (int col = 1; col <= sent_columns_; ++col) {
      const uint8_t ch = screen.ch(row, col);
      const uint8_t attr = screen.attr(row, col);
      uint32_t& sent = sent_[base + col - 1];
      if (sent == CellValue(ch, attr)) continue;
      if (!hid_cursor && cursor_visible_ != 0) {
        out += "\x1b[?25l";
        cursor_visible_ = 0;
      }
      hid_cursor = true;
      // A short run of unchanged cells in the current style costs less than a cursor move.
      const int from = col_ - left;  // the screen's column the terminal's cursor is at
      if (line == row_ && from >= 1 && col > from && col - from <= kMaxRewrittenGap) {
        bool same_style = true;
        for (int c = from; c < col && same_style; ++c) {
          same_style = style_known_ && StyleOf(screen.attr(row, c), options_.colours) == style_;
        }
        if (same_style) {
          for (int c = from; c < col; ++c) {
            PutCell(screen.ch(row, c), screen.attr(row, c), out);
            sent_[base + c - 1] = CellValue(screen.ch(row, c), screen.attr(row, c));
          }
        }
      }
      MoveTo(line, left + col, out);
      PutCell(ch, attr, out);
      sent = CellValue(ch, attr);
    }
  }
  RenderCursor(screen, out);
}

void Renderer::LeaveLineDrawing(std::string& out) {
  // After a resume or anything else written to the terminal its set is not known: leave it.
  if (!valid_ && options_.line_drawing.available()) line_drawing_on_ = true;
  SwitchLineDrawing(out, options_.line_drawing, false, line_drawing_on_);
}

void Renderer::RenderCursor(const PcScreen& screen, std::string& out) {
  const int row = screen.cursor_row();
  const int col = screen.cursor_col();
  const int shown = view_.ShownRow(row);
  const bool visible = screen.cursor_visible() && shown != 0 && col >= 1 && col <= screen.columns();
  if (!visible) {
    if (cursor_visible_ != 0) out += "\x1b[?25l";
    cursor_visible_ = 0;
    return;
  }
  MoveTo(view_.top() + shown, view_.left() + col, out);
  if (options_.cursor_shapes) {
    const uint16_t shape = screen.cursor_shape();
    const int start = (shape >> 8) & kScanLineMask;
    const int end = shape & kScanLineMask;
    const int style = end - start + 1 >= kBlockLines ? kBlockCursor : kUnderlineCursor;
    if (style != cursor_style_) {
      out += "\x1b[" + std::to_string(style) + " q";
      cursor_style_ = style;
    }
  }
  if (cursor_visible_ != 1) out += "\x1b[?25h";
  cursor_visible_ = 1;
}

std::string ClosingScreen(const PcScreen& screen, const RenderOptions& options) {
  std::string out;
  // The normal screen may not have the set ready that the alternate one had.
  if (options.line_drawing.available()) out += options.line_drawing.enable;
  int last_row = 0;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int col = 1; col <= screen.columns(); ++col) {
      if (!IsBlank(screen.ch(row, col))) last_row = row;
    }
  }
  for (int row = 1; row <= last_row; ++row) {
    int last_col = 0;
    for (int col = 1; col <= screen.columns(); ++col) {
      if (!IsBlank(screen.ch(row, col))) last_col = col;
    }
    bool style_known = false;
    bool line_drawing_on = false;
    CellStyle current;
    for (int col = 1; col <= last_col; ++col) {
      CellStyle style = StyleOf(screen.attr(row, col), options.colours);
      if (!style_known || style != current) {
        AppendSgr(out, style);
        current = style;
        style_known = true;
      }
      AppendGlyph(out, screen.ch(row, col), style.invisible, options, line_drawing_on);
    }
    SwitchLineDrawing(out, options.line_drawing, false, line_drawing_on);
    out += "\x1b[0m\r\n";
  }
  return out;
}

}  // namespace thb

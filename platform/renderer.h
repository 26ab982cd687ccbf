// Renderer: brings a terminal from what it last showed to what the PC screen holds now, by
// writing only what changed: cursor moves (CUP), style changes (SGR), the cells themselves as
// code page 437 glyphs, and the hardware cursor's place, visibility (DECTCEM) and shape
// (DECSCUSR where the terminal has it). Where the screen stands on the terminal is the screen
// view's (platform/screen_view.h): framed in the middle of a larger terminal, the rest blank in
// the black of the PC's border; folded by one row on a terminal one row short; and on a smaller
// one, or one narrower than the screen, a short notice saying the size needed and the size
// found, until it is enlarged.
// Pure: it appends to a string that the terminal then writes in one go; it never touches the
// terminal itself, and no cell's byte ever reaches the output as a control character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "platform/pc_screen.h"
#include "platform/screen_view.h"

namespace thb {

// A terminal's line-drawing set, from its description: the pairs of `map` give for each VT100
// line-drawing letter the character the terminal draws it with, between `enter` and `exit`;
// `enable`, where the terminal has it, makes the set ready before the screen is drawn.
struct LineDrawing {
  std::string map;
  std::string enter;
  std::string exit;
  std::string enable;

  bool available() const { return !map.empty() && !enter.empty() && !exit.empty(); }
  // The terminal's character for a VT100 letter, or 0 where its set lacks it.
  char Lookup(char vt100) const;
  friend bool operator==(const LineDrawing&, const LineDrawing&) = default;
};

struct RenderOptions {
  ColourMode colours = ColourMode::kSixteen;
  bool utf8 = true;           // glyphs; else the line-drawing set or ASCII stand-ins
  bool cursor_shapes = true;  // the terminal takes DECSCUSR
  // Frames and blocks without UTF-8, where the terminal has the set.
  LineDrawing line_drawing;
  // Without UTF-8, on a terminal in ISO-8859-1: the letters and signs that set shares with code
  // page 437 (ü é ½ £ °) as its bytes.
  bool latin1 = false;
};

class Renderer {
 public:
  explicit Renderer(RenderOptions options = {});

  const RenderOptions& options() const { return options_; }

  // The terminal's size; a change repaints everything on the next Render.
  void SetTerminalSize(int rows, int columns);
  // Forget what the terminal shows (after a resume, or when something else wrote to it).
  void Invalidate() {
    valid_ = false;
    notice_shown_ = false;
  }

  // Appends to `out` what brings the terminal to `screen`: nothing when nothing changed.
  void Render(const PcScreen& screen, std::string& out);

  bool TooSmall(const PcScreen& screen) const { return view_.TooSmall(screen); }
  // Where the screen stood on the terminal at the last Render.
  const ScreenView& view() const { return view_; }

 private:
  static constexpr uint32_t kUnknownCell = 0x10000;  // no cell value: never matches

  void RenderNotice(const PcScreen& screen, std::string& out);
  void StartOver(std::string& out);
  void FillBorder(std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void PutCell(uint8_t ch, uint8_t attr, std::string& out);
  void RenderCursor(const PcScreen& screen, std::string& out);

  // Leaves the terminal's line-drawing set, if it may be in it.
  void LeaveLineDrawing(std::string& out);

  RenderOptions options_;
  bool line_drawing_on_ = false;
  ScreenView view_;
  bool valid_ = false;
  bool notice_shown_ = false;
  // ch | attr << 8 per cell of the screen's place on the terminal, row by row as shown there.
  std::vector<uint32_t> sent_;
  int sent_rows_ = 0;  // the screen's rows and columns when the place was last laid out
  int sent_columns_ = 0;
  // The terminal's state as last sent; 0 / unknown flags force the next write.
  int row_ = 0, col_ = 0;
  bool style_known_ = false;
  CellStyle style_;
  int cursor_visible_ = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursor_style_ = -1;    // DECSCUSR number last sent
};

// The screen as text for the terminal's normal screen when a program ends, so that its closing
// lines stay readable at the prompt: each row up to its last non-blank character, in its
// colours, rows after the last non-blank one left out, every line ending in a reset and CR LF.
std::string ClosingScreen(const PcScreen& screen, const RenderOptions& options);

}  // namespace thb

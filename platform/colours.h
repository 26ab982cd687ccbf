// PC text attributes as terminal styles. The attribute byte holds the foreground colour in
// bits 0-3, the background in bits 4-6 and blink in bit 7; PC colour numbers put blue at 1 and
// red at 4, the reverse of the terminal's ANSI order, so every colour goes through one table.
//
// Bit 7 is shown as blink, as the PC shows it by default: a bright background would turn the
// system's blinking attributes into colours it never showed. The background then keeps only
// its bits 4-6.
//
// Three renderings: 16 colours (bright foregrounds as the bright ANSI colours 90-97), 8 colours
// (a bright foreground as bold, which most such terminals show brighter), and the monochrome
// adapter, where the programs use monochrome attributes: intensity (bit 3) is bold, 0x70
// (black on white) is reverse video, foreground 1 is underlined, black on black is invisible.
// Pure: never touches the terminal.
#pragma once

#include <cstdint>
#include <string>

namespace thb {

enum class ColourMode { kMonochrome, kEight, kSixteen };

struct CellStyle {
  int8_t foreground = -1;  // ANSI colour 0..15; -1 is the terminal's own (monochrome)
  int8_t background = -1;  // ANSI colour 0..7; -1 is the terminal's own
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool invisible = false;  // the cell is drawn as a blank

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// ANSI colour number of a PC colour number 0..15.
int AnsiColour(int pc_colour);

CellStyle StyleOf(uint8_t attribute, ColourMode mode);

// Appends one SGR sequence that sets exactly `style`, starting from a reset ("ESC[0;...m").
void AppendSgr(std::string& out, const CellStyle& style);

}  // namespace thb

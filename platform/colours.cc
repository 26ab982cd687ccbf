/*
 * Turns a PC attribute byte into a terminal style and the style into an escape sequence. StyleOf
 * splits the byte and fills a CellStyle according to the colour mode; AppendSgr writes that style
 * out without needing to know the mode. In 16 colours, 0x1E becomes foreground 11 on background 4,
 * written as ESC[0;93;44m.
 */
#include "platform/colours.h"

#include <array>

namespace thb {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to ANSI
// (black, red, green, yellow, blue, magenta, cyan, white): bits 0 and 2 swap.
constexpr std::array<int8_t, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kBlinkBit = 0x80;
constexpr int kBrightColours = 8;
// Monochrome adapter: the attribute patterns it shows differently.
constexpr uint8_t kMonoUnderlineForeground = 1;
constexpr uint8_t kMonoReverseBackground = 7;

// SGR parameters.
constexpr int kSgrBold = 1, kSgrUnderline = 4, kSgrBlink = 5, kSgrReverse = 7;
constexpr int kSgrForeground = 30, kSgrBrightForeground = 90, kSgrBackground = 40;

// Writes the separator first, so a parameter must already stand before it; AppendSgr's leading 0
// sees to that.
void AppendNumber(std::string& out, int n) {
  out += ';';
  out += std::to_string(n);
}

}  // namespace

int AnsiColour(int pc_colour) {
  // The mask keeps the index inside the table and bit 3 adds 8: PC colour 9 looks up entry 1, gets
  // 4 and returns 12.
  return kPcToAnsi[pc_colour & 7] + ((pc_colour & kIntensityBit) ? kBrightColours : 0);
}

CellStyle StyleOf(uint8_t attribute, ColourMode mode) {
  CellStyle style;
  style.blink = (attribute & kBlinkBit) != 0;
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 7;
  switch (mode) {
    case ColourMode::kSixteen:
      style.foreground = static_cast<int8_t>(AnsiColour(foreground));
      style.background = kPcToAnsi[background];
      break;
    case ColourMode::kEight:
      style.foreground = kPcToAnsi[foreground & 7];
      style.background = kPcToAnsi[background];
      style.bold = (foreground & kIntensityBit) != 0;
      break;
    case ColourMode::kMonochrome: {
      // Both colours stay at -1 in this mode, so AppendSgr emits no colour parameters.
      const int fg3 = foreground & 7;
      style.bold = (foreground & kIntensityBit) != 0;
      // Ignores the intensity bit, so 0x78 is reverse as well as bold.
      if (background == kMonoReverseBackground && fg3 == 0) {
        style.reverse = true;
      } else if (background == 0 && fg3 == 0) {
        style.invisible = true;
        // 0x08 is black on black with intensity; it counts as invisible, so the bold set above is
        // taken back.
        style.bold = false;
      } else {
        style.underline = fg3 == kMonoUnderlineForeground;
      }
      break;
    }
  }
  return style;
}

void AppendSgr(std::string& out, const CellStyle& style) {
  // The 0 resets what earlier text left on, so attributes that are off need no parameter of their
  // own.
  out += "\x1b[0";
  if (style.bold) AppendNumber(out, kSgrBold);
  if (style.underline) AppendNumber(out, kSgrUnderline);
  if (style.blink) AppendNumber(out, kSgrBlink);
  if (style.reverse) AppendNumber(out, kSgrReverse);
  if (style.foreground >= 0) {
    AppendNumber(out, style.foreground < kBrightColours
                          ? kSgrForeground + style.foreground
                          : kSgrBrightForeground + style.foreground - kBrightColours);
  }
  if (style.background >= 0) AppendNumber(out, kSgrBackground + style.background);
  out += 'm';
}

}  // namespace thb

// What the three files of the window layer's implementation share (windows.cc: the stack,
// opening, closing and drawing; windows_hidden.cc: hidden windows and virtual screens;
// windows_rearrange.cc: raising, moving and frames). Private to screen/: nothing outside the
// layer includes it.
#pragma once

#include <cstdint>

#include "screen/frame_styles.h"

namespace thb {

inline constexpr uint8_t kBlank = ' ';
inline constexpr int kCellBytes = 2;  // character, then attribute
inline constexpr uint16_t kShowCursor = 0x0000;

// A style number from a table file may be anything; one outside the table draws a blank frame
// (style 1) rather than characters from beyond it.
inline const FrameStyle& StyleChars(int style) {
  const FrameStyle* chars = FrameStyleChars(style);
  return chars != nullptr ? *chars : kFrameStyleTable[0];
}

}  // namespace thb

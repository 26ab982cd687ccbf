// WindowRecord: one window of the window layer, as the stack keeps it (slots, the current
// working copy, hidden windows, virtual screens), with the option and kind bits of its options
// word. Plain data plus its geometry rule; the layer (screen/windows.h) owns the blocks that
// saved_area and the screen descriptor point to.
#pragma once

#include <cstdint>

#include "screen/video_state.h"

namespace thb {

// Options: bits 0-11 come from the program (SetWindowOptions), bits 12-14 are the kind.
inline constexpr uint16_t kWindowInner = 0x0001;
inline constexpr uint16_t kWindowPermanent = 0x0002;
inline constexpr uint16_t kWindowShadowLeft = 0x0004;
inline constexpr uint16_t kWindowShadowRight = 0x0008;
inline constexpr uint16_t kWindowExplode = 0x0010;
inline constexpr uint16_t kWindowHidden = 0x0020;
inline constexpr uint16_t kWindowVirtual = 0x0040;
inline constexpr uint16_t kWindowCursorHidden = 0x0080;
inline constexpr uint16_t kWindowNoClear = 0x0100;
inline constexpr uint16_t kWindowNoHide = 0x0200;
inline constexpr uint16_t kWindowNoRaise = 0x0400;
inline constexpr uint16_t kWindowNoMove = 0x0800;
inline constexpr uint16_t kKindOnScreen = 0x1000;
inline constexpr uint16_t kKindHidden = 0x2000;
inline constexpr uint16_t kKindVirtualScreen = 0x4000;
inline constexpr uint16_t kKindMask = 0x7000;
inline constexpr uint16_t kWindowShadow = kWindowShadowLeft | kWindowShadowRight;

// Border style 0: no frame.
inline constexpr int kNoFrame = 0;

struct WindowRecord {
  int top = 1, left = 1;
  int height = 25, width = 80;
  int bottom = 25, right = 80;
  int inner_top = 1, inner_left = 1;
  int inner_height = 25, inner_width = 80;
  int inner_bottom = 25, inner_right = 80;
  uint16_t text_attr = 0x07;    // writing and clearing; callers may change it while current
  uint16_t border_attr = 0x07;  // frame and titles
  uint16_t normal_attr = 0x07;  // as opened; callers restore text_attr from it
  int border_style = kNoFrame;
  int line_style = kNoFrame;  // whose separators DrawLine and DrawVerticalLine use
  int number = 0;
  int cursor_row = 1, cursor_col = 1;  // relative to the interior
  uint16_t options = 0;
  uint16_t cursor_shape = PcScreen::kColourCursor;
  int saved_left = 1, saved_width = 0, saved_height = 0;
  size_t saved_size = 0;
  uint8_t* saved_area = nullptr;  // a Heap block, or null
  ScreenDescriptor screen;        // the drawing target while this window is current
  int view_row = 1, view_col = 1;
  int has_frame = kNoFrame;  // the border style it was opened with
  int virtual_slot = 0;

  uint16_t kind() const { return options & kKindMask; }
  bool on_screen() const { return (options & kKindOnScreen) != 0; }
  bool inner() const { return (options & kWindowInner) != 0; }
  bool permanent() const { return (options & kWindowPermanent) != 0; }
  bool shadow_left() const { return (options & kWindowShadowLeft) != 0; }
  bool shadow_right() const { return (options & kWindowShadowRight) != 0; }

  // Bottom, right and the interior follow from top and left (a frame takes one cell each side).
  void SetGeometry(int new_top, int new_left) {
    top = new_top;
    left = new_left;
    bottom = top + height - 1;
    right = left + width - 1;
    const int frame = border_style != kNoFrame ? 1 : 0;
    inner_top = top + frame;
    inner_left = left + frame;
    inner_height = height - 2 * frame;
    inner_width = width - 2 * frame;
    inner_bottom = inner_top + inner_height - 1;
    inner_right = inner_left + inner_width - 1;
  }
};

}  // namespace thb

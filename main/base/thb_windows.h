// How thb opens its windows: from a window descriptor of the window set-up, its fields handed
// one by one to the window layer together with a window number (the layer never sees the
// descriptor itself). Sizes may be given where the caller computed them (the main menu grows
// with the subjects).
#pragma once

#include "main/base/thb_state.h"

namespace thb {

// Titles are centred on a frame line: any placement other than left or right.
inline constexpr int kTitleCentred = 0;

// Opens window descriptor `descriptor` as window `number` with its own size.
void OpenWindowFrom(Thb& thb, int descriptor, int number);
// The same with the given height and width.
void OpenWindowFrom(Thb& thb, int descriptor, int number, int height, int width);

// Opens the status area (window 13). Its place in the window set-up is for a screen of 25
// rows; on a taller screen it moves down with the bottom row, on which the key legend is
// written and above which the record counter is written in the colours already there, so that
// both stay on the status area instead of the screen's black. Its stored place is unchanged.
void OpenStatusArea(Thb& thb);

// Writes a title centred on the top or bottom frame line (Windows::kTitleTop / kTitleBottom) of
// the current window in the title attribute of `descriptor`.
void WriteTitleFrom(Thb& thb, int descriptor, int line, std::string_view text);

}  // namespace thb

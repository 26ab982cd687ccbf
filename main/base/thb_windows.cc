#include "main/base/thb_windows.h"

namespace thb {
namespace {

// The window set-up places its windows on a screen of this many rows.
constexpr int kSetUpRows = 25;

void OpenAt(Thb& thb, const WindowDescriptor& d, int number, int top, int height, int width) {
  thb.windows.OpenWindow({.number = number,
                          .top = top,
                          .left = d.left,
                          .height = height,
                          .width = width,
                          .attr = d.attr,
                          .border_attr = d.border_attr,
                          .style = d.border});
}

}  // namespace

void OpenWindowFrom(Thb& thb, int descriptor, int number) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  OpenWindowFrom(thb, descriptor, number, d.height, d.width);
}

void OpenWindowFrom(Thb& thb, int descriptor, int number, int height, int width) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  OpenAt(thb, d, number, d.top, height, width);
}

void OpenStatusArea(Thb& thb) {
  const WindowDescriptor& d = thb.descriptor(kStatusWindow);
  const int below = thb.bottom_row() - kSetUpRows;
  const bool fits_lower = d.top + d.height - 1 + below <= thb.bottom_row();
  const int top = below > 0 && fits_lower ? d.top + below : d.top;
  OpenAt(thb, d, kStatusWindow, top, d.height, d.width);
}

void WriteTitleFrom(Thb& thb, int descriptor, int line, std::string_view text) {
  thb.windows.WriteTitle(line, kTitleCentred, thb.descriptor(descriptor).title_attr, text);
}

}  // namespace thb

#include "table/window_descriptor.h"

namespace thb {

void WindowDescriptor::EncodeTo(uint8_t* out) const {
  out[kTopOffset] = top;
  out[kLeftOffset] = left;
  out[kHeightOffset] = height;
  out[kWidthOffset] = width;
  out[kBorderOffset] = border;
  out[kAttrOffset] = attr;
  out[kHighlightOffset] = highlight;
  out[kBorderAttrOffset] = border_attr;
  out[kExtra1Offset] = extra1;
  out[kExtra2Offset] = extra2;
  out[kReserved10Offset] = reserved10;
  out[kReserved11Offset] = reserved11;
  out[kMessageAttrOffset] = message_attr;
  out[kTitleAttrOffset] = title_attr;
  out[kReserved14Offset] = reserved14;
  name.EncodeTo(out + kNameOffset);
}

WindowDescriptor WindowDescriptor::DecodeFrom(const uint8_t* in) {
  WindowDescriptor w;
  w.top = in[kTopOffset];
  w.left = in[kLeftOffset];
  w.height = in[kHeightOffset];
  w.width = in[kWidthOffset];
  w.border = in[kBorderOffset];
  w.attr = in[kAttrOffset];
  w.highlight = in[kHighlightOffset];
  w.border_attr = in[kBorderAttrOffset];
  w.extra1 = in[kExtra1Offset];
  w.extra2 = in[kExtra2Offset];
  w.reserved10 = in[kReserved10Offset];
  w.reserved11 = in[kReserved11Offset];
  w.message_attr = in[kMessageAttrOffset];
  w.title_attr = in[kTitleAttrOffset];
  w.reserved14 = in[kReserved14Offset];
  w.name.DecodeFrom(in + kNameOffset);
  return w;
}

void WindowSetup::EncodeTo(uint8_t* out) const {
  for (size_t n = 0; n < windows.size(); ++n) {
    windows[n].EncodeTo(out + n * WindowDescriptor::kSize);
  }
}

WindowSetup WindowSetup::DecodeFrom(const uint8_t* in) {
  WindowSetup setup;
  for (size_t n = 0; n < setup.windows.size(); ++n) {
    setup.windows[n] = WindowDescriptor::DecodeFrom(in + n * WindowDescriptor::kSize);
  }
  return setup;
}

}  // namespace thb

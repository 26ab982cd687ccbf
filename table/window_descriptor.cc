/*
 * Converts the window set-up between its structs and its bytes in the table file. Both directions
 * walk the one table kWindowBytes, so an offset changed there changes for reading and writing
 * alike, and a field left out of it would be neither written nor read back.
 */
#include "table/window_descriptor.h"

#include "table/byte_fields.h"

namespace thb {
namespace {

using W = WindowDescriptor;
// Bytes 0 to 14; the name follows them.
constexpr ByteField<W> kWindowBytes[] = {
    {W::kTopOffset, &W::top},
    {W::kLeftOffset, &W::left},
    {W::kHeightOffset, &W::height},
    {W::kWidthOffset, &W::width},
    {W::kBorderOffset, &W::border},
    {W::kAttrOffset, &W::attr},
    {W::kHighlightOffset, &W::highlight},
    {W::kBorderAttrOffset, &W::border_attr},
    {W::kExtra1Offset, &W::extra1},
    {W::kExtra2Offset, &W::extra2},
    {W::kReserved10Offset, &W::reserved10},
    {W::kReserved11Offset, &W::reserved11},
    {W::kMessageAttrOffset, &W::message_attr},
    {W::kTitleAttrOffset, &W::title_attr},
    {W::kReserved14Offset, &W::reserved14},
};

}  // namespace

void WindowDescriptor::EncodeTo(uint8_t* out) const {
  EncodeByteFields<W>(*this, kWindowBytes, out);
  // The name takes bytes 15 to 51: one length byte and room for 36 characters.
  name.EncodeTo(out + kNameOffset);
}

WindowDescriptor WindowDescriptor::DecodeFrom(const uint8_t* in) {
  WindowDescriptor w;
  DecodeByteFields<W>(w, kWindowBytes, in);
  w.name.DecodeFrom(in + kNameOffset);
  return w;
}

void WindowSetup::EncodeTo(uint8_t* out) const {
  for (size_t n = 0; n < windows.size(); ++n) {
    // Window 3 is windows[2] and starts at byte 2 * 52 = 104; the last one ends at 676, the room
    // `out` must have.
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

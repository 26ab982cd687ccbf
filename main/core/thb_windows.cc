#include "main/core/thb_windows.h"

namespace thb {

void OpenWindowFrom(Thb& thb, int descriptor, int number) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  OpenWindowFrom(thb, descriptor, number, d.height, d.width);
}

void OpenWindowFrom(Thb& thb, int descriptor, int number, int height, int width) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  thb.windows.OpenWindow({.number = number,
                          .top = d.top,
                          .left = d.left,
                          .height = height,
                          .width = width,
                          .attr = d.attr,
                          .border_attr = d.border_attr,
                          .style = d.border});
}

void WriteTitleFrom(Thb& thb, int descriptor, int line, std::string_view text) {
  thb.windows.WriteTitle(line, kTitleCentred, thb.descriptor(descriptor).title_attr, text);
}

}  // namespace thb

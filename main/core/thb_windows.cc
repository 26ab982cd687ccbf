#include "main/core/thb_windows.h"

namespace thb {

void OpenWindowFrom(Thb& thb, int descriptor, int number) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  OpenWindowFrom(thb, descriptor, number, d.height, d.width);
}

void OpenWindowFrom(Thb& thb, int descriptor, int number, int height, int width) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  thb.windows.OpenWindow(d.top, d.left, height, width, d.attr, d.border_attr, d.border, number);
}

void WriteTitleFrom(Thb& thb, int descriptor, int line, std::string_view text) {
  thb.windows.WriteTitle(line, kTitleCentred, thb.descriptor(descriptor).title_attr, text);
}

}  // namespace thb

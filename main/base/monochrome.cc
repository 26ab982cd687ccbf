#include "main/base/monochrome.h"

#include "main/base/thb_state.h"
#include "screen/frame_styles.h"
#include "screen/video_state.h"

namespace thb {
namespace {

// The monochrome attributes.
constexpr uint8_t kMonoNormal = 0x0F;
constexpr uint8_t kMonoInverse = 0x70;

}  // namespace

bool IsMonochromeDisplay(int display_code) {
  return display_code == kDisplayMonochrome || display_code == kDisplayEgaMonochrome ||
         display_code == kDisplayVgaMonochrome || display_code == kDisplayMcgaMonochrome ||
         display_code == kDisplayUnknown;
}

void UseMonochromeColours(Thb& thb) {
  for (WindowDescriptor& d : thb.table.definitions.window_setup.windows) {
    d.attr = kMonoNormal;
    d.highlight = kMonoInverse;
    d.extra1 = kMonoNormal;
    d.extra2 = kMonoInverse;
    d.reserved10 = kMonoInverse;
    d.reserved11 = kMonoInverse;
    d.message_attr = kMonoNormal;
    d.title_attr = kMonoNormal;
  }
  thb.descriptor(kMainMenuWindow).border = kDoubleFrameStyle;
}

}  // namespace thb

// thb on a monochrome display: which displays are taken for one, and the colours every window
// then takes. The start-up applies them; the print menu's dark grey lines fall back on them.
#pragma once

namespace thb {

struct Thb;

// Display codes on which thb uses its monochrome colours.
bool IsMonochromeDisplay(int display_code);
// Gives every window of the set-up the monochrome attributes, and the main menu a double frame.
void UseMonochromeColours(Thb& thb);

}  // namespace thb

// The work window in front and what it does with the keyboard when no menu is open: the banner
// and the instructions wait for a key (F1 shows their help, Esc sends the instructions behind),
// the floppy and hard-drive windows run their forms, the form window runs the form of the menu
// entry that chose it. Also bringing a work window to the front and sending it behind.
#pragma once

#include "installer/thbinst_state.h"

namespace thb {

// The work-window handler: on its first call the work windows are built and the instructions
// come to the front.
void RunFrontWorkWindow(Thbinst& thbinst);

// Brings a work window to the front. The banner lies under the others for good: bringing it to
// the front sends the work windows over it behind.
void BringWorkWindowToFront(Thbinst& thbinst, int number);

// Sends the work window in front behind the others; the one beneath it comes to the front.
void SendFrontWindowBehind(Thbinst& thbinst);

// Brings the form window to the front to run `form` when the work-window handler is next called.
void StartForm(Thbinst& thbinst, FormKind form);

}  // namespace thb

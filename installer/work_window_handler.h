// The work window in front and what it does with the keyboard when no menu is open: the banner
// and the instructions wait for a key (F1 shows their help, Esc sends the instructions behind),
// the floppy and hard-drive windows run their forms, the form window runs the form of the menu
// entry that chose it. Also bringing a work window to the front and sending it behind.
#pragma once

#include <functional>

#include "installer/thbinst_state.h"

namespace thb {

// The work-window handler: on its first call the work windows are built and the instructions
// come to the front.
void RunFrontWorkWindow(Thbinst& thbinst);

// Brings a work window to the front. The banner lies under the others for good: bringing it to
// the front sends the work windows over it behind.
void BringWorkWindowToFront(Thbinst& thbinst, int number);

// True when the window on top of the screen is a work window (no pull-down, list or help window
// lies over them).
bool WorkWindowOnTop(const Thbinst& thbinst);

// Sends the work window in front behind the others; the one beneath it comes to the front.
void SendFrontWindowBehind(Thbinst& thbinst);

// Brings the form window to the front to run `form` when the work-window handler is next called.
void StartForm(Thbinst& thbinst, FormKind form);

// Runs the form of the choice-menu or printer editor. When a signal (a closed window, kill) ends
// the run in the middle of it, `keep` first stores what the form holds, as leaving the form
// would: the end writes the table file as leaving the program does, and the values the user
// has entered go with it (the field being typed in is not entered, and is not kept).
void RunEditorForm(Thbinst& thbinst, const std::function<void()>& run,
                   const std::function<void()>& keep);

}  // namespace thb

// The System Defaults menu of thb: the subjects in use, then "Delete a Subject", "Rename a
// Subject" and, while a slot is free, "Add a new Subject". A subject's line, or adding one,
// opens the data-definition editor on it; deleting and renaming pick the subject from the
// subject pick list. Entered from the main menu's "System Defaults" line.
#pragma once

namespace thb {

struct Thb;

// Runs the menu until Esc; the menu window is left open for the caller to close.
void RunSystemDefaults(Thb& thb);

}  // namespace thb

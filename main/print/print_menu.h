// The print menu of a subject's data window: "Print", "Blank Form", "Quit" in the Output window.
// Its pick is the one command-form user that looks at the extended flag: a typed "P", "B" or
// "Q" (either case) acts at once, while the Down, PgDn and End keys that share those codes only
// move the bar. Its three rows are fixed on the screen (rows 8 to 10 from column 61, where the
// default Output window has its interior), whatever the window set-up says.
#pragma once

#include <functional>

namespace thb {

struct Thb;

// What the print menu asks for.
enum class PrintMode : char { kRecords = 'P', kBlankForm = 'B' };
// Prints the records of the current subject, or a blank form; false when the printer failed,
// which ends the print menu.
using PrintRoutine = std::function<bool(Thb&, PrintMode)>;

// Picks one of the three lines: 1 print, 2 blank form, 3 quit (also for Esc).
int PrintMenuPick(Thb& thb);

// Runs the print menu for the current subject until "Quit", Esc or a failed printer. The lines are
// dark grey when the subject has no records, and can still be picked.
void PrintMenu(Thb& thb, const PrintRoutine& print);

}  // namespace thb

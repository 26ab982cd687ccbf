// The run of thb from start to end: the start-up (video detection, the built-in printer codes,
// the exit handler that puts the cursor back, the window layer, the cursor fix-up, the table
// file checked and loaded, monochrome colours on a monochrome display), the title screen and
// main menu, and the shutdown (windows closed, the table file saved only when something
// changed, the lists freed, the closing screen left for the command prompt).
//
// The ends from deep inside (no table file, a failed save, Ctrl-C in an entry) throw ProgramEnd
// and never save; the caller (main, or a test standing in for it) catches it and restores the
// terminal.
#pragma once

#include <string_view>

namespace thb {

struct Thb;

// Exit codes. A save that fails loses the changes of the run: the shell is told so.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiskError = 1;

inline constexpr std::string_view kWritingNotice = "writing updated records to disk";
inline constexpr std::string_view kDiskWriteError = "Disk Write Error";
inline constexpr std::string_view kDiskReadError = "Disk Read Error: THBTABLE.FIL";
inline constexpr std::string_view kClosingLine = "Thank you for using THB";

// Display codes on which thb uses its monochrome colours.
bool IsMonochromeDisplay(int display_code);
// Gives every window of the set-up the monochrome attributes, and the main menu a double frame.
void UseMonochromeColours(Thb& thb);

// Runs thb and returns its exit code; throws ProgramEnd for the ends from deep inside.
int RunThb(Thb& thb);

}  // namespace thb

// The run of thbinst from start to end: the start-up (video, the menu system with the
// installer's menus, texts and form fields, the work-window state, the window layer's error
// procedure, the table file present or not), the menu system's loop until "Quit", the table
// file written, and the closing screen left for the command prompt.
//
// The ends from deep inside (a read or write error, a window-layer error) throw ProgramEnd; the
// caller (main, or a test standing in for it) catches it and restores the terminal.
#pragma once

#include <string_view>

namespace thb {

struct Thbinst;

inline constexpr std::string_view kInstallerClosingLine =
    "This concludes the installation of Tallyvane Holdings Book  version 1.1  ";

// Runs thbinst and returns its exit code; throws ProgramEnd for the ends from deep inside.
int RunThbinst(Thbinst& thbinst);

}  // namespace thb

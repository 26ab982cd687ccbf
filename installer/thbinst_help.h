// What `thbinst --help` prints: what the installer does, its keys in brief, its settings and
// where the data lives. Text for the shell, never drawn on the program's screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings.h"

namespace thb {

// Before the settings, which come from the settings table.
inline constexpr std::string_view kThbinstHelp =
    "usage: thbinst [DIR]\n"
    "       thbinst --help | --version\n"
    "\n"
    "The installer and configurator of THB. In DIR (default: the current directory)\n"
    "it creates the table file THBTable.FIL with the eleven default subjects, or\n"
    "updates the one there (the previous file is kept as THBTable.BAK); edits the\n"
    "choice menus and the printer codes; and copies thb and thbinst into a directory\n"
    "of your own.\n"
    "\n"
    "Keys: F10 opens the menu bar, the arrow keys and the highlighted letters pick,\n"
    "Enter runs, Esc closes a menu, Alt with a menu's letter opens it, Alt-X ends; F1\n"
    "is help everywhere. A choice menu's entry 1 is what a record shows while its\n"
    "choice is blank (nothing picked yet), which is why the default menus leave entry\n"
    "1 blank.\n"
    "\n"
    "When the table file cannot be written at the end, the run's work is not lost: R\n"
    "tries again, D saves it in another directory, Q leaves without it (asked once\n"
    "more). A directory where no save can begin is told at the start.\n"
    "\n";

// After the settings.
inline constexpr std::string_view kThbinstHelpEnd =
    "Exit status: 0 done, 1 the table file is in use or was not written (left\n"
    "unsaved, or a directory where no save can begin left at the start), 2 a wrong\n"
    "call or a terminal that cannot be used.\n"
    "See thbinst(1), thb(1) and thbtool(1).\n";

// The whole text.
inline std::string ThbinstHelp() {
  return std::string(kThbinstHelp) + SettingsHelp(kForThbinst) + "\n" +
         std::string(kThbinstHelpEnd);
}

}  // namespace thb

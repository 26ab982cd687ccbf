// What `thbinst --help` prints: what the installer does, its keys in brief, its settings and
// where the data lives. Text for the shell, never drawn on the program's screen.
#pragma once

#include <string_view>

namespace thb {

inline constexpr std::string_view kThbinstHelp =
    "usage: thbinst [DIR]\n"
    "       thbinst --help | --version\n"
    "\n"
    "The installer and configurator of THB. In DIR (default: the current directory) it creates\n"
    "the table file THBTable.FIL with the eleven default subjects, or updates the one there\n"
    "(the previous file is kept as THBTable.BAK); edits the choice menus and the printer codes;\n"
    "and copies thb and thbinst into a directory of your own.\n"
    "\n"
    "Keys: F10 opens the menu bar, the arrow keys and the highlighted letters pick, Enter runs,\n"
    "Esc closes a menu, Alt with a menu's letter opens it, Alt-X ends; F1 is help everywhere.\n"
    "A choice menu's entry 1 is what a record shows while its choice is blank (nothing picked\n"
    "yet), which is why the default menus leave entry 1 blank.\n"
    "\n"
    "Settings (environment):\n"
    "  THB_DRIVE_A ... THB_DRIVE_Z   the directory a drive letter stands for; by default A: and\n"
    "                B: are the directory holding the programs and C: is the home directory;\n"
    "                an empty value leaves a letter unmapped\n"
    "  NO_COLOR      set: draw in monochrome\n"
    "  ESCDELAY      milliseconds a lone Esc waits for a key sequence (default 25)\n"
    "\n"
    "Exit status: 0 done, 1 the table file is in use or could not be written, 2 a wrong call\n"
    "or a terminal that cannot be used.\n"
    "See thbinst(1), thb(1) and thbtool(1).\n";

}  // namespace thb

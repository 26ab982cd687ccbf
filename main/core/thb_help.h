// What `thb --help` prints: what the program does, its keys in brief, its settings and where its
// data lives. Text for the shell, never drawn on the program's screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings.h"

namespace thb {

// Before the settings, which come from the settings table.
inline constexpr std::string_view kThbHelp =
    "usage: thb [DIR]\n"
    "       thb --help | --version\n"
    "\n"
    "THB keeps a household's records of its belongings and holdings (insurance, art\n"
    "and jewellery, inventory, credit cards, safe-deposit boxes, recordings, books,\n"
    "computers, software, investments) in the table file THBTable.FIL of DIR\n"
    "(default: the current directory). Make one with thbinst (\"Create new file\") or\n"
    "with `thbtool init DIR`.\n"
    "\n"
    "Keys: on the title screen any key opens the main menu; Up, Down, Enter pick a\n"
    "subject. In a subject's data window: Up/Down, Home/End, PgUp/PgDn browse the\n"
    "records; F2 or Ins adds, F4 or Enter changes, F6 or Del deletes the record\n"
    "shown; F8 prints; F3 or Ctrl-F finds a record by any value it shows, Shift-F3\n"
    "finds the next one; F5 lists the records one a line: F5 there sorts by the\n"
    "column picked with Left and Right (again: the other way round), typing keeps the\n"
    "records showing the text, Enter or Esc goes back to the record of the bar (the\n"
    "list takes the terminal's room: 132 columns where it has them, up to 50 rows);\n"
    "F7 undoes the last add, change or delete, one at a time, until the subject is\n"
    "left; F9 shows the record's papers (photos, receipts, policies kept in\n"
    "THBPapers): Enter shows a picture in the terminal or opens a PDF with xdg-open,\n"
    "Ins adds a file typed in (Tab completes its names), Del removes one after asking\n"
    "(its file kept in THBBackups); F1 is help everywhere; F10 or Esc goes back.\n"
    "While a record is entered: Enter goes to the next field, Shift-Tab back; Esc\n"
    "cancels the record in hand and ends adding, Ctrl-X cancels it and adds the next.\n"
    "Digits flow in from the right (99 in a dollar field is 0.99); a typed point\n"
    "marks the cents (1500.5 is 1,500.50), and a value that no longer fits its field\n"
    "is refused with the beep.\n"
    "F8's print menu: \"Print\" sends the subject's records as a report, \"Blank Form\"\n"
    "asks how many forms to send.\n"
    "\"System Defaults\" in the main menu adds, renames and deletes subjects and opens\n"
    "the layout editor: Tab and Shift-Tab from column to column, Up/Down between the\n"
    "fields, Alt-I inserts a field, Alt-D deletes one, Alt-M moves one, F1 shows its\n"
    "keys, Esc leaves.\n"
    "\"exit to DOS\" in the main menu saves the changes and ends.\n"
    "\n";

// After the settings.
inline constexpr std::string_view kThbHelpEnd =
    "Exit status: 0 done, 1 the table file is missing, in use, damaged or could not\n"
    "be written, 2 a wrong call or a terminal that cannot be used.\n"
    "See thb(1), thbinst(1) and thbtool(1).\n";

// The whole text.
inline std::string ThbHelp() {
  return std::string(kThbHelp) + SettingsHelp(kForThb) + "\n" + std::string(kThbHelpEnd);
}

}  // namespace thb

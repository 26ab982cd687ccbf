// The run of thb from start to end: the start-up (video detection, the built-in printer codes,
// the exit handler that puts the cursor back, the window layer, the cursor fix-up, the table
// file checked and loaded, monochrome colours on a monochrome display), the title screen and
// main menu, and the shutdown (windows closed, the table file saved only when something
// changed, the lists freed, the closing screen left for the command prompt).
//
// The ends from deep inside (no table file, a failed save, Ctrl-C in an entry) throw ProgramEnd
// and never save; the caller (main, or a test standing in for it) catches it and restores the
// terminal. A table file that is no regular file, or no table at all, is refused before
// anything is drawn. A signal that asks for the end (SIGTERM, SIGHUP, SIGINT, a closed
// terminal) ends the run as leaving it does: what was changed is saved, and a ProgramEnd
// carries the signal and a line saying whether the records were saved.
//
// The caller holds the table lock (table/table_lock.h) for the whole run.
#pragma once

#include <string_view>

#include "screen/program_shell.h"

namespace thb {

struct Thb;

// Started where there is no table file: the program could not do its work. (The exit codes and
// disk-error words both programs share are the program shell's.)
inline constexpr int kExitNoTable = 1;

inline constexpr std::string_view kWritingNotice = "writing updated records to disk";
inline constexpr std::string_view kClosingLine = "Thank you for using THB";
inline constexpr std::string_view kTableDamaged =
    "THBTABLE.FIL is damaged \u2014 `thbtool check` tells what is wrong";
inline constexpr std::string_view kTableNotAFile = "THBTABLE.FIL is not a regular file";
inline constexpr std::string_view kTableUnreadable = "THBTABLE.FIL cannot be read";
// The line at the prompt when the run ended without its save (Ctrl-C in an entry) and there
// were changes.
inline constexpr std::string_view kChangesNotSavedNote =
    "THB: the changes of this run were not saved; THBTABLE.FIL is as it was.\n";
inline constexpr std::string_view kDamagedTableKept =
    "THBTABLE.FIL was damaged when it was loaded: it is kept as it was in THBTable.DMG";

// Runs thb and returns its exit code; throws ProgramEnd for the ends from deep inside.
int RunThb(Thb& thb);

}  // namespace thb

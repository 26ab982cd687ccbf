// The installer's table-file steps on the screen: "Update existing file" with its status lines
// and error box, and the write at the end of the run, which first asks before a file holding
// records is replaced by one without them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "installer/thbinst_state.h"
#include "screen/program_shell.h"

namespace thb {

// The line at the prompt after N to either question: nothing was written.
inline constexpr std::string_view kLeftAsItWasNote =
    "THBINST: THBTABLE.FIL was left as it was; nothing of this run was written.\n";

// The question asked before records would be lost.
std::string ReplaceQuestion(size_t records);
// The question asked before a table file that could not be read, or is damaged, is set aside
// as THBTable.DMG and replaced; and the line at the prompt after it was.
std::string AsideQuestion(const PresentTable& present);
std::string KeptAsideNote(const PresentTable& present);
// The line at the prompt when THBTABLE.FIL links to a file that is no table: never replaced.
std::string ForeignNote(const PresentTable& present);
// The message line for a table file that is there but cannot be read: the system's reason.
std::string UnreadableMessage(const Status& status);

// The line left at the prompt when the new table file replaced the old one but the directory's
// sync failed: written, not confirmed to be lasting.
std::string InstallerNotDurableNote(const Status& status);

// The line left at the prompt when the table file could not be written in `here` and the run's
// changes went to the table file `there` instead.
std::string SavedElsewhereNote(const Status& failure, const std::string& here,
                               const std::string& there);

// The line left at the prompt when the table file could not be written: why, and that a table
// file there (if any) is as it was.
std::string DiskWriteErrorNote(const Status& status);

// "Update existing file".
void UpdateFromTableFile(Thbinst& thbinst);

// Writes the table file at the end of the run. A file whose records the new one would drop is
// replaced only when the user answers Y; on N nothing is written. A file that cannot be read or
// is damaged is kept as THBTable.DMG first (and only on Y); a link to a file that is no table is
// never replaced. A write that fails loses nothing by itself: the user tries again, saves in
// another directory, or leaves without saving, which shows "Disk Write Error" and ends the
// program (the old file untouched).
void WriteTableAtEnd(Thbinst& thbinst);

// The end a signal asked for (a closed window, kill): the table file is written as at the end
// of the run, without drawing (the terminal may be gone) — unless records would be lost, which
// only the user may decide, so then it is left as it was. Throws the ProgramEnd that carries
// the line saying which, and the signal.
[[noreturn]] void EndOnSignal(Thbinst& thbinst, int signal);

}  // namespace thb

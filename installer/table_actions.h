// The installer's table-file steps on the screen: "Update existing file" with its status lines
// and error box, and the write at the end of the run, which first asks before a file holding
// records is replaced by one without them.
#pragma once

#include <cstddef>
#include <string>

#include "installer/thbinst_state.h"

namespace thb {

inline constexpr int kExitOk = 0;
inline constexpr int kExitDiskError = 1;
inline constexpr std::string_view kDiskWriteError = "Disk Write Error";
inline constexpr std::string_view kDiskReadError = "Disk Read Error: THBTABLE.FIL";

// The question asked before records would be lost.
std::string ReplaceQuestion(size_t records);

// The line left at the prompt when the table file could not be written: why, and that a table
// file there (if any) is as it was.
std::string DiskWriteErrorNote(const Status& status);

// "Update existing file".
void UpdateFromTableFile(Thbinst& thbinst);

// Writes the table file at the end of the run. A file whose records the new one would drop is
// replaced only when the user answers Y; on N nothing is written. A write that fails shows
// "Disk Write Error" and ends the program (the old file untouched).
void WriteTableAtEnd(Thbinst& thbinst);

// The end a signal asked for (a closed window, kill): the table file is written as at the end
// of the run, without drawing (the terminal may be gone) — unless records would be lost, which
// only the user may decide, so then it is left as it was. Throws the ProgramEnd that carries
// the line saying which, and the signal.
[[noreturn]] void EndOnSignal(Thbinst& thbinst, int signal);

}  // namespace thb

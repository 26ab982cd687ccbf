// The installer's way through a table file it cannot write: at its start, where no save can
// begin in its directory (a read-only directory or mount), the user hears it before anything is
// done and decides whether to go on; at the end, a write that fails never loses the run by
// itself: the steps of table/save_retry.h, asked in the installer's own style — a framed window
// saying what went wrong, the answers on the status row (a beep at each key, as its questions
// give), the other directory typed in a field of that window.
#pragma once

#include <string_view>

#include "installer/thbinst_state.h"
#include "table/save_retry.h"

namespace thb {

inline constexpr std::string_view kSaveTroubleTitle = " Disk Write Error ";
inline constexpr std::string_view kStartTroubleTitle = " No Save Here ";
inline constexpr std::string_view kSaveChoiceLine =
    " R-try again      D-save in another directory      Q-quit without saving";
inline constexpr std::string_view kSaveDirectoryLine =
    " Type the directory      CR-save the table file there      ESC-back";
inline constexpr std::string_view kLeaveUnsavedLine =
    "Leave without saving? The changes of this run will be lost. [Y/N]";
inline constexpr std::string_view kStartTroubleLine =
    " The table file cannot be saved here.    Y-go on      N-leave now";

// The installer's question on the status row: `line` stays there until one of `answers` is
// typed (a letter in either case, upper-cased here); every key beeps. Returns the answer.
char AwaitStatusAnswer(Thbinst& thbinst, std::string_view line, std::string_view answers);

// At start: where ProbeSave fails in the run's directory, the window says so with the reason; N
// ends the run at once (nothing has changed; a line at the prompt says why), Y goes on.
void WarnWhenTableCannotBeWritten(Thbinst& thbinst);

// Writes with `save` (given the directory to write in) until it succeeds, is written in
// another directory, or the user leaves without it; says which in the outcome.
SaveRetryOutcome WriteThroughTrouble(Thbinst& thbinst, const SaveInDirectory& save);

}  // namespace thb

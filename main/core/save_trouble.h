// When the table cannot be saved where it is. A run in a directory where no save can begin (a
// read-only directory or mount) is told so at its start, before anything is typed, and the user
// decides whether to go on. A save that fails at "exit to DOS" (that, or a disk that filled
// meanwhile) never loses the run by itself: the user may try again, save in another directory
// typed in, or leave without saving, which is asked once more. Nothing here touches a file but
// through the save it is handed and the table lock of the other directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace thb {

struct Thb;

inline constexpr std::string_view kCannotSaveHere = "THBTABLE.FIL cannot be saved in ";
inline constexpr std::string_view kStartAnswers = "Enter - go on      Esc - leave";
inline constexpr std::string_view kSaveAnswers =
    "R - try again   D - save in another directory   Q - quit";
inline constexpr std::string_view kLeaveUnsavedQuestion =
    "Leave without saving? The changes of this run will be lost.";
inline constexpr std::string_view kLeaveAnswers = "Y - leave without saving      N - back";
inline constexpr std::string_view kSaveInPrompt = "Save in directory: ";

// The line at the prompt when a save replaced the table file but the directory's sync failed:
// the changes are in THBTABLE.FIL, not confirmed to be lasting on the disk.
std::string NotDurableNote(const Status& status);

// At start: where ProbeSave fails in the table's directory, the box says so with the reason;
// Esc ends the run at once (nothing has changed; a line at the prompt says why), Enter goes on.
void WarnWhenTableCannotBeSaved(Thb& thb);

// Saves with `save` (given the directory to save in) until it succeeds or the user leaves
// without saving; the latter throws the ProgramEnd of a failed save (exit code 1, a line at the
// prompt saying what was not saved). Saved in another directory, the closing note says where.
void SaveThroughFailures(Thb& thb, const std::function<Status(const std::string& dir)>& save);

}  // namespace thb

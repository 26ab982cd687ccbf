#include "main/core/save_trouble.h"

#include <memory>
#include <optional>

#include "fields/pictures.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "main/core/thb_program.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "platform/program_end.h"
#include "screen/keys.h"
#include "table/field_type.h"
#include "table/table_file.h"
#include "table/table_lock.h"

namespace thb {
namespace {

constexpr char kEnterAnswer = static_cast<char>(command_key::kEnter);
constexpr char kEscAnswer = static_cast<char>(command_key::kEsc);
// The directory entry: a window of one line across the screen.
constexpr int kEntryRow = 12;
constexpr int kEntryColumn = 2;
constexpr int kEntryHeight = 3;
constexpr int kEntryWidth = 78;
constexpr int kEntryLength = kEntryWidth - 4 - static_cast<int>(kSaveInPrompt.size());
constexpr int kEntryWindowNumber = 15;

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The directory as the user knows it: a relative one from where the program was started.
std::string Shown(Thb& thb, const std::string& dir) {
  std::string current;
  if ((dir.empty() || dir.front() != '/') && thb.files.CurrentDirectory(&current).ok()) {
    return dir.empty() || dir == "." ? current : JoinPath(current, dir);
  }
  return dir;
}

// The system's own reason in a failure's message ("Permission denied").
std::string Reason(const Status& status) {
  const std::string& message = status.message();
  const size_t colon = message.rfind(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

// The directory typed in; nothing after Esc or an empty line.
std::optional<std::string> AskForDirectory(Thb& thb) {
  const WindowDescriptor& d = thb.descriptor(kDiskWarningWindow);
  thb.windows.OpenWindow(kEntryRow, kEntryColumn, kEntryHeight, kEntryWidth, d.attr, d.border_attr,
                         d.border, kEntryWindowNumber);
  thb.windows.WriteInWindow(1, 2, kSaveInPrompt);
  const CodeSet exit_set = thb.editor.exit_set;
  const CodeSet accepted = thb.editor.accepted;
  thb.editor.exit_set = CodeSetOf({editor_key::kEnter, editor_key::kEsc});
  thb.editor.accepted = TextCharacters();
  thb.video.SetCursorShape(thb.video.state().normal_cursor_shape);
  const int column = 2 + static_cast<int>(kSaveInPrompt.size());
  const std::string typed =
      EditField(thb, kEnterMode, static_cast<uint8_t>(FieldType::kText), kEntryLength, 0, column,
                "", std::string(static_cast<size_t>(kEntryLength), kPictureCell));
  thb.video.SetCursorVisibility(PcScreen::kHiddenCursor);
  thb.editor.exit_set = exit_set;
  thb.editor.accepted = accepted;
  const bool cancelled = thb.editor.last_entry_key == editor_key::kEsc;
  thb.editor.last_entry_key = 0;
  thb.windows.CloseWindow();
  std::string dir = TrimmedRight(typed);
  if (cancelled || dir.empty()) return std::nullopt;
  return dir;
}

// Why a save in `dir` may not be tried: it is no directory, or a table there would be replaced.
std::optional<std::string> RefusedDirectory(Thb& thb, const std::string& dir) {
  FileInfo info;
  if (!thb.files.Inspect(dir, &info).ok() || info.kind != FileInfo::Kind::kDirectory) {
    return dir + " is no directory";
  }
  std::string name;
  if (FindTableFile(thb.files, dir, &name).ok()) {
    return dir + " holds a table file already; it is not replaced";
  }
  return std::nullopt;
}

// A save in the directory the user typed, under that directory's table lock. True when saved.
bool SaveElsewhere(Thb& thb, const std::function<Status(const std::string& dir)>& save,
                   const Status& first_failure) {
  const std::optional<std::string> dir = AskForDirectory(thb);
  if (!dir) return false;
  if (const std::optional<std::string> refused = RefusedDirectory(thb, *dir)) {
    MessageBoxLines(thb, kDiskWarningWindow, {*refused});
    return false;
  }
  std::unique_ptr<TableLock> lock;
  if (const Status locked = LockTableForWriting(thb.files, *dir, &lock); !locked.ok()) {
    MessageBoxLines(thb, kDiskWarningWindow, {TableLockMessage(locked)});
    return false;
  }
  if (const Status saved = save(*dir); !saved.ok() && !saved.IsNotDurable()) {
    MessageBoxLines(thb, kDiskWarningWindow, {std::string(kDiskWriteError), saved.message()});
    return false;
  }
  thb.closing_note += "THBTABLE.FIL could not be written in " + Shown(thb, thb.directory) + " (" +
                      Reason(first_failure) + ");\nthe changes of this run were saved in " +
                      JoinPath(Shown(thb, *dir), "THBTable.FIL") + ".\n";
  return true;
}

}  // namespace

std::string NotDurableNote(const Status& status) {
  return "THBTABLE.FIL was replaced with the changes of this run, but the disk did not confirm\n"
         "that they are lasting (" +
         status.message() + ").\n";
}

void WarnWhenTableCannotBeSaved(Thb& thb) {
  const Status probe = ProbeSave(thb.files, thb.directory);
  if (probe.ok()) return;
  const std::string where = std::string(kCannotSaveHere) + Shown(thb, thb.directory) + ":";
  const char answer = MessageBoxChoice(
      thb, kDiskWarningWindow,
      {where, Reason(probe), "What you change can be saved in another directory when you leave."},
      kStartAnswers, std::string{kEnterAnswer, kEscAnswer});
  if (answer == kEscAnswer) {
    throw ProgramEnd{kExitRefused, where + " " + Reason(probe) + ".\nNothing was changed.\n"};
  }
}

void SaveThroughFailures(Thb& thb, const std::function<Status(const std::string& dir)>& save) {
  for (;;) {
    const Status saved = save(thb.directory);
    if (saved.ok()) return;
    if (saved.IsNotDurable()) {
      // Written and in place: another try would only write it again.
      thb.closing_note += NotDurableNote(saved);
      return;
    }
    for (;;) {
      const char answer = MessageBoxChoice(
          thb, kDiskWarningWindow,
          {std::string(kDiskWriteError) + ": THBTABLE.FIL could not be written in " +
               Shown(thb, thb.directory),
           saved.message(), "The changes of this run are not saved yet."},
          kSaveAnswers, "RDQ");
      if (answer == 'R') break;
      if (answer == 'D') {
        if (SaveElsewhere(thb, save, saved)) return;
        continue;
      }
      if (MessageBoxChoice(thb, kDiskWarningWindow, {kLeaveUnsavedQuestion}, kLeaveAnswers, "YN") ==
          'Y') {
        // The notice makes way for the message, which stays on the screen under the prompt.
        thb.windows.ClearWindow();
        thb.windows.WriteInWindow(1, 1, kDiskWriteError);
        throw ProgramEnd{kExitDiskError, std::string(kDiskWriteError) + " (" + saved.message() +
                                             ").\nThe changes of this run were not saved: " +
                                             "THBTABLE.FIL is as it was.\n"};
      }
    }
  }
}

}  // namespace thb

#include "main/core/save_trouble.h"

#include <optional>

#include "fields/pictures.h"
#include "main/base/message_box.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "main/core/thb_program.h"
#include "main/edit/edit_field.h"
#include "main/edit/field_routines.h"
#include "platform/home_path.h"
#include "platform/program_end.h"
#include "platform/settings.h"
#include "screen/keys.h"
#include "table/field_type.h"
#include "table/save_retry.h"
#include "table/table_file.h"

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
  // "~/" as the papers window and a shell take it.
  return ExpandHome(dir, SettingText("HOME"));
}

// What thb asks and tells on the way through a failed save: message boxes of the disk warning
// window, and the directory typed in a window of one line.
class ThbSaveQuestions final : public SaveTroubleQuestions {
 public:
  explicit ThbSaveQuestions(Thb& thb) : thb_(thb) {}

  Choice AfterFailure(const Status& failure) override {
    const char answer =
        MessageBoxChoice(thb_, kDiskWarningWindow,
                         {std::string(kDiskWriteError) + ": THBTABLE.FIL could not be written in " +
                              ShownDirectory(thb_.files, thb_.directory),
                          failure.message(), "The changes of this run are not saved yet."},
                         kSaveAnswers, "RDQ");
    if (answer == 'R') return Choice::kTryAgain;
    return answer == 'D' ? Choice::kSaveElsewhere : Choice::kQuit;
  }
  std::optional<std::string> DirectoryToSaveIn() override { return AskForDirectory(thb_); }
  void Refused(const std::string& why) override {
    MessageBoxLines(thb_, kDiskWarningWindow, {why});
  }
  void NotSavedThere(const std::string& /*dir*/, const Status& failure) override {
    MessageBoxLines(thb_, kDiskWarningWindow, {kDiskWriteError, failure.message()});
  }
  bool LeaveWithoutSaving() override {
    return MessageBoxChoice(thb_, kDiskWarningWindow, {kLeaveUnsavedQuestion}, kLeaveAnswers,
                            "YN") == 'Y';
  }

 private:
  Thb& thb_;
};

}  // namespace

std::string NotDurableNote(const Status& status) {
  return "THBTABLE.FIL was replaced with the changes of this run, but the disk did not confirm\n"
         "that they are lasting (" +
         status.message() + ").\n";
}

void WarnWhenTableCannotBeSaved(Thb& thb) {
  const Status probe = ProbeSave(thb.files, thb.directory);
  if (probe.ok()) return;
  const std::string where =
      std::string(kCannotSaveHere) + ShownDirectory(thb.files, thb.directory) + ":";
  const char answer =
      MessageBoxChoice(thb, kDiskWarningWindow,
                       {where, SystemReason(probe),
                        "What you change can be saved in another directory when you leave."},
                       kStartAnswers, std::string{kEnterAnswer, kEscAnswer});
  if (answer == kEscAnswer) {
    throw ProgramEnd{kExitRefused, where + " " + SystemReason(probe) + ".\nNothing was changed.\n"};
  }
}

void SaveThroughFailures(Thb& thb, const std::function<Status(const std::string& dir)>& save) {
  ThbSaveQuestions questions(thb);
  const SaveRetryOutcome outcome = SaveThroughTrouble(thb.files, thb.directory, save, questions);
  switch (outcome.kind) {
    case SaveRetryOutcome::Kind::kSaved:
      return;
    case SaveRetryOutcome::Kind::kNotDurable:
      thb.closing_note += NotDurableNote(outcome.status);
      return;
    case SaveRetryOutcome::Kind::kSavedElsewhere:
      thb.closing_note +=
          "THBTABLE.FIL could not be written in " + ShownDirectory(thb.files, thb.directory) +
          " (" + SystemReason(outcome.status) + ");\nthe changes of this run were saved in " +
          JoinPath(ShownDirectory(thb.files, outcome.directory), "THBTable.FIL") + ".\n";
      return;
    case SaveRetryOutcome::Kind::kLeftUnsaved:
      // The notice makes way for the message, which stays on the screen under the prompt.
      thb.windows.ClearWindow();
      thb.windows.WriteInWindow(1, 1, kDiskWriteError);
      throw ProgramEnd{
          kExitDiskError,
          std::string(kDiskWriteError) + " (" + outcome.status.message() +
              ").\nThe changes of this run were not saved: " + "THBTABLE.FIL is as it was.\n"};
  }
}

}  // namespace thb

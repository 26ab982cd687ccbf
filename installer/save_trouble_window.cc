#include "installer/save_trouble_window.h"

#include <cctype>

#include "installer/form_fields.h"
#include "installer/status_lines.h"
#include "platform/home_path.h"
#include "platform/pc_key.h"
#include "platform/program_end.h"
#include "platform/settings.h"
#include "screen/keys.h"
#include "screen/program_shell.h"
#include "screen/wrapped_lines.h"
#include "table/table_file.h"

namespace thb {
namespace {

// The window, in the colours of the installer's questions on the status row.
constexpr int kTroubleTop = 7;
constexpr int kTroubleLeft = 6;
constexpr int kTroubleHeight = 11;
constexpr int kTroubleWidth = 70;
constexpr int kTroubleInner = kTroubleWidth - 2;
constexpr uint8_t kTroubleAttr = 0x4F;
constexpr uint8_t kTroubleBorderAttr = 0x4E;
constexpr int kTroubleStyle = 2;
constexpr int kTroubleWindow = 19;
constexpr uint8_t kAnswerAttr = 0x4E;
// The beep of each key while an answer is awaited.
constexpr int kAnswerHertz = 100;
constexpr int kAnswerMilliseconds = 30;
constexpr std::string_view kNotSavedThereLine = " Not saved there......Esc acknowledge";

// The window, opened where it is not yet, holds these lines from its first row on.
void ShowTroubleWindow(Thbinst& thbinst, const std::vector<std::string>& lines,
                       std::string_view title = kSaveTroubleTitle) {
  Windows& windows = thbinst.windows;
  if (windows.FindWindow(kTroubleWindow) == windows.slots()) {
    windows.OpenWindow(kTroubleTop, kTroubleLeft, kTroubleHeight, kTroubleWidth, kTroubleAttr,
                       kTroubleBorderAttr, kTroubleStyle, kTroubleWindow);
    windows.WriteTitle(Windows::kTitleTop, 0, kTroubleBorderAttr, title);
  }
  windows.ClearWindow();
  int row = 1;
  for (const std::string& line : lines) {
    for (const std::string& piece : WrappedLines(line, kTroubleInner - 2)) {
      if (row > kTroubleHeight - 2) return;
      windows.WriteInWindow(row++, 2, piece);
    }
  }
}

void CloseTroubleWindow(Thbinst& thbinst) {
  Windows& windows = thbinst.windows;
  if (windows.FindWindow(kTroubleWindow) == windows.slots()) return;
  while (windows.current().number != kTroubleWindow) windows.CloseWindow();
  windows.CloseWindow();
}

// The keys of the directory field that edit it; any other extended key (the menu keys, the Alt
// keys) is not taken there: the menus are closed for good at the end of the run.
bool EditsTheField(uint8_t key) {
  switch (key) {
    case scan::kHome:
    case scan::kEnd:
    case scan::kLeft:
    case scan::kRight:
    case scan::kCtrlLeft:
    case scan::kCtrlRight:
    case scan::kDel:
    case scan::kIns:
    case scan::kUntypable:
      return true;
    default:
      return false;
  }
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class InstallerSaveQuestions final : public SaveTroubleQuestions {
 public:
  explicit InstallerSaveQuestions(Thbinst& thbinst) : thbinst_(thbinst) {}

  Choice AfterFailure(const Status& failure) override {
    ShowTroubleWindow(thbinst_,
                      {"THBTABLE.FIL could not be written in " +
                           ShownDirectory(thbinst_.files, thbinst_.directory) + ":",
                       failure.message(), "", "The changes of this run are not saved yet.", "",
                       "R  try again, after making room or the directory writable",
                       "D  save the table file in another directory",
                       "Q  quit without saving (asked once more)"});
    const char answer = AwaitStatusAnswer(thbinst_, kSaveChoiceLine, "RDQ");
    if (answer == 'R') return Choice::kTryAgain;
    return answer == 'D' ? Choice::kSaveElsewhere : Choice::kQuit;
  }

  std::optional<std::string> DirectoryToSaveIn() override {
    ShowTroubleWindow(thbinst_, {"The directory to save the table file in (one that holds no",
                                 "table file of its own):"});
    MenuSystem& menus = thbinst_.menus;
    menus.SetStatusLine(kStatusSaveDirectory, kSaveDirectoryLine);
    FormEntry& forms = menus.forms();
    thbinst_.save_directory.clear();
    forms.SelectField(kSaveDirectoryField);
    thbinst_.video.SetCursorShape(thbinst_.video.state().normal_cursor_shape);
    forms.current_field().key_hook = [](MenuSystem& m) {
      if (m.extended() && !EditsTheField(m.last_key())) m.SetLastKey(0, false);
    };
    forms.ShowFormField();
    const bool typed = forms.EditFormField();
    thbinst_.video.SetCursorVisibility(PcScreen::kHiddenCursor);
    std::string dir = TrimmedRight(thbinst_.save_directory);
    if (!typed || dir.empty()) return std::nullopt;
    // "~/" as thb's prompts and a shell take it.
    return ExpandHome(dir, SettingText("HOME"));
  }

  void Refused(const std::string& why) override { Tell({why}); }

  void NotSavedThere(const std::string& dir, const Status& failure) override {
    Tell({"THBTABLE.FIL could not be written in " + ShownDirectory(thbinst_.files, dir) + ":",
          failure.message()});
  }

  bool LeaveWithoutSaving() override {
    ShowTroubleWindow(thbinst_, {"Leave without saving?", "",
                                 "THBTABLE.FIL stays as it was, without the changes of this run."});
    return AwaitStatusAnswer(thbinst_, kLeaveUnsavedLine, "YN") == 'Y';
  }

 private:
  // Lines the user reads before choosing again.
  void Tell(std::vector<std::string> lines) {
    lines.insert(lines.end(), {"", "Esc to choose again."});
    ShowTroubleWindow(thbinst_, lines);
    AwaitStatusAnswer(thbinst_, kNotSavedThereLine, std::string(1, static_cast<char>(ascii::kEsc)));
  }

  Thbinst& thbinst_;
};

}  // namespace

char AwaitStatusAnswer(Thbinst& thbinst, std::string_view line, std::string_view answers) {
  thbinst.menus.ShowStatusText(kAnswerAttr, line);
  for (;;) {
    thbinst.console.Tone(kAnswerHertz, kAnswerMilliseconds);
    const PcKey key = thbinst.console.ReadKey();
    if (key.extended()) continue;
    const char answer = static_cast<char>(std::toupper(key.ch));
    if (answers.find(answer) != std::string_view::npos) return answer;
  }
}

void WarnWhenTableCannotBeWritten(Thbinst& thbinst) {
  const Status probe = ProbeSave(thbinst.files, thbinst.directory);
  // A table file of that name that is no regular file says nothing of the directory: the end of
  // the run deals with it, as it deals with a damaged one.
  if (probe.ok() || probe.IsNotRegularFile()) return;
  const std::string where =
      "THBTABLE.FIL cannot be saved in " + ShownDirectory(thbinst.files, thbinst.directory) + ":";
  ShowTroubleWindow(thbinst,
                    {where, SystemReason(probe), "",
                     "What you change can be saved in another directory when you leave.", "",
                     "Y  go on", "N  leave now; nothing is changed"},
                    kStartTroubleTitle);
  const char answer = AwaitStatusAnswer(thbinst, kStartTroubleLine, "YN");
  CloseTroubleWindow(thbinst);
  if (answer == 'N') {
    throw ProgramEnd{kExitRefused,
                     "THBINST: " + where + " " + SystemReason(probe) + ".\nNothing was changed.\n"};
  }
}

SaveRetryOutcome WriteThroughTrouble(Thbinst& thbinst, const SaveInDirectory& save) {
  InstallerSaveQuestions questions(thbinst);
  SaveRetryOutcome outcome = SaveThroughTrouble(thbinst.files, thbinst.directory, save, questions);
  CloseTroubleWindow(thbinst);
  return outcome;
}

}  // namespace thb

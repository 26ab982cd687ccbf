#include "installer/table_actions.h"

#include <cctype>

#include "installer/menu_tree.h"
#include "installer/status_lines.h"
#include "platform/program_end.h"
#include "screen/keys.h"

namespace thb {
namespace {

// The question beeps at each key, as the messages do, until Y or N.
constexpr int kQuestionHertz = 100;
constexpr int kQuestionMilliseconds = 30;
constexpr uint8_t kQuestionAttr = 0x4E;
constexpr uint8_t kDiskErrorAttr = 0x07;

bool AskToReplace(Thbinst& thbinst, size_t records) {
  thbinst.menus.ShowStatusText(kQuestionAttr, ReplaceQuestion(records));
  for (;;) {
    thbinst.console.Tone(kQuestionHertz, kQuestionMilliseconds);
    const PcKey key = thbinst.console.ReadKey();
    if (key.extended()) continue;
    const int answer = std::toupper(key.ch);
    if (answer == 'Y') return true;
    if (answer == 'N') return false;
  }
}

}  // namespace

std::string DiskWriteErrorNote(const Status& status) {
  return "THBINST: " + std::string(kDiskWriteError) + " (" + status.ToString() +
         "): THBTABLE.FIL was not written; a table file there is as it was, without the "
         "changes of this run.\n";
}

std::string ReplaceQuestion(size_t records) {
  return "THBTABLE.FIL holds " + std::to_string(records) + (records == 1 ? " record" : " records") +
         ". Replace it with a new file without " + (records == 1 ? "it" : "them") + "? [Y/N]";
}

void UpdateFromTableFile(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  menus.ShowStatus(kStatusReadingFiles);
  menus.console().Present();
  const Status status = UpdateExistingFile(thbinst.files, thbinst.directory, thbinst.table);
  if (status.IsNotFound()) {
    menus.SetMessage(kPendingMessage, kFileNotFoundMessage);
    menus.ShowMessage(kPendingMessage);
  } else if (status.IsCorruption() || status.IsNotRegularFile()) {
    // Nothing was read from it; the table in memory is as it was, and "Create new file" is
    // offered as when there is no file.
    menus.SetMessage(kPendingMessage,
                     status.IsCorruption() ? kFileDamagedMessage : kFileNotRegularMessage);
    menus.ShowMessage(kPendingMessage);
  } else if (!status.ok()) {
    // Parameters read only in part must never be written over the whole file.
    FatalMessage(thbinst.console, kDiskReadError, kExitDiskError);
  }
  if (!thbinst.table.loaded_mark) {
    menus.ShowStatus(kStatusFileNotFound);
    // The Files menu opens again, on "Create new file".
    menus.main_menu(kFilesMenu).current_item = kCreateEntry;
    menus.GoToPath(kMenuTree[kFilesMenu - 1].title.substr(0, 1));
  }
}

void EndOnSignal(Thbinst& thbinst, int signal) {
  const std::string ended = "THBINST ended on " + SignalName(signal) + ": ";
  const size_t at_risk = RecordsAtRisk(thbinst.files, thbinst.directory, thbinst.table);
  if (at_risk > 0) {
    throw ProgramEnd{kExitOk,
                     ended + "THBTABLE.FIL was left as it was; it holds " +
                         std::to_string(at_risk) + (at_risk == 1 ? " record" : " records") +
                         " a new file would not keep, and there was no one to ask.\n",
                     signal};
  }
  if (!WriteTableFile(thbinst.files, thbinst.directory, thbinst.table).ok()) {
    throw ProgramEnd{kExitDiskError,
                     ended +
                         "Disk Write Error: THBTABLE.FIL could not be written and is as it "
                         "was.\n",
                     signal};
  }
  throw ProgramEnd{kExitOk, ended + "THBTABLE.FIL was written.\n", signal};
}

void WriteTableAtEnd(Thbinst& thbinst) {
  const size_t at_risk = RecordsAtRisk(thbinst.files, thbinst.directory, thbinst.table);
  if (at_risk > 0 && !AskToReplace(thbinst, at_risk)) return;
  const Status written = WriteTableFile(thbinst.files, thbinst.directory, thbinst.table);
  if (!written.ok()) {
    // At the top left, where it stays under the command prompt; the old file is as it was. The
    // line below the screen says why, and that the run's changes are not in it.
    thbinst.windows.SelectTop();
    thbinst.video.SetTarget(thbinst.windows.slot(0).screen);
    thbinst.video.WriteAt(1, 1, kDiskErrorAttr, kDiskWriteError);
    throw ProgramEnd{kExitDiskError, DiskWriteErrorNote(written)};
  }
}

}  // namespace thb

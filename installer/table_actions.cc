#include "installer/table_actions.h"

#include "installer/menu_tree.h"
#include "installer/save_trouble_window.h"
#include "installer/status_lines.h"
#include "platform/program_end.h"
#include "screen/keys.h"

namespace thb {
namespace {

constexpr uint8_t kDiskErrorAttr = 0x07;

// After the copy to the hard disk the table file is written beside the programs copied, not
// where the run started: the user is told where to find it.
void NoteWhereWritten(Thbinst& thbinst) {
  if (thbinst.directory == thbinst.start_directory) return;
  const std::string dir = ShownDirectory(thbinst.files, thbinst.directory);
  thbinst.closing_note += "THBINST: THBTABLE.FIL was written in " + dir +
                          ", beside the programs copied there; start thb there (thb " + dir +
                          ").\n";
}

// The question waits, beeping at each key, until Y or N.
bool Ask(Thbinst& thbinst, const std::string& question) {
  return AwaitStatusAnswer(thbinst, question, "YN") == 'Y';
}

}  // namespace

std::string UnreadableMessage(const Status& status) {
  constexpr std::string_view kEnd = "......Esc acknowledge";
  std::string reason = SystemReason(status);
  const size_t room =
      MenuSystem::kMessageLength - kEnd.size() - std::string_view("THBTABLE.FIL: ").size();
  if (reason.size() > room) reason.resize(room);
  return "THBTABLE.FIL: " + reason + std::string(kEnd);
}

std::string AsideQuestion(const PresentTable& present) {
  return present.kind == PresentTable::Kind::kDamaged
             ? "THBTABLE.FIL is damaged. Keep it as THBTable.DMG, write a new file? [Y/N]"
             : "THBTABLE.FIL can't be read. Keep it as THBTable.DMG, write a new file? [Y/N]";
}

std::string KeptAsideNote(const PresentTable& present) {
  return "THBINST: THBTABLE.FIL " +
         std::string(present.kind == PresentTable::Kind::kDamaged ? "was damaged"
                                                                  : "could not be read") +
         " (" + present.reason +
         "): it is kept as it was in THBTable.DMG, and THBTable.BAK is "
         "as it was.\n";
}

std::string ForeignNote(const PresentTable& present) {
  return "THBINST: THBTABLE.FIL links to " + present.reason +
         ", which is no table file: it was left as it was, and nothing was written.\n";
}

std::string InstallerNotDurableNote(const Status& status) {
  return "THBTABLE.FIL was written and is in place, but the disk did not confirm that it is "
         "lasting (" +
         status.message() + ").\n";
}

std::string DiskWriteErrorNote(const Status& status) {
  return "THBINST: " + std::string(kDiskWriteError) + " (" + status.ToString() +
         "): THBTABLE.FIL was not written; a table file there is as it was, without the "
         "changes of this run.\n";
}

std::string SavedElsewhereNote(const Status& failure, const std::string& here,
                               const std::string& there) {
  return "THBINST: THBTABLE.FIL could not be written in " + here + " (" + SystemReason(failure) +
         ");\nthe changes of this run were saved in " + there + ".\n";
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
    // There but unreadable (no permission, no descriptor left, a read error): the parameters in
    // memory are as they were, the file is not called missing, and the system's reason is shown.
    menus.SetMessage(kPendingMessage, UnreadableMessage(status));
    menus.ShowMessage(kPendingMessage);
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
  const PresentTable present = AssessPresentTable(thbinst.files, thbinst.directory, thbinst.table);
  if (present.kind == PresentTable::Kind::kUnreadable ||
      present.kind == PresentTable::Kind::kDamaged ||
      present.kind == PresentTable::Kind::kForeign) {
    throw ProgramEnd{kExitOk,
                     ended + "THBTABLE.FIL was left as it was; it could not be read (" +
                         present.reason + "), and there was no one to ask.\n",
                     signal};
  }
  const size_t at_risk = present.kind == PresentTable::Kind::kTable ? present.records : 0;
  if (at_risk > 0) {
    throw ProgramEnd{kExitOk,
                     ended + "THBTABLE.FIL was left as it was; it holds " +
                         std::to_string(at_risk) + (at_risk == 1 ? " record" : " records") +
                         " a new file would not keep, and there was no one to ask.\n",
                     signal};
  }
  const Status written = WriteTableFile(thbinst.files, thbinst.directory, thbinst.table);
  if (written.IsNotDurable()) {
    throw ProgramEnd{kExitOk, ended + InstallerNotDurableNote(written), signal};
  }
  if (!written.ok()) {
    throw ProgramEnd{kExitDiskError,
                     ended +
                         "Disk Write Error: THBTABLE.FIL could not be written and is as it "
                         "was.\n",
                     signal};
  }
  throw ProgramEnd{kExitOk, ended + "THBTABLE.FIL was written.\n", signal};
}

void WriteTableAtEnd(Thbinst& thbinst) {
  using Kind = PresentTable::Kind;
  const PresentTable present = AssessPresentTable(thbinst.files, thbinst.directory, thbinst.table);
  if (present.kind == Kind::kForeign) throw ProgramEnd{kExitDiskError, ForeignNote(present)};
  const bool aside = present.kind == Kind::kUnreadable || present.kind == Kind::kDamaged;
  if (aside ? !Ask(thbinst, AsideQuestion(present))
            : present.kind == Kind::kTable && present.records > 0 &&
                  !Ask(thbinst, ReplaceQuestion(present.records))) {
    // The closing screen alone would read as if the run had been written.
    thbinst.closing_note += std::string(kLeftAsItWasNote);
    return;
  }
  bool kept_aside = false;
  const auto save = [&](const std::string& dir) -> Status {
    // Another directory holds no table file: there is nothing there to keep.
    if (dir != thbinst.directory) return WriteTableFile(thbinst.files, dir, thbinst.table, false);
    // Kept before anything is written; where it cannot be kept it is not replaced.
    if (aside && !kept_aside) {
      if (const Status kept = KeepDamagedTable(thbinst.files, thbinst.directory); !kept.ok()) {
        return Status::IoError(
            "THBTABLE.FIL could not be kept as THBTable.DMG, so it is not "
            "replaced: " +
            kept.message());
      }
      kept_aside = true;
      thbinst.closing_note += KeptAsideNote(present);
    }
    // A file that could not be read never becomes the backup: the last good one stays.
    return WriteTableFile(thbinst.files, dir, thbinst.table, /*keep_backup=*/!aside);
  };
  const SaveRetryOutcome outcome = WriteThroughTrouble(thbinst, save);
  switch (outcome.kind) {
    case SaveRetryOutcome::Kind::kSaved:
      NoteWhereWritten(thbinst);
      return;
    case SaveRetryOutcome::Kind::kNotDurable:
      thbinst.closing_note += "THBINST: " + InstallerNotDurableNote(outcome.status);
      NoteWhereWritten(thbinst);
      return;
    case SaveRetryOutcome::Kind::kSavedElsewhere:
      thbinst.closing_note += SavedElsewhereNote(
          outcome.status, ShownDirectory(thbinst.files, thbinst.directory),
          JoinPath(ShownDirectory(thbinst.files, outcome.directory), "THBTable.FIL"));
      return;
    case SaveRetryOutcome::Kind::kLeftUnsaved:
      break;
  }
  // At the top left, where it stays under the command prompt; the old file is as it was. The
  // line below the screen says why, and that the run's changes are not in it.
  thbinst.windows.SelectTop();
  thbinst.video.SetTarget(thbinst.windows.slot(0).screen);
  thbinst.video.WriteAt(1, 1, kDiskErrorAttr, kDiskWriteError);
  throw ProgramEnd{kExitDiskError, DiskWriteErrorNote(outcome.status)};
}

}  // namespace thb

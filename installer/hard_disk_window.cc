#include "installer/hard_disk_window.h"

#include "installer/form_fields.h"
#include "installer/menu_tree.h"
#include "installer/status_lines.h"
#include "installer/work_window_handler.h"
#include "platform/pc_key.h"

namespace thb {
namespace {

bool EndedWithEsc(const MenuSystem& menus) {
  return !menus.extended() && menus.last_key() == ascii::kEsc && !menus.menus_closing();
}

// After kTableInUse, within the message line's sixty characters.
constexpr std::string_view kTableInUseEnd = "...Esc acknowledge";

// The run holds the lock of its current directory already.
bool SameDirectory(FileSystem& files, const std::string& a, const std::string& b) {
  FileInfo first, second;
  return files.Inspect(a, &first).ok() && files.Inspect(b, &second).ok() && first.same_file(second);
}

void ShowFailure(MenuSystem& menus, std::string_view text) {
  menus.SetMessage(kPendingMessage, text);
  menus.ShowMessage(kPendingMessage);
}

}  // namespace

void RunFloppyWindow(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  {
    RunningForm running(thbinst.work);
    menus.forms().RunForm(kMasterDriveField, kMasterDriveField, thbinst.work.floppy_field);
  }
  if (EndedWithEsc(menus)) SendFrontWindowBehind(thbinst);
}

void RunHardDriveWindow(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  {
    RunningForm running(thbinst.work);
    menus.forms().RunForm(kMasterDriveField, kCopyAnswerField, thbinst.work.hard_disk_field);
  }
  // Esc is "5.  Hit Esc when finished to continue.": the copy runs then, not when the user
  // only leaves the form for the menus.
  if (!EndedWithEsc(menus)) return;
  if (thbinst.hard_disk.copy_wanted()) RunHardDiskCopy(thbinst);
  SendFrontWindowBehind(thbinst);
}

void RunHardDiskCopy(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  const CopyResult result = CopyToHardDisk(
      thbinst.files, thbinst.drives, thbinst.hard_disk, [&menus](std::string_view name) {
        // The last of these stays status line 4 for the rest of the run.
        menus.SetStatusLine(kStatusCopy, std::string(name) + std::string(kBeingLoaded));
        menus.ShowStatus(kStatusCopy);
        menus.console().Present();
      });
  if (result.outcome == CopyResult::Outcome::kNoPath) {
    ShowFailure(menus, kUnableToCreatePath);
    return;
  }
  // From here on the table file is read and written in the new directory, once no other
  // program holds its table for writing.
  if (!SameDirectory(thbinst.files, thbinst.directory, result.directory)) {
    std::unique_ptr<TableLock> lock;
    const Status locked = LockTableForWriting(thbinst.files, result.directory, &lock);
    if (!locked.ok()) {
      ShowFailure(menus, locked.IsBusy() ? std::string(kTableInUse) + std::string(kTableInUseEnd)
                                         : std::string(kUnableToCreatePath));
      return;
    }
    thbinst.directory_lock = std::move(lock);
    thbinst.directory = result.directory;
  }
  if (result.table_file_present) {
    thbinst.table.loaded_mark = true;
    // Its records come along once "Update existing file" has loaded it.
    EnableUpdateEntry(menus);
  }
  if (result.outcome == CopyResult::Outcome::kCopyFailed) {
    ShowFailure(menus,
                std::string(kUnableToCopy) + result.failed_file + std::string(kUnableToCopyEnd));
  }
}

}  // namespace thb

// thb: the records browser and editor. Works in the directory its command line names (the
// current one when none is given), where it finds THBTable.FIL. Everything of the run lives in one
// Thb object; main only hands the program shell (screen/program_shell.h) the table lock, which
// it takes before anything is drawn (a second writer is refused at the prompt), and the run: the
// Thb object on the terminal console, with the printer of THB_PRINTER.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "fields/field_dates.h"
#include "main/base/thb_state.h"
#include "main/core/thb_help.h"
#include "main/core/thb_program.h"
#include "platform/calendar.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "screen/program_shell.h"
#include "table/table_backups.h"
#include "table/table_lock.h"

namespace thb {
namespace {

class ThbRun final : public ProgramRun {
 public:
  ThbRun(FileSystem& files, std::string directory, std::unique_ptr<TableLock> lock,
         int backup_generations)
      : files_(files),
        directory_(std::move(directory)),
        lock_(std::move(lock)),
        backup_generations_(backup_generations) {}

  int Run(Console& console) override {
    session_.emplace(console, files_, directory_);
    session_->backup_generations = backup_generations_;
    // THB_PRINTER, or THB.PRN in the table's directory.
    printer_ = PrinterFromEnvironment(directory_);
    session_->printer = printer_.get();
    return RunThb(*session_);
  }
  std::string ClosingNote() const override { return session_ ? session_->closing_note : ""; }

 private:
  FileSystem& files_;
  std::string directory_;
  std::unique_ptr<TableLock> lock_;
  int backup_generations_;
  std::optional<Thb> session_;
  std::unique_ptr<Printer> printer_;
};

std::unique_ptr<ProgramRun> PrepareThb(FileSystem& files, const std::string& directory,
                                       std::string* refusal) {
  // How many backup generations every save keeps; a value that is no count is refused before
  // anything else happens.
  const std::optional<std::string> backups = ReadSetting(kBackupsSetting);
  const std::optional<int> generations =
      ParseBackupGenerations(backups ? backups->c_str() : nullptr);
  if (!generations) {
    *refusal = "thb: " + std::string(kBackupsSetting) +
               " is the number of backup generations to keep, from 0 to " +
               std::to_string(kMostBackupGenerations) + " (it is \"" + backups.value_or("") + "\")";
    return nullptr;
  }
  // The day the main menu counts what is due from: a day that is none is refused, as thbtool
  // refuses it, rather than counted from some other day unseen.
  if (const std::string today = TodaySetting(); !today.empty() && !ReadIsoDay(today)) {
    *refusal = "thb: " + std::string(kTodaySetting) + " \"" + today +
               "\" is no day of the calendar in the form YYYY-MM-DD";
    return nullptr;
  }
  std::unique_ptr<TableLock> lock;
  const Status locked = LockTableForWriting(files, directory, &lock);
  if (!locked.ok()) {
    *refusal = TableLockMessage(locked);
    return nullptr;
  }
  return std::make_unique<ThbRun>(files, directory, std::move(lock), *generations);
}

}  // namespace
}  // namespace thb

int main(int argc, char** argv) {
  const std::string help = thb::ThbHelp();
  return thb::RunProgramShell({"thb", help, thb::PrepareThb}, argc, argv);
}

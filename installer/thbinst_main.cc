// thbinst: the installer and configurator. Works in the directory its command line names (the
// current one when none is given), where it reads and writes THBTable.FIL; the drive letters of its
// hard-disk copy come from the environment (THB_DRIVE_A ... THB_DRIVE_Z). Everything of the run
// lives in one Thbinst object; main only hands the program shell (screen/program_shell.h) the
// table lock, which it takes before anything is drawn (a second writer is refused at the
// prompt), and the run: the Thbinst object on the terminal console with the drive map.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "installer/thbinst_help.h"
#include "installer/thbinst_program.h"
#include "installer/thbinst_state.h"
#include "platform/drive_map.h"
#include "screen/program_shell.h"
#include "table/table_lock.h"

namespace thb {
namespace {

class ThbinstRun final : public ProgramRun {
 public:
  ThbinstRun(FileSystem& files, std::string directory, std::unique_ptr<TableLock> lock)
      : files_(files), directory_(std::move(directory)), lock_(std::move(lock)) {}

  int Run(Console& console) override {
    session_.emplace(console, files_, DriveMap::FromEnvironment(directory_), directory_);
    return RunThbinst(*session_);
  }
  std::string ClosingNote() const override { return session_ ? session_->closing_note : ""; }

 private:
  FileSystem& files_;
  std::string directory_;
  std::unique_ptr<TableLock> lock_;
  std::optional<Thbinst> session_;
};

std::unique_ptr<ProgramRun> PrepareThbinst(FileSystem& files, const std::string& directory,
                                           std::string* refusal) {
  std::unique_ptr<TableLock> lock;
  const Status locked = LockTableForWriting(files, directory, &lock);
  if (!locked.ok()) {
    *refusal = TableLockMessage(locked);
    return nullptr;
  }
  return std::make_unique<ThbinstRun>(files, directory, std::move(lock));
}

}  // namespace
}  // namespace thb

int main(int argc, char** argv) {
  const std::string help = thb::ThbinstHelp();
  return thb::RunProgramShell({"thbinst", help, thb::PrepareThbinst}, argc, argv);
}

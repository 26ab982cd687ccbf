#include "table/save_retry.h"

#include <memory>

#include "table/table_file.h"
#include "table/table_lock.h"

namespace thb {
namespace {

// Why a save in `dir` may not be tried: it is no directory, or a table there would be replaced.
std::optional<std::string> RefusedDirectory(FileSystem& fs, const std::string& dir) {
  FileInfo info;
  if (!fs.Inspect(dir, &info).ok() || info.kind != FileInfo::Kind::kDirectory) {
    // A shell would have made the home directory of "~"; typed here it is only a name.
    if (dir.front() == '~') return dir + " is no directory (type the whole path: ~ is a shell's)";
    return dir + " is no directory";
  }
  std::string name;
  if (FindTableFile(fs, dir, &name).ok()) {
    return dir + " holds a table file already; it is not replaced";
  }
  return std::nullopt;
}

// A save in the directory the user gives, under that directory's table lock; nothing when it
// was not made (the user gave none, or was told why not).
std::optional<SaveRetryOutcome> SaveElsewhere(FileSystem& fs, const SaveInDirectory& save,
                                              SaveTroubleQuestions& questions,
                                              const Status& first_failure) {
  const std::optional<std::string> dir = questions.DirectoryToSaveIn();
  if (!dir) return std::nullopt;
  if (const std::optional<std::string> refused = RefusedDirectory(fs, *dir)) {
    questions.Refused(*refused);
    return std::nullopt;
  }
  std::unique_ptr<TableLock> lock;
  if (const Status locked = LockTableForWriting(fs, *dir, &lock); !locked.ok()) {
    questions.Refused(TableLockMessage(locked));
    return std::nullopt;
  }
  // In place there, though perhaps not confirmed: another try would only write it again.
  if (const Status saved = save(*dir); !saved.ok() && !saved.IsNotDurable()) {
    questions.NotSavedThere(*dir, saved);
    return std::nullopt;
  }
  return SaveRetryOutcome{SaveRetryOutcome::Kind::kSavedElsewhere, first_failure, *dir};
}

}  // namespace

SaveRetryOutcome SaveThroughTrouble(FileSystem& fs, const std::string& dir,
                                    const SaveInDirectory& save, SaveTroubleQuestions& questions) {
  using Choice = SaveTroubleQuestions::Choice;
  for (;;) {
    const Status saved = save(dir);
    if (saved.ok()) return {SaveRetryOutcome::Kind::kSaved, saved, dir};
    // Written and in place: another try would only write it again.
    if (saved.IsNotDurable()) return {SaveRetryOutcome::Kind::kNotDurable, saved, dir};
    for (;;) {
      const Choice choice = questions.AfterFailure(saved);
      if (choice == Choice::kTryAgain) break;
      if (choice == Choice::kSaveElsewhere) {
        if (std::optional<SaveRetryOutcome> elsewhere = SaveElsewhere(fs, save, questions, saved)) {
          return *elsewhere;
        }
        continue;
      }
      if (questions.LeaveWithoutSaving()) return {SaveRetryOutcome::Kind::kLeftUnsaved, saved, dir};
    }
  }
}

std::string SystemReason(const Status& status) {
  const std::string& message = status.message();
  const size_t colon = message.rfind(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

std::string ShownDirectory(FileSystem& fs, const std::string& dir) {
  std::string current;
  if ((dir.empty() || dir.front() != '/') && fs.CurrentDirectory(&current).ok()) {
    return dir.empty() || dir == "." ? current : JoinPath(current, dir);
  }
  return dir;
}

}  // namespace thb

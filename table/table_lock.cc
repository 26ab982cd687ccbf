/*
 * Takes the writer locks for a table directory and words the message when that fails.
 * LockTableForWriting locks the directory it is given, then asks LinkedTableDirectory whether the
 * table there is a link into another directory and, if so, locks that one too. The locks gather in
 * a local vector and move into a TableLock only once all are held, so a failure on the way leaves
 * the caller's pointer untouched and lets go of what was taken.
 */
#include "table/table_lock.h"

#include "table/table_file.h"
#include "table/table_file_format.h"

namespace thb {

namespace {

Status LockOne(FileSystem& fs, const std::string& dir,
               std::vector<std::unique_ptr<FileLock>>* locks) {
  std::unique_ptr<FileLock> lock;
  long holder = 0;
  Status status = fs.LockExclusive(JoinPath(dir, kLockFileName), &lock, &holder);
  if (status.IsBusy()) {
    std::string message(kTableInUse);
    if (holder > 0) message += " (process " + std::to_string(holder) + ")";
    return Status::Busy(message);
  }
  if (!status.ok()) return status;
  // An ok status can come without a lock; that counts as success and adds nothing to the list.
  if (lock) locks->push_back(std::move(lock));
  return Status::Ok();
}

// A failed Inspect counts as different, so in doubt LinkedTableDirectory has the second directory
// locked too.
bool SameFile(FileSystem& fs, const std::string& a, const std::string& b) {
  FileInfo x, y;
  return fs.Inspect(a, &x).ok() && fs.Inspect(b, &y).ok() && x.same_file(y);
}

// The directory of the file a symbolic link THBTable.FIL stands for, where that is elsewhere.
bool LinkedTableDirectory(FileSystem& fs, const std::string& dir, std::string* target_dir) {
  std::string name;
  if (!FindTableFile(fs, dir, &name).ok()) return false;
  const std::string path = JoinPath(dir, name);
  std::string resolved;
  if (!fs.ResolveLinks(path, &resolved).ok() || resolved == path) return false;
  *target_dir = ParentDirectory(resolved);
  const std::string target_dir_name = target_dir->empty() ? "." : *target_dir;
  return !SameFile(fs, dir.empty() ? "." : dir, target_dir_name);
}

}  // namespace

Status LockTableForWriting(FileSystem& fs, const std::string& dir,
                           std::unique_ptr<TableLock>* lock) {
  std::vector<std::unique_ptr<FileLock>> locks;
  Status status = LockOne(fs, dir, &locks);
  if (!status.ok()) return status;
  // Two directories linking to one table file must not save it at once either.
  std::string target_dir;
  if (LinkedTableDirectory(fs, dir, &target_dir)) {
    status = LockOne(fs, target_dir, &locks);
    if (!status.ok()) return status;
  }
  *lock = std::make_unique<TableLock>(std::move(locks));
  return Status::Ok();
}

std::string TableLockMessage(const Status& status) {
  if (status.IsBusy()) return status.message();
  return "THBTABLE.FIL cannot be locked for writing: " + status.message();
}

}  // namespace thb

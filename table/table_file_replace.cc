// Putting a written table in the table file's place: THBTable.NEW made afresh and synced, then
// renamed over the file in one step (through a symbolic link to the file it stands for); the
// backup and the copy of a damaged file kept by a second name in the same way.
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "table/table_file.h"
#include "table/table_file_format.h"
#include "table/table_file_parts.h"

namespace thb {
namespace {

using table_file_parts::Sink;

// Where a save puts the table: the table file's own name in `dir`, or, where that name is a
// symbolic link, the file it stands for, so that the link stays and the file it points to (on
// another disk, in a synced folder) is the one updated. THBTable.NEW is written beside it.
struct SaveTarget {
  std::string dir;   // where THBTable.NEW is written
  std::string path;  // what it is renamed to
  bool exists = false;
  FileInfo info;  // the permissions and group the new file takes over, when it exists
};

Status FindSaveTarget(FileSystem& fs, const std::string& dir, const std::string& name,
                      SaveTarget* target) {
  target->dir = dir;
  target->path = JoinPath(dir, name);
  target->exists = fs.Exists(target->path);
  if (!target->exists) return Status::Ok();
  std::string resolved;
  Status status = fs.ResolveLinks(target->path, &resolved);
  if (status.ok()) status = fs.Inspect(resolved, &target->info);
  if (!status.ok()) return status;
  // A FIFO, device or directory of the table's name is never replaced by a save.
  if (target->info.kind != FileInfo::Kind::kRegular) {
    return Status::NotRegularFile(target->path + " is not a regular file");
  }
  target->dir = ParentDirectory(resolved);
  target->path = resolved;
  return Status::Ok();
}

// Writes THBTable.NEW completely and syncs it; on any failure removes it again. A THBTable.NEW
// left by a run that was killed is removed first (as a name: a link is removed, not followed),
// then the new one is made exclusively, with the old file's permissions.
Status WriteNewFile(FileSystem& fs, const SaveTarget& target,
                    const std::function<Status(const Sink&)>& produce) {
  const std::string path = JoinPath(target.dir, kNewTableFileName);
  fs.Remove(path).IgnoreError();  // nothing there is the usual answer
  std::unique_ptr<WritableFile> file;
  Status status = fs.CreateNew(path, target.exists ? &target.info : nullptr, &file);
  if (!status.ok()) return status;
  Sink sink = [&file](const uint8_t* data, size_t size) { return WriteAll(*file, data, size); };
  status = produce(sink);
  if (status.ok()) status = file->Sync();
  Status closed = file->Close();
  if (status.ok()) status = closed;
  if (!status.ok()) fs.Remove(path).IgnoreError();
  return status;
}

// Puts THBTable.NEW in the table file's place in one step and makes that lasting.
Status ReplaceTableFile(FileSystem& fs, const SaveTarget& target) {
  const std::string new_path = JoinPath(target.dir, kNewTableFileName);
  Status status = fs.Rename(new_path, target.path);
  if (!status.ok()) {
    fs.Remove(new_path).IgnoreError();
    return status;
  }
  // The new table is in place now, whatever the directory's sync says: a failure there is no
  // failed save, and must never be told as one ("as it was" would be untrue).
  try {
    status = fs.SyncDirectory(target.dir);
  } catch (const std::bad_alloc&) {
    status = Status::IoError("not enough memory to sync the directory");
  }
  if (!status.ok()) return Status::NotDurable(status.message());
  return Status::Ok();
}

// Gives `dir`/`name` the contents `from` has now: a second name, or a copy, made under
// THBTable.TMP and renamed over `name` in one step, so the old `name` stays until the new one
// is complete.
Status KeepCopyAs(FileSystem& fs, const std::string& dir, const std::string& from,
                  std::string_view name) {
  const std::string copy_path = JoinPath(dir, kCopyTableFileName);
  fs.Remove(copy_path).IgnoreError();  // a copy left by a run that was killed
  Status status = fs.LinkOrCopy(from, copy_path);
  if (status.ok()) status = fs.Rename(copy_path, JoinPath(dir, name));
  if (!status.ok()) fs.Remove(copy_path).IgnoreError();
  return status;
}

// The save itself; `new_dir` learns where THBTable.NEW is made as soon as that is known.
Status SaveTableOnce(FileSystem& fs, const std::string& dir, const TableState& state,
                     const BeforeReplace& before_replace, const table_file_parts::WriteSplit& split,
                     std::string* new_dir) {
  std::string name;
  FindTableFile(fs, dir, &name)
      .IgnoreError();  // a table file not found is written under its own name
  SaveTarget target;
  Status status = FindSaveTarget(fs, dir, name, &target);
  if (!status.ok()) return status;
  *new_dir = target.dir;
  status = WriteNewFile(fs, target, [&state, &split](const Sink& sink) {
    return table_file_parts::WriteTableInParts(state, sink, split);
  });
  if (!status.ok()) return status;
  if (before_replace && target.exists) before_replace(target.path, target.dir);
  return ReplaceTableFile(fs, target);
}

}  // namespace

Status SaveTable(FileSystem& fs, const std::string& dir, const TableState& state,
                 const BeforeReplace& before_replace) {
  return table_file_parts::SaveTableSplit(fs, dir, state, before_replace,
                                          table_file_parts::WriteSplitFor(state));
}

Status table_file_parts::SaveTableSplit(FileSystem& fs, const std::string& dir,
                                        const TableState& state,
                                        const BeforeReplace& before_replace,
                                        const WriteSplit& split) {
  // Memory that runs out during a save is a failed save like a full disk: THBTable.NEW goes and
  // the table file stays as it was, so the run can keep its records and try again.
  std::string new_dir;
  try {
    return SaveTableOnce(fs, dir, state, before_replace, split, &new_dir);
  } catch (const std::bad_alloc&) {
    if (!new_dir.empty()) fs.Remove(JoinPath(new_dir, kNewTableFileName)).IgnoreError();
    return Status::NoSpace(std::string(kNoMemoryToSave));
  }
}

Status ProbeSave(FileSystem& fs, const std::string& dir) {
  std::string name;
  FindTableFile(fs, dir, &name).IgnoreError();
  SaveTarget target;
  Status status = FindSaveTarget(fs, dir, name, &target);
  if (!status.ok()) return status;
  // The file a save would make first, made and removed again: only the making tells, for
  // permissions, read-only mounts and the superuser all answer differently to a question.
  const std::string path = JoinPath(target.dir, kNewTableFileName);
  fs.Remove(path).IgnoreError();  // a stale one, as a save removes it
  std::unique_ptr<WritableFile> file;
  status = fs.CreateNew(path, target.exists ? &target.info : nullptr, &file);
  if (!status.ok()) return status;
  status = file->Close();
  fs.Remove(path).IgnoreError();
  return status;
}

Status KeepDamagedTable(FileSystem& fs, const std::string& dir) {
  std::string name;
  if (!FindTableFile(fs, dir, &name).ok()) return Status::Ok();
  SaveTarget target;
  Status status = FindSaveTarget(fs, dir, name, &target);
  if (!status.ok() || !target.exists) return status;
  return KeepCopyAs(fs, dir, target.path, kDamagedTableFileName);
}

Status SaveDefinitions(FileSystem& fs, const std::string& dir, const TableDefinitions& definitions,
                       TableRemainder* remainder, bool keep_backup) {
  std::string name;
  if (remainder != nullptr) {
    name = remainder->name();
  } else {
    FindTableFile(fs, dir, &name).IgnoreError();
  }
  auto produce = [&definitions, remainder](const Sink& sink) {
    Status status = table_file_parts::WriteHeaders(definitions, sink);
    if (!status.ok()) return status;
    size_t copied = 0;
    if (remainder != nullptr) {
      std::array<uint8_t, kChunkSize> piece;
      for (;;) {
        size_t read = 0;
        status = remainder->Read(piece.data(), piece.size(), &read);
        if (!status.ok()) return status;
        if (read == 0) break;
        status = sink(piece.data(), read);
        if (!status.ok()) return status;
        copied += read;
      }
    }
    // An old file that ended right behind its headers gets an end block, as a new one does.
    if (copied == 0) return table_file_parts::WriteEndBlock(sink);
    return Status::Ok();
  };
  SaveTarget target;
  Status status = FindSaveTarget(fs, dir, name, &target);
  if (!status.ok()) return status;
  status = WriteNewFile(fs, target, produce);
  if (!status.ok()) return status;

  // The previous file becomes the backup by a second name (or a copy), so THBTable.FIL stays
  // in place until the new file replaces it in one step, and the old backup stays until the new
  // one is complete.
  if (target.exists && keep_backup) {
    status = KeepCopyAs(fs, dir, target.path, kBackupTableFileName);
    if (!status.ok()) {
      fs.Remove(JoinPath(target.dir, kNewTableFileName)).IgnoreError();
      return status;
    }
  }
  return ReplaceTableFile(fs, target);
}

}  // namespace thb

#include "table/record_papers.h"

#include <algorithm>
#include <array>
#include <memory>

#include "table/paper_names.h"
#include "table/table_backups.h"

namespace thb {

namespace {

constexpr size_t kCopyBlock = 64 * 1024;

std::string MegabytesOf(uint64_t bytes) {
  constexpr uint64_t kMegabyte = 1024 * 1024;
  return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

// The table's permissions, which everything made from it gets; none known gives the usual ones.
bool TableInfo(FileSystem& fs, const std::string& table_path, FileInfo* info) {
  return fs.Inspect(table_path, info).ok();
}

// Copies `source` to the new file `to`, with `like`'s permissions, synced; nothing of `to`
// remains where it fails. More than `most_bytes` is refused even from a file that grew.
Status CopyFile(FileSystem& fs, const std::string& source, const std::string& to,
                const FileInfo* like, uint64_t most_bytes, uint64_t* size) {
  std::unique_ptr<ReadableFile> in;
  Status status = fs.OpenForReading(source, &in);
  if (!status.ok()) return status;
  std::unique_ptr<WritableFile> out;
  status = fs.CreateNew(to, like, &out);
  if (!status.ok()) return status;
  std::array<uint8_t, kCopyBlock> block;
  *size = 0;
  for (;;) {
    size_t read = 0;
    status = in->Read(block.data(), block.size(), &read);
    if (!status.ok() || read == 0) break;
    *size += read;
    if (*size > most_bytes) {
      status =
          Status::Invalid("it is larger than the " + MegabytesOf(most_bytes) + " a paper may have");
      break;
    }
    status = WriteAll(*out, block.data(), read);
    if (!status.ok()) break;
  }
  if (status.ok()) status = out->Sync();
  const Status closed = out->Close();
  if (status.ok()) status = closed;
  if (!status.ok()) fs.Remove(to).IgnoreError();
  return status;
}

// Writes the index whole through THBPapers.NEW and a rename, the folder's entry synced.
Status WriteIndex(FileSystem& fs, const std::string& folder, const PapersIndex& index,
                  const FileInfo* like) {
  const std::string fresh = JoinPath(folder, kPapersIndexNewName);
  fs.Remove(fresh).IgnoreError();  // one left by a run that was killed
  const std::string text = FormatPapersIndex(index);
  std::unique_ptr<WritableFile> out;
  Status status = fs.CreateNew(fresh, like, &out);
  if (!status.ok()) return status;
  status = WriteAll(*out, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (status.ok()) status = out->Sync();
  const Status closed = out->Close();
  if (status.ok()) status = closed;
  if (status.ok()) status = fs.Rename(fresh, JoinPath(folder, kPapersIndexName));
  if (!status.ok()) {
    fs.Remove(fresh).IgnoreError();
    return status;
  }
  // The index is in place; a directory that cannot be synced does not undo it.
  const Status synced = fs.SyncDirectory(folder);
  return synced.ok() ? Status::Ok() : Status::NotDurable(synced.message());
}

// A stored name no file and no entry has yet.
std::string FreeStoredName(FileSystem& fs, const std::string& folder, const PapersIndex& index,
                           std::string_view shown) {
  for (int number = index.NextNumber();; ++number) {
    std::string name = StoredPaperName(number, shown);
    if (!fs.Exists(JoinPath(folder, name))) return name;
  }
}

const PaperEntry* FindPaper(const PapersIndex& index, const PaperOwner& owner,
                            std::string_view name) {
  for (const PaperEntry* entry : index.PapersOf(owner.subject, owner.text)) {
    if (entry->shown == name || entry->stored == name) return entry;
  }
  return nullptr;
}

// A name in THBBackups/papers not yet taken: the stored name and the shown one.
std::string FreeRemovedName(FileSystem& fs, const std::string& folder, const PaperEntry& entry) {
  const std::string base = entry.stored + "_" + entry.shown;
  std::string name = base;
  for (int n = 2; fs.Exists(JoinPath(folder, name)); ++n) name = base + "_" + std::to_string(n);
  return name;
}

}  // namespace

Status PapersFolderOf(FileSystem& fs, const std::string& table_path, std::string* folder) {
  std::string resolved = table_path;
  if (fs.Exists(table_path)) {
    Status status = fs.ResolveLinks(table_path, &resolved);
    if (!status.ok()) return status;
  }
  *folder = JoinPath(ParentDirectory(resolved), kPapersFolderName);
  return Status::Ok();
}

Status ReadPapersIndex(FileSystem& fs, const std::string& folder, PapersIndex* index) {
  index->entries.clear();
  std::unique_ptr<ReadableFile> in;
  Status status = fs.OpenForReading(JoinPath(folder, kPapersIndexName), &in);
  if (status.IsNotFound()) return Status::Ok();
  if (!status.ok()) return status;
  std::string text;
  std::array<uint8_t, kCopyBlock> block;
  for (;;) {
    size_t read = 0;
    status = in->Read(block.data(), block.size(), &read);
    if (!status.ok()) return status;
    if (read == 0) break;
    text.append(reinterpret_cast<const char*>(block.data()), read);
  }
  std::string error;
  if (!ParsePapersIndex(text, index, &error)) {
    return Status::Corruption(std::string(kPapersIndexName) + ": " + error);
  }
  return Status::Ok();
}

Status AddPaper(FileSystem& fs, const std::string& table_path, const PaperOwner& owner,
                const std::string& source, uint64_t most_bytes, PaperEntry* added) {
  FileInfo info;
  Status status = fs.Inspect(source, &info);
  if (!status.ok()) return status;
  if (info.kind != FileInfo::Kind::kRegular) return Status::NotRegularFile("it is no file");
  if (info.size > most_bytes) {
    return Status::Invalid("it has " + MegabytesOf(info.size) + ", more than the " +
                           MegabytesOf(most_bytes) + " a paper may have");
  }
  std::string folder;
  if (status = PapersFolderOf(fs, table_path, &folder); !status.ok()) return status;
  if (status = ReadyFolderBesideTable(fs, folder, table_path); !status.ok()) return status;
  PapersIndex index;
  if (status = ReadPapersIndex(fs, folder, &index); !status.ok()) return status;
  FileInfo table;
  const FileInfo* like = TableInfo(fs, table_path, &table) ? &table : nullptr;

  PaperEntry entry{owner.subject, std::string(PaperIdentity(owner.text)), "", 0,
                   ShownPaperName(source)};
  entry.stored = FreeStoredName(fs, folder, index, entry.shown);
  const std::string temporary = JoinPath(folder, kPaperTemporaryName);
  const std::string stored = JoinPath(folder, entry.stored);
  fs.Remove(temporary).IgnoreError();  // one left by a run that was killed
  status = CopyFile(fs, source, temporary, like, most_bytes, &entry.size);
  if (!status.ok()) return status;
  if (status = fs.Rename(temporary, stored); !status.ok()) {
    fs.Remove(temporary).IgnoreError();
    return status;
  }
  index.entries.push_back(entry);
  status = WriteIndex(fs, folder, index, like);
  if (!status.ok() && !status.IsNotDurable()) {
    fs.Remove(stored)
        .IgnoreError();  // the index does not know it: no paper without a record is left
    return status;
  }
  *added = std::move(entry);
  return status;
}

Status KeepRemovedPaper(FileSystem& fs, const std::string& table_path, const std::string& folder,
                        const PaperEntry& entry, std::string* kept_as) {
  const std::string backups = JoinPath(ParentDirectory(folder), kBackupFolderName);
  const std::string removed = JoinPath(backups, kRemovedPapersFolderName);
  Status status = ReadyFolderBesideTable(fs, backups, table_path);
  if (status.ok()) status = ReadyFolderBesideTable(fs, removed, table_path);
  if (!status.ok()) return status;
  const std::string kept = FreeRemovedName(fs, removed, entry);
  if (status = fs.Rename(JoinPath(folder, entry.stored), JoinPath(removed, kept)); !status.ok()) {
    return status;
  }
  *kept_as = JoinPath(std::string(kRemovedPapersFolderName), kept);
  return Status::Ok();
}

Status RemovePaper(FileSystem& fs, const std::string& table_path, const PaperOwner& owner,
                   std::string_view name, std::string* kept_as) {
  std::string folder;
  Status status = PapersFolderOf(fs, table_path, &folder);
  if (!status.ok()) return status;
  PapersIndex index;
  if (status = ReadPapersIndex(fs, folder, &index); !status.ok()) return status;
  const PaperEntry* found = FindPaper(index, owner, name);
  if (found == nullptr) return Status::NotFound("the record has no paper of that name");
  const PaperEntry entry = *found;
  // Records of one text that were told apart later each name the same stored file: it stays
  // while another record still names it.
  const bool shared =
      std::count_if(index.entries.begin(), index.entries.end(),
                    [&](const PaperEntry& e) { return e.stored == entry.stored; }) > 1;
  std::string kept;
  if (!shared) {
    if (status = KeepRemovedPaper(fs, table_path, folder, entry, &kept); !status.ok()) {
      return status;
    }
  }
  const size_t at = static_cast<size_t>(found - index.entries.data());
  index.entries.erase(index.entries.begin() + static_cast<std::ptrdiff_t>(at));
  FileInfo table;
  status = WriteIndex(fs, folder, index, TableInfo(fs, table_path, &table) ? &table : nullptr);
  if (!status.ok() && !status.IsNotDurable()) {
    if (!shared) {
      const std::string removed =
          JoinPath(JoinPath(ParentDirectory(folder), kBackupFolderName), std::string(kept));
      fs.Rename(removed, JoinPath(folder, entry.stored))
          .IgnoreError();  // the index still names it: put it back
    }
    return status;
  }
  *kept_as = shared ? std::string() : kept;
  return status;
}

Status ExtractPapers(FileSystem& fs, const std::string& table_path, const PaperOwner& owner,
                     const std::string& dir, std::vector<std::string>* written) {
  written->clear();
  std::string folder;
  Status status = PapersFolderOf(fs, table_path, &folder);
  if (!status.ok()) return status;
  PapersIndex index;
  if (status = ReadPapersIndex(fs, folder, &index); !status.ok()) return status;
  FileInfo table;
  const FileInfo* like = TableInfo(fs, table_path, &table) ? &table : nullptr;
  for (const PaperEntry* entry : index.PapersOf(owner.subject, owner.text)) {
    // The shown name never holds a slash and is never "." or "..": it stays in `dir`.
    const std::string to = JoinPath(dir, entry->shown);
    uint64_t size = 0;
    status = CopyFile(fs, JoinPath(folder, entry->stored), to, like, UINT64_MAX, &size);
    if (!status.ok()) {
      return Status(status.code() == Status::Code::kExists
                        ? Status::Exists(to + " is there already")
                        : Status::IoError(to + ": " + status.message()));
    }
    written->push_back(to);
  }
  return Status::Ok();
}

}  // namespace thb

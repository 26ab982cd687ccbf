// PosixFileSystem: the FileSystem of the real machine, straight on open/read/write/fsync/
// rename/unlink/link/flock. No stdio or iostreams anywhere on the save path: they hide short
// writes and errors. Paths are used exactly as given (the table code builds them from fixed
// names). Files are opened without waiting (O_NONBLOCK) and checked to be regular before a
// byte is read; new files are made with O_EXCL|O_NOFOLLOW; locks are flock(2) locks, which the
// kernel drops when the process ends, however it ends.
#pragma once

#include "platform/file_system.h"

namespace thb {

class PosixFileSystem final : public FileSystem {
 public:
  Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) override;
  Status CreateNew(const std::string& path, const FileInfo* like,
                   std::unique_ptr<WritableFile>* file) override;
  Status ResolveLinks(const std::string& path, std::string* target) override;
  Status RealPath(const std::string& path, std::string* real) override;
  Status LockExclusive(const std::string& path, std::unique_ptr<FileLock>* lock,
                       long* holder) override;
  bool Exists(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status Remove(const std::string& path) override;
  Status LinkOrCopy(const std::string& from, const std::string& to) override;
  Status ListDirectory(const std::string& dir, std::vector<std::string>* names) override;
  Status SyncDirectory(const std::string& dir) override;
  Status CurrentDirectory(std::string* dir) override;
  Status MakeDirectory(const std::string& dir) override;
  Status Inspect(const std::string& path, FileInfo* info) override;
  Status SetMode(const std::string& path, uint32_t mode) override;
};

}  // namespace thb

// ForwardingFileSystem: a FileSystem that passes every call to another one. Test wrappers (the
// faulty file system, a reader that fails half way) derive from it and override only the calls
// they change, so that a new call of the seam needs no change in each of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace thb {

class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& base) : base_(base) {}

  Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    return base_.OpenForReading(path, file);
  }
  Status CreateNew(const std::string& path, const FileInfo* like,
                   std::unique_ptr<WritableFile>* file) override {
    return base_.CreateNew(path, like, file);
  }
  Status Inspect(const std::string& path, FileInfo* info) override {
    return base_.Inspect(path, info);
  }
  Status ResolveLinks(const std::string& path, std::string* target) override {
    return base_.ResolveLinks(path, target);
  }
  Status RealPath(const std::string& path, std::string* real) override {
    return base_.RealPath(path, real);
  }
  Status LockExclusive(const std::string& path, std::unique_ptr<FileLock>* lock,
                       long* holder) override {
    return base_.LockExclusive(path, lock, holder);
  }
  bool Exists(const std::string& path) override { return base_.Exists(path); }
  Status Rename(const std::string& from, const std::string& to) override {
    return base_.Rename(from, to);
  }
  Status Remove(const std::string& path) override { return base_.Remove(path); }
  Status LinkOrCopy(const std::string& from, const std::string& to) override {
    return base_.LinkOrCopy(from, to);
  }
  Status ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    return base_.ListDirectory(dir, names);
  }
  Status SyncDirectory(const std::string& dir) override { return base_.SyncDirectory(dir); }
  Status CurrentDirectory(std::string* dir) override { return base_.CurrentDirectory(dir); }
  Status MakeDirectory(const std::string& dir) override { return base_.MakeDirectory(dir); }
  Status SetMode(const std::string& path, uint32_t mode) override {
    return base_.SetMode(path, mode);
  }

 protected:
  FileSystem& base() { return base_; }

 private:
  FileSystem& base_;
};

}  // namespace thb

#include "platform/faulty_file_system.h"

namespace thb {

namespace {

class FaultyWritableFile final : public WritableFile {
 public:
  FaultyWritableFile(FaultyFileSystem& fs, std::unique_ptr<WritableFile> base, std::string path)
      : fs_(fs), base_(std::move(base)), path_(std::move(path)) {}

  Status Write(const uint8_t* data, size_t size, size_t* written) override {
    *written = 0;
    Fault fault{};
    bool due = fs_.Due(FileOp::kWrite, &fault);
    if (fs_.disk_full()) return Status::NoSpace("write " + path_ + " (disk full)");
    if (!due) return base_->Write(data, size, written);
    if (fault == Fault::kIoError) return Status::IoError("write " + path_ + " (planned)");
    if (fault == Fault::kNoSpace) return Status::NoSpace("write " + path_ + " (planned)");
    if (fault == Fault::kShortWrite) fs_.set_disk_full();
    // Half of it reaches the disk; the caller is told how much.
    return base_->Write(data, size / 2, written);
  }

  Status Sync() override {
    Fault fault{};
    if (fs_.Due(FileOp::kSync, &fault)) return Status::IoError("sync " + path_ + " (planned)");
    return base_->Sync();
  }

  Status Close() override {
    Fault fault{};
    if (fs_.Due(FileOp::kClose, &fault)) {
      base_->Close().IgnoreError();
      return Status::IoError("close " + path_ + " (planned)");
    }
    return base_->Close();
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<WritableFile> base_;
  std::string path_;
};

}  // namespace

void FaultyFileSystem::FailAt(FileOp op, int nth, Fault fault) {
  plans_[Index(op)] = Plan{calls_[Index(op)] + nth, fault};
}

void FaultyFileSystem::ClearFaults() {
  plans_ = {};
  disk_full_ = false;
}

bool FaultyFileSystem::Due(FileOp op, Fault* fault) {
  int call = ++calls_[Index(op)];
  Plan& plan = plans_[Index(op)];
  if (plan.nth == 0 || call != plan.nth) return false;
  *fault = plan.fault;
  plan = Plan{};
  return true;
}

Status FaultyFileSystem::Failure(Fault fault, const std::string& what) {
  if (fault == Fault::kNoSpace) return Status::NoSpace(what + " (planned)");
  return Status::IoError(what + " (planned)");
}

Status FaultyFileSystem::OpenForReading(const std::string& path,
                                        std::unique_ptr<ReadableFile>* file) {
  Fault fault{};
  if (Due(FileOp::kOpen, &fault)) return Failure(fault, "open " + path);
  return base().OpenForReading(path, file);
}

Status FaultyFileSystem::CreateNew(const std::string& path, const FileInfo* like,
                                   std::unique_ptr<WritableFile>* file) {
  Fault fault{};
  if (Due(FileOp::kCreate, &fault)) return Failure(fault, "create " + path);
  std::unique_ptr<WritableFile> inner;
  Status status = base().CreateNew(path, like, &inner);
  if (!status.ok()) return status;
  *file = std::make_unique<FaultyWritableFile>(*this, std::move(inner), path);
  return Status::Ok();
}

Status FaultyFileSystem::LockExclusive(const std::string& path, std::unique_ptr<FileLock>* lock,
                                       long* holder) {
  Fault fault{};
  if (Due(FileOp::kLock, &fault)) return Failure(fault, "lock " + path);
  return base().LockExclusive(path, lock, holder);
}

Status FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  Fault fault{};
  if (Due(FileOp::kRename, &fault)) return Failure(fault, "rename " + from);
  return base().Rename(from, to);
}

Status FaultyFileSystem::Remove(const std::string& path) {
  Fault fault{};
  if (Due(FileOp::kRemove, &fault)) return Failure(fault, "remove " + path);
  return base().Remove(path);
}

Status FaultyFileSystem::LinkOrCopy(const std::string& from, const std::string& to) {
  Fault fault{};
  if (Due(FileOp::kLink, &fault)) return Failure(fault, "link " + from);
  return base().LinkOrCopy(from, to);
}

Status FaultyFileSystem::SyncDirectory(const std::string& dir) {
  Fault fault{};
  if (Due(FileOp::kSyncDirectory, &fault)) return Failure(fault, "sync directory " + dir);
  return base().SyncDirectory(dir);
}

Status FaultyFileSystem::MakeDirectory(const std::string& dir) {
  Fault fault{};
  if (Due(FileOp::kMakeDirectory, &fault)) return Failure(fault, "make directory " + dir);
  return base().MakeDirectory(dir);
}

}  // namespace thb

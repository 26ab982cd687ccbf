#include "platform/faulty_file_system.h"

#include <memory>
#include <string>

namespace thb {

namespace {

class FaultyWritableFile final : public WritableFile {
 public:
  FaultyWritableFile(FaultyFileSystem& fs, std::unique_ptr<WritableFile> base, std::string path)
      : fs_(fs), base_(std::move(base)), path_(std::move(path)) {}

  Status Write(const uint8_t* data, size_t size, size_t* written) override {
    *written = 0;
    Fault fault{};
    // Asked before the disk-full test, so a write refused for a full disk still counts and can use
    // up a planned fault.
    bool due = fs_.Due(FileOp::kWrite, &fault);
    if (fs_.disk_full()) return Status::NoSpace("write " + path_ + " (disk full)");
    if (!due) return base_->Write(data, size, written);
    if (fault == Fault::kIoError) return Status::IoError("write " + path_ + " (planned)");
    if (fault == Fault::kNoSpace) return Status::NoSpace("write " + path_ + " (planned)");
    // The flag is set after the test above, so this write still delivers its half. Halves round
    // down: 5 bytes become 2, and 1 byte becomes 0, which WriteAll reports as no space.
    if (fault == Fault::kShortWrite) fs_.set_disk_full();
    // Half of it reaches the disk; the caller is told how much.
    return base_->Write(data, size / 2, written);
  }

  Status Sync() override {
    Fault fault{};
    // Whatever kind of fault was planned, a sync or close reports an I/O error.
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

// A file whose reads fail where they would yield the byte at `unreadable`.
class FaultyReadableFile final : public ReadableFile {
 public:
  FaultyReadableFile(std::unique_ptr<ReadableFile> base, std::string path,
                     std::optional<uint64_t> unreadable)
      : base_(std::move(base)), path_(std::move(path)), unreadable_(unreadable) {}

  Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    *read = 0;
    if (Covers(offset_, size)) return Unreadable();
    Status status = base_->Read(buffer, size, read);
    offset_ += *read;
    return status;
  }
  Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
    *read = 0;
    if (Covers(offset, size)) return Unreadable();
    return base_->ReadAt(offset, buffer, size, read);
  }
  std::optional<uint64_t> MostLeft() const override { return base_->MostLeft(); }

 private:
  bool Covers(uint64_t offset, size_t size) const {
    return unreadable_.has_value() && *unreadable_ >= offset && *unreadable_ - offset < size;
  }
  Status Unreadable() const {
    return Status::IoError("read " + path_ + " at byte " + std::to_string(*unreadable_) +
                           " (planned)");
  }

  std::unique_ptr<ReadableFile> base_;
  std::string path_;
  std::optional<uint64_t> unreadable_;
  uint64_t offset_ = 0;  // of the next sequential read
};

}  // namespace

void FaultyFileSystem::FailAt(FileOp op, int nth, Fault fault) {
  // Stored as an absolute call number: after 5 writes, FailAt(kWrite, 2) plans write 7. An earlier
  // plan for the same op is replaced.
  plans_[Index(op)] = Plan{calls_[Index(op)] + nth, fault};
}

void FaultyFileSystem::ClearFaults() {
  plans_ = {};
  disk_full_ = false;
  unreadable_.reset();
}

bool FaultyFileSystem::Due(FileOp op, Fault* fault) {
  // Counted before the plan is looked at, so Calls includes the calls that fail.
  int call = ++calls_[Index(op)];
  Plan& plan = plans_[Index(op)];
  if (plan.nth == 0 || call != plan.nth) return false;
  *fault = plan.fault;
  // Used up: the op has no plan until the next FailAt.
  plan = Plan{};
  return true;
}

// The short-write kinds mean nothing outside Write and come out as I/O errors here.
Status FaultyFileSystem::Failure(Fault fault, const std::string& what) {
  if (fault == Fault::kNoSpace) return Status::NoSpace(what + " (planned)");
  return Status::IoError(what + " (planned)");
}

Status FaultyFileSystem::OpenForReading(const std::string& path,
                                        std::unique_ptr<ReadableFile>* file) {
  Fault fault{};
  if (Due(FileOp::kOpen, &fault)) return Failure(fault, "open " + path);
  std::unique_ptr<ReadableFile> inner;
  Status status = base().OpenForReading(path, &inner);
  if (!status.ok()) return status;
  *file = std::make_unique<FaultyReadableFile>(std::move(inner), path, unreadable_);
  return Status::Ok();
}

Status FaultyFileSystem::CreateNew(const std::string& path, const FileInfo* like,
                                   std::unique_ptr<WritableFile>* file) {
  Fault fault{};
  if (Due(FileOp::kCreate, &fault)) return Failure(fault, "create " + path);
  std::unique_ptr<WritableFile> inner;
  Status status = base().CreateNew(path, like, &inner);
  // Where the base fails, its own status is returned and *file is left as it was.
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
  // The base is not reached, so both names stay as they were.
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
  // Counted apart from kSync, which covers only the syncs of files.
  if (Due(FileOp::kSyncDirectory, &fault)) return Failure(fault, "sync directory " + dir);
  return base().SyncDirectory(dir);
}

Status FaultyFileSystem::MakeDirectory(const std::string& dir) {
  Fault fault{};
  if (Due(FileOp::kMakeDirectory, &fault)) return Failure(fault, "make directory " + dir);
  return base().MakeDirectory(dir);
}

}  // namespace thb

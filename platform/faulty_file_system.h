// FaultyFileSystem: a FileSystem for tests that passes every call to another one, and makes the
// Nth call of one kind fail in a chosen way (no space, an I/O error, a short write) so that the
// callers' handling of each failure can be shown. It counts calls; it never sleeps or guesses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/forwarding_file_system.h"

namespace thb {

enum class FileOp : uint8_t {
  kOpen,
  kCreate,
  kWrite,
  kSync,
  kClose,
  kRename,
  kRemove,
  kLink,
  kSyncDirectory,
  kMakeDirectory,
  kLock,
};
inline constexpr size_t kFileOpCount = 11;

enum class Fault : uint8_t {
  kIoError,        // the call fails with an I/O error and does nothing
  kNoSpace,        // the call fails with "no space" and does nothing
  kShortWrite,     // (writes) half the bytes are written and reported; later writes find no space
  kShortWriteOnce  // (writes) half the bytes are written and reported; later writes succeed
};

class FaultyFileSystem final : public ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& base) : ForwardingFileSystem(base) {}

  // The `nth` call (1-based) of `op` from now on fails with `fault`; one planned fault per op.
  void FailAt(FileOp op, int nth, Fault fault = Fault::kIoError);
  // Every read of a file opened from now on that would yield the byte at `offset` fails with an
  // I/O error and yields nothing (a place on the disk that cannot be read), whichever thread
  // asks and in whatever order: a sequential read as much as one at an offset.
  void FailReadingAt(uint64_t offset) { unreadable_ = offset; }
  void ClearFaults();
  // How many calls of `op` were made so far.
  int Calls(FileOp op) const { return calls_[Index(op)]; }

  Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) override;
  Status CreateNew(const std::string& path, const FileInfo* like,
                   std::unique_ptr<WritableFile>* file) override;
  Status LockExclusive(const std::string& path, std::unique_ptr<FileLock>* lock,
                       long* holder) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status Remove(const std::string& path) override;
  Status LinkOrCopy(const std::string& from, const std::string& to) override;
  Status SyncDirectory(const std::string& dir) override;
  Status MakeDirectory(const std::string& dir) override;

  // Used by the files this object hands out: counts a call and tells the fault due now, if any.
  bool Due(FileOp op, Fault* fault);
  // Set once a kShortWrite has happened: every later write finds the disk full.
  bool disk_full() const { return disk_full_; }
  void set_disk_full() { disk_full_ = true; }

 private:
  static size_t Index(FileOp op) { return static_cast<size_t>(op); }
  static Status Failure(Fault fault, const std::string& what);

  struct Plan {
    int nth = 0;  // 0: no fault planned
    Fault fault = Fault::kIoError;
  };

  std::array<int, kFileOpCount> calls_{};
  std::array<Plan, kFileOpCount> plans_{};
  bool disk_full_ = false;
  std::optional<uint64_t> unreadable_;
};

}  // namespace thb

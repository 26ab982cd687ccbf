#include "tools/ending_file_system.h"

#include <cstring>

namespace thb {
namespace {

class EndingWritableFile final : public WritableFile {
 public:
  EndingWritableFile(const EndingFileSystem& fs, std::unique_ptr<WritableFile> base)
      : fs_(fs), base_(std::move(base)) {}
  Status Write(const uint8_t* data, size_t size, size_t* written) override {
    *written = 0;
    if (Status ended = fs_.Ended(); !ended.ok()) return ended;
    return base_->Write(data, size, written);
  }
  Status Sync() override {
    if (Status ended = fs_.Ended(); !ended.ok()) return ended;
    return base_->Sync();
  }
  Status Close() override { return base_->Close(); }

 private:
  const EndingFileSystem& fs_;
  std::unique_ptr<WritableFile> base_;
};

}  // namespace

Status EndingFileSystem::Ended() const {
  const int signal = ending_;
  if (signal == 0) return Status::Ok();
  return Status::IoError(std::string("ended by signal ") + std::to_string(signal) + " (" +
                         strsignal(signal) + ")");
}

Status EndingFileSystem::CreateNew(const std::string& path, const FileInfo* like,
                                   std::unique_ptr<WritableFile>* file) {
  if (Status ended = Ended(); !ended.ok()) return ended;
  std::unique_ptr<WritableFile> inner;
  Status status = base().CreateNew(path, like, &inner);
  if (!status.ok()) return status;
  *file = std::make_unique<EndingWritableFile>(*this, std::move(inner));
  return Status::Ok();
}

Status EndingFileSystem::LinkOrCopy(const std::string& from, const std::string& to) {
  if (Status ended = Ended(); !ended.ok()) return ended;
  return base().LinkOrCopy(from, to);
}

// The last step of a save: after the signal the table file is not replaced.
Status EndingFileSystem::Rename(const std::string& from, const std::string& to) {
  if (Status ended = Ended(); !ended.ok()) return ended;
  return base().Rename(from, to);
}

}  // namespace thb

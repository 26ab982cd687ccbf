// A save against a simulated power loss at every step, as the most trusted stores test
// themselves: a file system that keeps, beside the real files, what a power loss would leave —
// the bytes of a file only as far as it was synced, a rename only once its directory was synced —
// and at the chosen step stops the save and puts the disk back to that state. After each, the
// table file must be whole and hold either the old table or the new one, never a mixture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/support/file_reading.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

namespace fs = std::filesystem;

struct PowerLost {};

class PowerLossFileSystem final : public ForwardingFileSystem {
 public:
  PowerLossFileSystem(FileSystem& base, int fail_at)
      : ForwardingFileSystem(base), fail_at_(fail_at) {}

  // Every step a save takes counts; at `fail_at` the power goes.
  void Step() {
    if (++steps_ == fail_at_) throw PowerLost{};
  }
  int steps() const { return steps_; }

  Status CreateNew(const std::string& path, const FileInfo* like,
                   std::unique_ptr<WritableFile>* file) override {
    Step();
    std::unique_ptr<WritableFile> inner;
    Status status = base().CreateNew(path, like, &inner);
    if (!status.ok()) return status;
    synced_[path] = 0;
    *file = std::make_unique<File>(*this, path, std::move(inner));
    return status;
  }
  Status Rename(const std::string& from, const std::string& to) override {
    Step();
    // What `to` held stays, until the directory is synced: the power loss brings it back.
    const std::string kept = to + ".before-power-loss";
    const bool had = base().Exists(to);
    if (had) {
      EXPECT_TRUE(base().LinkOrCopy(to, kept).ok());
    }
    Status status = base().Rename(from, to);
    if (status.ok()) {
      pending_.push_back({from, to, had ? kept : ""});
      if (synced_.count(from)) {
        synced_[to] = synced_[from];
        synced_.erase(from);
      }
    }
    return status;
  }
  Status Remove(const std::string& path) override {
    Step();
    return base().Remove(path);
  }
  Status LinkOrCopy(const std::string& from, const std::string& to) override {
    Step();
    return base().LinkOrCopy(from, to);
  }
  Status SyncDirectory(const std::string& dir) override {
    Step();
    Status status = base().SyncDirectory(dir);
    if (status.ok()) {
      for (const Pending& p : pending_) {
        if (!p.kept.empty()) {
          EXPECT_TRUE(base().Remove(p.kept).ok());
        }
      }
      pending_.clear();
    }
    return status;
  }

  // The disk as the power loss leaves it.
  void LosePower() {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
      EXPECT_TRUE(base().Rename(it->to, it->from).ok());
      if (!it->kept.empty()) {
        EXPECT_TRUE(base().Rename(it->kept, it->to).ok());
      }
      if (synced_.count(it->to)) {
        synced_[it->from] = synced_[it->to];
        synced_.erase(it->to);
      }
    }
    pending_.clear();
    for (const auto& [path, length] : synced_) {
      if (fs::exists(path)) fs::resize_file(path, length);
    }
  }

 private:
  class File final : public WritableFile {
   public:
    File(PowerLossFileSystem& fs, std::string path, std::unique_ptr<WritableFile> inner)
        : fs_(fs), path_(std::move(path)), inner_(std::move(inner)) {}
    Status Write(const uint8_t* data, size_t size, size_t* written) override {
      fs_.Step();
      Status status = inner_->Write(data, size, written);
      length_ += *written;
      return status;
    }
    Status Sync() override {
      fs_.Step();
      Status status = inner_->Sync();
      if (status.ok()) fs_.MarkSynced(path_, length_);
      return status;
    }
    Status Close() override {
      fs_.Step();
      return inner_->Close();
    }

   private:
    PowerLossFileSystem& fs_;
    std::string path_;
    std::unique_ptr<WritableFile> inner_;
    size_t length_ = 0;
  };
  void MarkSynced(const std::string& path, size_t length) {
    for (auto& [name, synced] : synced_) {
      if (name == path) synced = length;
    }
  }
  struct Pending {
    std::string from, to, kept;
  };

  int fail_at_;
  int steps_ = 0;
  std::map<std::string, size_t> synced_;
  std::vector<Pending> pending_;
};

TEST(PowerLossTest, ATableSavedWhenThePowerGoesAtAnyStepIsTheOldOrTheNewOneWhole) {
  for (const bool installer : {false, true}) {
    SCOPED_TRACE(installer ? "thbinst's save" : "thb's save");
    const std::vector<uint8_t> old_bytes = EncodeTable(testing::StateWithRecords(30));
    const TableState new_state = testing::StateWithRecords(2000);  // a table of several writes
    const std::vector<uint8_t> new_bytes =
        installer ? EncodeTable(testing::StateWithRecords(0)) : EncodeTable(new_state);
    int steps = 0;
    for (int fail_at = 1;; ++fail_at) {
      SCOPED_TRACE(fail_at);
      testing::TempDir dir;
      PosixFileSystem posix;
      testing::WriteBytes(dir.File(kTableFileName), old_bytes);
      PowerLossFileSystem power(posix, fail_at);
      bool finished = false;
      try {
        const Status saved = installer ? SaveDefinitions(power, dir.path(), DefaultTable(), nullptr)
                                       : SaveTable(power, dir.path(), new_state);
        ASSERT_TRUE(saved.ok()) << saved.ToString();
        finished = true;
      } catch (const PowerLost&) {
        power.LosePower();
      }
      const std::vector<uint8_t> after = testing::ReadBytes(dir.File(kTableFileName));
      EXPECT_TRUE(after == old_bytes || after == new_bytes) << after.size();
      TableState loaded;
      LoadReport report;
      EXPECT_TRUE(LoadTable(posix, dir.path(), loaded, &report).ok());
      EXPECT_FALSE(report.damaged());
      if (finished) {
        EXPECT_EQ(after, new_bytes);
        steps = power.steps();
        break;
      }
    }
    EXPECT_GT(steps, 5);  // the power went at every one of them
  }
}

}  // namespace
}  // namespace thb

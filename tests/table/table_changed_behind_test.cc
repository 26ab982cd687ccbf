// The table file changed behind the program's back, by another program or a copy made over it:
// cut short, grown, or overwritten in place, while the load reads it or between the load and the
// save. Nothing may crash, and what a save writes is what the load took, never bytes the file
// came to hold afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"
#include "tests/support/file_reading.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

using Change = std::function<void(const std::string& path, const std::vector<uint8_t>& bytes)>;

void CutTo(const std::string& path, size_t size) {
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

// Writes `bytes` over the file from `at` on, in place (the same file, not a new one).
void WriteInPlace(const std::string& path, size_t at, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> now = ReadBytes(path);
  if (now.size() < at + bytes.size()) now.resize(at + bytes.size());
  std::copy(bytes.begin(), bytes.end(), now.begin() + static_cast<std::ptrdiff_t>(at));
  // Written through the same inode, as cp over an existing file writes.
  WriteBytes(path, now);
}

struct Case {
  const char* name;
  Change change;
  // Whether it writes bytes of its own over the part of the file a load may not have read yet.
  bool rewrites = false;
};

// The changes another program can make; `bytes` is the file as it was.
const std::vector<Case>& Changes() {
  static const std::vector<Case> changes = {
      {"cut to nothing", [](const std::string& p, const std::vector<uint8_t>&) { CutTo(p, 0); }},
      {"cut to a third",
       [](const std::string& p, const std::vector<uint8_t>& b) { CutTo(p, b.size() / 3); }},
      {"cut inside the end block",
       [](const std::string& p, const std::vector<uint8_t>& b) { CutTo(p, b.size() - 10); }},
      {"grown by a megabyte",
       [](const std::string& p, const std::vector<uint8_t>& b) {
         WriteInPlace(p, b.size(), std::vector<uint8_t>(1 << 20, 0x41));
       }},
      {"records overwritten in place",
       [](const std::string& p, const std::vector<uint8_t>& b) {
         WriteInPlace(p, b.size() / 2, std::vector<uint8_t>(b.size() / 4, 0x5A));
       },
       true},
      {"replaced by another table, longer",
       [](const std::string& p, const std::vector<uint8_t>&) {
         WriteBytes(p, EncodeTable(testing::StateWithRecords(12000)));
       },
       true},
  };
  return changes;
}

// When the change is made: once the first read from the file's start has been answered (the
// load is then half way through the headers), or once the first read at an offset has (the record
// part read in stretches side by side is then under way, the other stretches being read as the
// change is made).
enum class ChangeAt : uint8_t { kFirstRead, kFirstReadAt };

// Runs `change` over the file at the moment `at` says.
class ChangedWhileRead final : public ForwardingFileSystem {
 public:
  ChangedWhileRead(FileSystem& base, std::function<void()> change, ChangeAt at)
      : ForwardingFileSystem(base), change_(std::move(change)), at_(at) {}
  Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    std::unique_ptr<ReadableFile> opened;
    Status status = base().OpenForReading(path, &opened);
    if (!status.ok()) return status;
    *file = std::make_unique<File>(std::move(opened), change_, at_);
    return status;
  }

 private:
  class File final : public ReadableFile {
   public:
    File(std::unique_ptr<ReadableFile> file, std::function<void()> change, ChangeAt at)
        : file_(std::move(file)), change_(std::move(change)), at_(at) {}
    Status Read(uint8_t* buffer, size_t size, size_t* read) override {
      Status status = file_->Read(buffer, size, read);
      if (at_ == ChangeAt::kFirstRead) Change();
      return status;
    }
    Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
      Status status = file_->ReadAt(offset, buffer, size, read);
      if (at_ == ChangeAt::kFirstReadAt) Change();
      return status;
    }
    std::optional<uint64_t> MostLeft() const override { return file_->MostLeft(); }

   private:
    // Reads at offsets come from several threads at once: one makes the change.
    void Change() {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (change_) std::exchange(change_, nullptr)();
    }

    std::unique_ptr<ReadableFile> file_;
    std::mutex mutex_;
    std::function<void()> change_;
    ChangeAt at_;
  };
  std::function<void()> change_;
  ChangeAt at_;
};

class TableChangedBehindTest : public ::testing::Test {
 protected:
  std::string Fil() const { return dir_.File(kTableFileName); }

  // 10,000 records in three subjects: 2.6 MB, many of the reader's blocks.
  static std::vector<uint8_t> Original() {
    TableState state = testing::StateWithRecords(0);
    for (int s = 0; s < 3; ++s) {
      state.context.subject = s;
      for (size_t i = 0; i < 3400; ++i) {
        AppendRecord(state, testing::MakeRecord(0, "subject " + std::to_string(s) + " record " +
                                                       std::to_string(9999 - i)));
      }
    }
    return EncodeTable(state);
  }

  testing::TempDir dir_;
  PosixFileSystem posix_;
};

TEST_F(TableChangedBehindTest, AChangeBetweenLoadAndSaveNeverReachesTheSave) {
  const std::vector<uint8_t> original = Original();
  for (const Case& c : Changes()) {
    SCOPED_TRACE(c.name);
    WriteBytes(Fil(), original);
    TableState state;
    ASSERT_TRUE(LoadTable(posix_, dir_.path(), state).ok());
    c.change(Fil(), original);
    // Every record read, as browsing and the totals read them, and one subject sorted.
    size_t characters = 0;
    for (int s = 0; s < kSubjectCount; ++s) {
      if (const RecordList* list = state.list(s)) {
        for (const Record& r : *list) characters += r.text.length();
      }
    }
    EXPECT_GT(characters, 0u);
    ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
    EXPECT_TRUE(ReadBytes(Fil()) == original) << "the save holds what the file came to hold";
    // Sorting and changing a record afterwards still works on what was loaded.
    SortList(state, 1);
    (*state.list(1))[0].text.Assign("changed");
    EXPECT_EQ(std::as_const(*state.list(1))[0].text.view(), "changed");
    EXPECT_EQ(std::as_const(*state.list(1))[1].text.view(), "subject 1 record 6601");
  }
}

TEST_F(TableChangedBehindTest, AChangeDuringTheLoadGivesAtMostWhatTheFileHeldAtOpen) {
  const std::vector<uint8_t> original = Original();
  TableState whole;
  {
    WriteBytes(Fil(), original);
    ASSERT_TRUE(LoadTable(posix_, dir_.path(), whole).ok());
  }
  // The load as thb makes it, and the record part read in uneven stretches side by side.
  const struct {
    const char* name;
    size_t parts;  // 0: as LoadTable reads it
    ChangeAt at;
  } loads[] = {
      {"as thb loads", 0, ChangeAt::kFirstRead},
      {"three stretches, changed before they are read", 3, ChangeAt::kFirstRead},
      {"seven stretches, changed before they are read", 7, ChangeAt::kFirstRead},
      {"two stretches, changed while they are read", 2, ChangeAt::kFirstReadAt},
      {"seven stretches, changed while they are read", 7, ChangeAt::kFirstReadAt},
  };
  for (const auto& load : loads) {
    for (const Case& c : Changes()) {
      SCOPED_TRACE(std::string(load.name) + ": " + c.name);
      WriteBytes(Fil(), original);
      ChangedWhileRead changing(
          posix_, [&] { c.change(Fil(), original); }, load.at);
      TableState state;
      LoadReport report;
      Status status;
      if (load.parts == 0) {
        status = LoadTable(changing, dir_.path(), state, &report);
      } else {
        std::unique_ptr<ReadableFile> file;
        ASSERT_TRUE(changing.OpenForReading(Fil(), &file).ok());
        status = LoadTableFrom(*file, state, &report, load.parts);
      }
      ASSERT_TRUE(status.ok()) << status.ToString();
      EXPECT_LE(report.file_size, original.size());
      EXPECT_LE(report.records_loaded * Record::kSize, original.size());
      // The records the file still holds now, each slot whole: a load must have them all (a
      // stretch read before the change may give more, never fewer).
      size_t still_held = 0;
      {
        TableState fresh;
        LoadReport fresh_report;
        if (LoadTable(posix_, dir_.path(), fresh, &fresh_report).ok()) {
          still_held = fresh_report.records_loaded;
        }
      }
      // Each list holds the records of the file as it was, from the first on: where the file was
      // cut, only fewer of them; nothing that the change wrote is taken as a record of it, and no
      // stretch is left out between records taken.
      size_t loaded = 0;
      for (int s = 0; s < kSubjectCount; ++s) {
        const RecordList* list = state.list(s);
        const RecordList* expected = whole.list(s);
        ASSERT_EQ(list == nullptr, expected == nullptr) << s;
        if (list == nullptr) continue;
        loaded += list->size();
        // Bytes read after a change that wrote over the part not yet read are the change's.
        if (c.rewrites) continue;
        ASSERT_LE(list->size(), expected->size()) << s;
        for (size_t i = 0; i < list->size(); ++i) {
          ASSERT_EQ((*list)[i], (*expected)[i]) << "subject " << s << ", record " << i;
        }
      }
      EXPECT_EQ(loaded, report.records_loaded);
      if (!c.rewrites) {
        EXPECT_GE(loaded, still_held);
      }
      if (std::string(c.name) == "grown by a megabyte") {
        EXPECT_TRUE(EncodeTable(state) == original);
      }
      // What it saves is what it loaded.
      const std::vector<uint8_t> saved = EncodeTable(state);
      ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
      EXPECT_TRUE(ReadBytes(Fil()) == saved);
    }
  }
}

}  // namespace
}  // namespace thb

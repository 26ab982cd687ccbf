// Memory that runs out in the middle of a load or a save: every allocation of each, failed in
// turn. A load must answer with a Status that says so and leave the file as it was; a save must
// answer so, remove THBTable.NEW and leave the table file byte for byte as it was. This is a
// test program of its own because it replaces the global operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/parallel_work.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_file_parts.h"
#include "tests/table/table_test_util.h"

namespace {

// The allocation to fail, counted from when a test arms it (0: none). The one global of this
// program, because operator new is global: it is set and cleared only around the call tested.
long allocations_left_to_failure = 0;

bool FailThisAllocation() {
  if (allocations_left_to_failure == 0) return false;
  return --allocations_left_to_failure == 0;
}

}  // namespace

// Never inlined: the optimiser, seeing malloc and free where it expects new and delete, would
// take them for a mismatched pair at every call it inlined them into.
__attribute__((noinline)) void* operator new(std::size_t size) {
  if (FailThisAllocation()) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* block) noexcept {
  std::free(block);
}
__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace thb {
namespace {

// Fails the `n`th allocation from now on; Disarm says whether it was reached.
void ArmAt(long n) {
  allocations_left_to_failure = n;
}
bool Disarm() {
  const bool reached = allocations_left_to_failure == 0;
  allocations_left_to_failure = 0;
  return reached;
}

void ALoadThatRunsOutOfMemorySaysSo(size_t records) {
  SCOPED_TRACE(std::to_string(records) + " records");
  testing::TempDir dir;
  PosixFileSystem posix;
  const std::vector<uint8_t> bytes = EncodeTable(testing::StateWithRecords(records, 3));
  testing::WriteBytes(dir.File(kTableFileName), bytes);
  long failed = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    TableState state;
    LoadReport report;
    ArmAt(n);
    const Status loaded = LoadTable(posix, dir.path(), state, &report);
    if (!Disarm()) {
      ASSERT_TRUE(loaded.ok()) << loaded.ToString();
      break;
    }
    EXPECT_EQ(testing::ReadBytes(dir.File(kTableFileName)), bytes);
    if (loaded.ok()) {
      // Only a thread for a stretch went without: another read the stretch, and the table is
      // whole all the same.
      EXPECT_TRUE(EncodeTable(state) == bytes);
      continue;
    }
    ++failed;
    EXPECT_EQ(loaded.message(), kNoMemoryToLoad);
  }
  EXPECT_GT(failed, 3);  // the load's allocations were each failed once
}

TEST(AllocationFailureTest, ALoadThatRunsOutOfMemorySaysSoAndLeavesTheFile) {
  // A small table, read by one reader, and one of 15 MB, read in stretches on three processors side
  // by side.
  for (const size_t records : {size_t{300}, size_t{60000}}) {
    ALoadThatRunsOutOfMemorySaysSo(records);
  }
}

// Every allocation of a save failed in turn, the table file holding an older table: the save
// answers that memory ran out, removes THBTable.NEW and leaves the old table as it was (or, past
// the rename, the new one in place). `overcome`: an allocation may fail without failing the save
// (a helper's thread not had), which must then leave the new table whole.
void ASaveThatRunsOutOfMemorySaysSo(
    const std::function<Status(PosixFileSystem&, const std::string&, const TableState&)>& save,
    bool overcome) {
  const std::vector<uint8_t> old_bytes = EncodeTable(testing::StateWithRecords(30));
  const TableState new_state = testing::StateWithRecords(2000);
  const std::vector<uint8_t> new_bytes = EncodeTable(new_state);
  long failed = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    testing::TempDir dir;
    PosixFileSystem posix;
    testing::WriteBytes(dir.File(kTableFileName), old_bytes);
    ArmAt(n);
    const Status saved = save(posix, dir.path(), new_state);
    const bool reached = Disarm();
    EXPECT_FALSE(testing::FileExists(dir.File(kNewTableFileName)));
    if (!reached || (overcome && saved.ok())) {
      ASSERT_TRUE(saved.ok()) << saved.ToString();
      EXPECT_EQ(testing::ReadBytes(dir.File(kTableFileName)), new_bytes);
      if (!reached) break;
      continue;
    }
    ++failed;
    EXPECT_FALSE(saved.ok());
    if (saved.IsNotDurable()) {
      // Past the rename: the new table is in place, and the message must not say otherwise.
      EXPECT_EQ(testing::ReadBytes(dir.File(kTableFileName)), new_bytes);
    } else {
      EXPECT_EQ(saved.message(), kNoMemoryToSave);
      EXPECT_EQ(testing::ReadBytes(dir.File(kTableFileName)), old_bytes);
    }
  }
  EXPECT_GT(failed, 3);
}

TEST(AllocationFailureTest, ASaveThatRunsOutOfMemorySaysSoAndLeavesTheTableAsItWas) {
  ASaveThatRunsOutOfMemorySaysSo([](PosixFileSystem& fs, const std::string& dir,
                                    const TableState& state) { return SaveTable(fs, dir, state); },
                                 /*overcome=*/false);
}

// The same save made in parts, its blocks made by helpers ahead of the one writer: where a
// helper's thread cannot be had the others make its blocks and the table is saved whole; any
// other allocation that fails fails the save as above, and nothing waits for ever.
TEST(AllocationFailureTest, ASaveInPartsThatRunsOutOfMemorySaysSoOrSavesTheTableWhole) {
  const table_file_parts::WriteSplit split{.parts = 4, .block = 8192, .ring = 3};
  ASaveThatRunsOutOfMemorySaysSo(
      [&split](PosixFileSystem& fs, const std::string& dir, const TableState& state) {
        return table_file_parts::SaveTableSplit(fs, dir, state, {}, split);
      },
      /*overcome=*/true);
}

// A big file's writes hand it to the disk step by step from a thread of their own; where memory
// runs out as that thread is made, the writer hands the steps over itself: no write fails for
// it, and the file is written whole.
TEST(AllocationFailureTest, AFileWrittenWhileMemoryRunsOutIsWrittenWhole) {
  std::vector<uint8_t> piece(size_t{1} << 20);
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(i * 7);
  constexpr int kPieces = 20;  // past the 8 MiB step at which the disk is first handed some
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    testing::TempDir dir;
    PosixFileSystem posix;
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(posix.Create(dir.File("big.bin"), &file).ok());
    ArmAt(n);
    Status status;
    for (int i = 0; i < kPieces && status.ok(); ++i) {
      status = WriteAll(*file, piece.data(), piece.size());
    }
    if (status.ok()) status = file->Sync();
    if (status.ok()) status = file->Close();
    const bool reached = Disarm();
    ASSERT_TRUE(status.ok()) << status.ToString();
    const std::vector<uint8_t> written = testing::ReadBytes(dir.File("big.bin"));
    ASSERT_EQ(written.size(), piece.size() * kPieces);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), written.end() - piece.size()));
    if (!reached) break;
  }
}

// Work split over processors while memory runs out, where a thread is made for a part as much
// as anywhere else: either every part is done, once, or none is and the lack of memory is thrown,
// never a part left running behind the call or the program ended.
TEST(AllocationFailureTest, WorkInPartsIsDoneWholeOrNotAtAllWhereMemoryRunsOut) {
  for (long n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    std::array<std::atomic<int>, 4> runs{};
    bool threw = false;
    ArmAt(n);
    try {
      RunInParts(runs.size(), [&runs](size_t part) { ++runs[part]; });
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const bool reached = Disarm();
    for (size_t part = 0; part < runs.size(); ++part) {
      EXPECT_EQ(runs[part].load(), threw ? 0 : 1) << "part " << part;
    }
    if (!reached) {
      EXPECT_FALSE(threw);
      break;
    }
  }
}

}  // namespace
}  // namespace thb

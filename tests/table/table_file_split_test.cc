// A big table's save made on several threads at once: the file is the same byte for byte
// however it is split (the headers, slots and end block cut anywhere, fillers behind the last
// record), and a write that fails in any block stops the save with the old file kept.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"
#include "table/table_file_parts.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

using table_file_parts::Sink;
using table_file_parts::WriteSplit;
using table_file_parts::WriteTableInParts;
using testing::FileExists;
using testing::MakeRecord;
using testing::ReadBytes;

// Records in the subjects named, `count` in each, every byte of their texts telling them apart
// and bytes left behind the used length (a filler slot keeps those of the slot before it).
TableState StateWith(const std::vector<std::pair<int, size_t>>& counts) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  for (auto [subject, count] : counts) {
    state.context.subject = subject;
    for (size_t i = 0; i < count; ++i) {
      std::string text;
      for (size_t c = 0; c < kRecordTextCapacity; ++c) {
        text += static_cast<char>('!' + (i * 7 + c * 13 + static_cast<size_t>(subject)) % 90);
      }
      Record record = MakeRecord(0, text);
      record.text.Assign("subject " + std::to_string(subject) + " record " + std::to_string(i));
      AppendRecord(state, record);
    }
  }
  return state;
}

// The bytes WriteTableInParts hands to the file, in the order it hands them.
std::vector<uint8_t> SplitBytes(const TableState& state, const WriteSplit& split) {
  std::vector<uint8_t> bytes;
  const Status status = WriteTableInParts(
      state,
      [&bytes](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return Status::Ok();
      },
      split);
  EXPECT_TRUE(status.ok()) << status.ToString();
  return bytes;
}

struct Table {
  const char* name;
  std::vector<std::pair<int, size_t>> counts;
};

const std::vector<Table> kTables = {
    {"no record", {}},
    {"one record, eleven fillers", {{0, 1}}},
    {"whole chunks only", {{2, 36}}},
    // Subjects 0, 2, 3, 5.. left empty; a chunk holding the end of one subject and the start of
    // the next; the last chunk with five records and seven fillers.
    {"several subjects, empty ones between", {{1, 500}, {4, 3}, {7, 750}}},
};

TEST(TableFileSplitTest, EverySplitWritesTheOneThreadWritersBytes) {
  // Blocks that cut the headers, the slots and the end block at odd places, a chunk's size,
  // and the blocks a save uses; a ring of one block up to more than there are.
  const std::vector<size_t> blocks = {1000, kChunkSize, table_file_parts::kSplitWriteBlockSize};
  for (const Table& table : kTables) {
    const TableState state = StateWith(table.counts);
    const std::vector<uint8_t> expected = EncodeTable(state);
    for (size_t parts : {1, 2, 3, 7}) {
      for (size_t block : blocks) {
        for (size_t ring : {1, 2, 8, 1000}) {
          EXPECT_EQ(SplitBytes(state, {.parts = parts, .block = block, .ring = ring}), expected)
              << table.name << ", " << parts << " parts, block " << block << ", ring " << ring;
        }
      }
    }
  }
}

TEST(TableFileSplitTest, RecordsViewedWhereTheyWereLoadedAndSortedComeOutInListOrder) {
  testing::TempDir dir;
  PosixFileSystem posix;
  ASSERT_TRUE(SaveTable(posix, dir.path(), StateWith({{0, 400}, {3, 333}})).ok());
  TableState state;
  ASSERT_TRUE(LoadTable(posix, dir.path(), state).ok());
  state.list(0)->Sort();
  state.list(3)->Sort();
  (*state.list(3))[5].text.Assign("changed, so held apart from the others");
  const std::vector<uint8_t> expected = EncodeTable(state);
  for (size_t parts : {1, 3, 7}) {
    EXPECT_EQ(SplitBytes(state, {.parts = parts, .block = 5000, .ring = 3}), expected)
        << parts << " parts";
  }
}

TEST(TableFileSplitTest, AWriteThatFailsInAnyBlockStopsTheWriting) {
  const TableState state = StateWith({{0, 700}});
  const size_t writes = (EncodeTable(state).size() + 4095) / 4096;
  for (size_t parts : {1, 3, 7}) {
    for (size_t failing : {size_t{1}, writes / 2, writes}) {
      size_t calls = 0;
      const Status status =
          WriteTableInParts(state,
                            [&](const uint8_t*, size_t) {
                              return ++calls == failing ? Status::IoError("planned") : Status::Ok();
                            },
                            {.parts = parts, .block = 4096, .ring = 4});
      EXPECT_EQ(status.message(), "planned") << parts << " parts, write " << failing;
      EXPECT_EQ(calls, failing) << parts << " parts: written on after a failure";
    }
  }
}

TEST(TableFileSplitTest, MemoryRunningOutInAWriteComesOutOfTheSplitWriting) {
  const TableState state = StateWith({{0, 700}});
  for (size_t parts : {1, 3, 7}) {
    size_t calls = 0;
    const Sink sink = [&](const uint8_t*, size_t) -> Status {
      if (++calls == 5) throw std::bad_alloc();
      return Status::Ok();
    };
    EXPECT_THROW(
        WriteTableInParts(state, sink, {.parts = parts, .block = 4096, .ring = 2}).IgnoreError(),
        std::bad_alloc)
        << parts << " parts";
  }
}

TEST(TableFileSplitTest, ASplitSaveFailingInAMiddleBlockKeepsTheOldTable) {
  PosixFileSystem posix;
  const TableState old_state = StateWith({{0, 5}});
  const TableState state = StateWith({{0, 900}, {2, 400}});
  const WriteSplit split{.parts = 3, .block = 8192, .ring = 4};
  const size_t writes = (EncodeTable(state).size() + split.block - 1) / split.block;
  struct Case {
    Fault fault;
    bool saved;
  };
  for (const Case c : {Case{Fault::kIoError, false}, Case{Fault::kNoSpace, false},
                       Case{Fault::kShortWrite, false}, Case{Fault::kShortWriteOnce, true}}) {
    testing::TempDir dir;
    ASSERT_TRUE(SaveTable(posix, dir.path(), old_state).ok());
    const std::vector<uint8_t> old_bytes = ReadBytes(dir.File(kTableFileName));
    FaultyFileSystem faulty(posix);
    faulty.FailAt(FileOp::kWrite, static_cast<int>(writes / 2), c.fault);
    const Status status = table_file_parts::SaveTableSplit(faulty, dir.path(), state, {}, split);
    const std::string what = "fault " + std::to_string(static_cast<int>(c.fault));
    EXPECT_EQ(status.ok(), c.saved) << what << ": " << status.ToString();
    EXPECT_EQ(ReadBytes(dir.File(kTableFileName)), c.saved ? EncodeTable(state) : old_bytes)
        << what;
    EXPECT_FALSE(FileExists(dir.File(kNewTableFileName))) << what;
  }
}

}  // namespace
}  // namespace thb

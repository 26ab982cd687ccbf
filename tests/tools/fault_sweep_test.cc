// Every file-system call of load, save, import, export and the report made to fail in turn, with
// each kind of failure: one clean run counts the calls, then each call is failed on its own in a
// fresh directory. Whatever fails, the table file is the old one or the new one byte for byte,
// no THBTable.NEW or half-written output is left, and the outcome told is true: success only
// where the work was done, and a message wherever it was not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tools/commands.h"

namespace thb {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr FileOp kOps[] = {FileOp::kOpen,          FileOp::kCreate, FileOp::kWrite,
                           FileOp::kSync,          FileOp::kClose,  FileOp::kRename,
                           FileOp::kRemove,        FileOp::kLink,   FileOp::kSyncDirectory,
                           FileOp::kMakeDirectory, FileOp::kLock};

std::vector<Fault> FaultsOf(FileOp op) {
  if (op == FileOp::kWrite) return {Fault::kIoError, Fault::kNoSpace, Fault::kShortWrite};
  return {Fault::kIoError, Fault::kNoSpace};
}

// Written in blocks of a mebibyte: this many records go out in three writes, so that a write
// fails before, amid and after the records.
constexpr size_t kManyRecords = 10000;

// What one run did: whether it said it succeeded, and what it said.
struct Outcome {
  bool ok = false;
  std::string message;
};

// One piece of work on the table directory, given the file system to do it through.
struct Work {
  const char* name;
  // Made before each run: the old table file and any input.
  std::function<void(const std::string& dir)> prepare;
  std::function<Outcome(FileSystem& fs, const std::string& dir)> run;
  // The files the work writes besides the table file (compared whole with the clean run's).
  std::vector<std::string> outputs;
  bool writes_table = false;
};

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

Outcome RunTool(FileSystem& fs, const CommandArgs& args) {
  std::ostringstream out;
  std::ostringstream err;
  std::istringstream in;
  ToolContext context{fs, out, err, &in};
  const int status = thb::RunTool(args, context);
  return {status == 0, err.str()};
}

void Sweep(const Work& work) {
  PosixFileSystem posix;
  // The clean run: what the table file and the outputs become, and how many calls it takes.
  TempDir clean;
  work.prepare(clean.path());
  const std::vector<uint8_t> old_table = ReadBytes(clean.File(kTableFileName));
  FaultyFileSystem counting(posix);
  const Outcome done = work.run(counting, clean.path());
  ASSERT_TRUE(done.ok) << work.name << ": " << done.message;
  const std::vector<uint8_t> new_table = ReadBytes(clean.File(kTableFileName));
  EXPECT_EQ(new_table != old_table, work.writes_table) << work.name;
  std::vector<std::vector<uint8_t>> new_outputs;
  for (const std::string& output : work.outputs)
    new_outputs.push_back(ReadBytes(clean.File(output)));
  const std::set<std::string> clean_names = Names(clean.path());

  int runs = 0;
  for (FileOp op : kOps) {
    for (int nth = 1; nth <= counting.Calls(op); ++nth) {
      for (Fault fault : FaultsOf(op)) {
        ++runs;
        const std::string where = std::string(work.name) + ": call " + std::to_string(nth) +
                                  " of op " + std::to_string(static_cast<int>(op)) +
                                  " failing with fault " + std::to_string(static_cast<int>(fault));
        TempDir dir;
        work.prepare(dir.path());
        FaultyFileSystem faulty(posix);
        faulty.FailAt(op, nth, fault);
        const Outcome outcome = work.run(faulty, dir.path());
        const std::vector<uint8_t> table = ReadBytes(dir.File(kTableFileName));
        EXPECT_TRUE(table == old_table || table == new_table) << where << ": the table is torn";
        EXPECT_FALSE(testing::FileExists(dir.File("THBTable.NEW"))) << where;
        for (const std::string& name : Names(dir.path())) {
          EXPECT_TRUE(clean_names.count(name)) << where << ": " << name << " left behind";
        }
        if (outcome.ok) {
          // Told done: then it is done, whole.
          EXPECT_EQ(table, new_table) << where << ": success told, the table not written";
          for (size_t i = 0; i < work.outputs.size(); ++i) {
            EXPECT_EQ(ReadBytes(dir.File(work.outputs[i])), new_outputs[i])
                << where << ": success told, " << work.outputs[i] << " not whole";
          }
        } else {
          EXPECT_FALSE(outcome.message.empty()) << where << ": a failure without a word";
        }
      }
    }
  }
  // Each work reaches the disk at least once; a sweep of no call would prove nothing.
  EXPECT_GE(runs, 2) << work.name;
}

void PrepareTable(const std::string& dir, size_t records) {
  PosixFileSystem posix;
  ASSERT_TRUE(SaveTable(posix, dir, testing::StateWithRecords(records)).ok());
}

TEST(FaultSweep, EveryCallOfEachWorkFailedInTurnWithEachFault) {
  const std::vector<Work> kWork = {
      {"save",
       [](const std::string& dir) { PrepareTable(dir, 3); },
       [](FileSystem& fs, const std::string& dir) -> Outcome {
         const Status status = SaveTable(fs, dir, testing::StateWithRecords(kManyRecords));
         return {status.ok(), status.message()};
       },
       {},
       true},
      {"load",
       [](const std::string& dir) { PrepareTable(dir, 3); },
       [](FileSystem& fs, const std::string& dir) -> Outcome {
         TableState state;
         const Status status = LoadTable(fs, dir, state);
         // A load told done has every record.
         const bool whole = status.ok() && state.list(0) != nullptr && state.list(0)->size() == 3;
         return {whole, status.message()};
       },
       {}},
      {"import",
       [](const std::string& dir) {
         PrepareTable(dir, 3);
         WriteBytes(dir + "/in.csv",
                    std::vector<uint8_t>({'I', 't', 'e', 'm', '\n', 'n', 'e', 'w', '\n'}));
       },
       [](FileSystem& fs, const std::string& dir) {
         return RunTool(fs, {"import", dir + "/" + std::string(kTableFileName), "--subject", "1",
                             dir + "/in.csv"});
       },
       {},
       true},
      {"export",
       [](const std::string& dir) { PrepareTable(dir, 3); },
       [](FileSystem& fs, const std::string& dir) {
         return RunTool(fs, {"export", dir + "/" + std::string(kTableFileName), "--subject", "1",
                             "--out", dir + "/out.csv"});
       },
       {"out.csv"}},
      {"report",
       [](const std::string& dir) { PrepareTable(dir, 3); },
       [](FileSystem& fs, const std::string& dir) {
         return RunTool(fs, {"report", dir + "/" + std::string(kTableFileName), "--subject", "1",
                             "--csv", dir + "/report.csv"});
       },
       {"report.csv"}},
  };
  for (const Work& work : kWork) Sweep(work);
}

}  // namespace
}  // namespace thb

// thbtool backups: the generations listed oldest first with their records, and one restored
// through the safe save after a yes (on the standard input or as --yes), the table it replaces
// kept as a generation; nothing written without one, and no name that is not a generation's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_backups.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tests/tools/tool_fixture.h"
#include "tools/commands.h"

namespace thb {
namespace {

using testing::ReadBytes;

class BackupsCommandTest : public testing::ToolFixture {
 protected:
  BackupsCommandTest() {
    // Three saves at three times: generations of 0 and 1 records; the table holds 2.
    for (int records = 0; records <= 2; ++records) {
      TableState state;
      state.definitions = DefaultTable();
      PrepareListsAndRoutines(state);
      for (int i = 0; i < records; ++i) AppendRecord(state, testing::MakeRecord(0, "R"));
      BackupOutcome outcome;
      const CalendarTime now{2027, 1, 4, 10, records, 0};
      EXPECT_TRUE(SaveTableKeepingBackup(fs_, dir_.path(), state, {.now = now}, &outcome).ok());
    }
  }
  size_t RecordsOfTable() {
    TableState state;
    EXPECT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
    return state.list(0)->size();
  }
};

constexpr const char* kFirst = "THBTable_2027-01-04_10-01-00.FIL";  // the table of no records
constexpr const char* kSecond = "THBTable_2027-01-04_10-02-00.FIL";

TEST_F(BackupsCommandTest, ListsTheGenerationsOldestFirstWithTheirRecords) {
  for (const CommandArgs& args : {CommandArgs{"backups", Fil()}, {"backups", Fil(), "list"}}) {
    ASSERT_EQ(Run(args), kToolOk) << err_.str();
    const std::string out = out_.str();
    const size_t first = out.find(std::string(kFirst) + "  0 records");
    const size_t second = out.find(std::string(kSecond) + "  1 record\n");
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_NE(second, std::string::npos) << out;
    EXPECT_LT(first, second);
  }
}

TEST_F(BackupsCommandTest, RestoresAfterAYesKeepingTheTableItReplaces) {
  const std::vector<uint8_t> first = ReadBytes(dir_.path() + "/THBBackups/" + kFirst);
  const std::vector<uint8_t> table = ReadBytes(Fil());
  EXPECT_EQ(Run({"backups", Fil(), "restore", kFirst}, "n\n"), kToolFindings);
  EXPECT_NE(out_.str().find("(2 records) with " + std::string(kFirst) + " (0 records)?"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(ReadBytes(Fil()), table) << "no is no";
  EXPECT_EQ(Run({"backups", Fil(), "restore", kFirst}), kToolFindings) << "no answer is no";
  EXPECT_EQ(ReadBytes(Fil()), table);

  for (const auto& [input, flags] : {std::pair<std::string, CommandArgs>{"y\n", {}},
                                     std::pair<std::string, CommandArgs>{"", {"--yes"}}}) {
    CommandArgs args = {"backups", Fil(), "restore", kFirst};
    args.insert(args.end(), flags.begin(), flags.end());
    ASSERT_EQ(Run(args, input), kToolOk) << err_.str();
    EXPECT_EQ(ReadBytes(Fil()), first);
    EXPECT_NE(out_.str().find("the table it replaced is kept as THBTable_"), std::string::npos)
        << out_.str();
  }
  // The table of two records is among the generations, and can be restored in turn.
  std::vector<BackupGeneration> generations;
  ASSERT_TRUE(ListBackups(fs_, dir_.path() + "/THBBackups", &generations).ok());
  ASSERT_GE(generations.size(), 3u);
  bool found = false;
  for (const BackupGeneration& g : generations) {
    found = found || ReadBytes(dir_.path() + "/THBBackups/" + g.name) == table;
  }
  EXPECT_TRUE(found);
}

TEST_F(BackupsCommandTest, RefusesWhatIsNoGenerationAndWritesNothing) {
  const std::vector<uint8_t> table = ReadBytes(Fil());
  for (const CommandArgs& args :
       {CommandArgs{"backups"},
        {"backups", Fil(), "restore"},
        {"backups", Fil(), "restore", "../THBTable.FIL", "--yes"},
        {"backups", Fil(), "restore", "/etc/passwd", "--yes"},
        {"backups", Fil(), "restore", "THBTable_2027-01-04_09-00-00.FIL", "--yes"},
        {"backups", Fil(), "drop", kFirst},
        {"backups", Fil(), "list", "--yes"}}) {
    EXPECT_EQ(Run(args), kToolFailed) << args.size();
    EXPECT_FALSE(err_.str().empty());
    EXPECT_EQ(ReadBytes(Fil()), table);
  }
}

TEST_F(BackupsCommandTest, AnImportKeepsTheTableItReplacesToo) {
  const std::vector<uint8_t> table = ReadBytes(Fil());
  testing::WriteBytes(dir_.File("in.csv"), {'C', 'o', 'm', 'p', 'a', 'n', 'y', '\n', 'A', '\n'});
  ASSERT_EQ(Run({"import", Fil(), "--subject", "0", dir_.File("in.csv")}), kToolOk) << err_.str();
  EXPECT_EQ(RecordsOfTable(), 3u);
  std::vector<BackupGeneration> generations;
  ASSERT_TRUE(ListBackups(fs_, dir_.path() + "/THBBackups", &generations).ok());
  ASSERT_EQ(generations.size(), 3u);
  // Named by the clock, the import's generation may sort before the test's made-up times.
  size_t holding = 0;
  for (const BackupGeneration& g : generations) {
    holding += ReadBytes(dir_.path() + "/THBBackups/" + g.name) == table ? 1 : 0;
  }
  EXPECT_EQ(holding, 1u);
}

}  // namespace
}  // namespace thb

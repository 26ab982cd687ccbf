// Backup generations: every save keeps the file it replaces in THBBackups under the save's date
// and time, the newest few kept and the oldest removed; a backup that cannot be made, at any
// step, never fails the save nor leaves anything behind, and says why.
#include "table/table_backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

namespace fs = std::filesystem;
using testing::FileExists;
using testing::MakeRecord;
using testing::ReadBytes;

CalendarTime At(int minute, int second = 0) {
  return {2027, 1, 4, 0, minute, second};
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

class TableBackupsTest : public ::testing::Test {
 protected:
  // Saves a table of `records` records at `now`; the save's status.
  Status Save(size_t records, CalendarTime now, int generations = kDefaultBackupGenerations) {
    TableState state = testing::StateWithRecords(records);
    return SaveTableKeepingBackup(faulty_, dir_.path(), state,
                                  {.generations = generations, .now = now}, &outcome_);
  }
  std::string Folder() const { return dir_.File("THBBackups"); }
  std::vector<std::string> Names() {
    std::vector<BackupGeneration> generations;
    EXPECT_TRUE(ListBackups(posix_, Folder(), &generations).ok());
    std::vector<std::string> names;
    for (const BackupGeneration& g : generations) names.push_back(g.name);
    return names;
  }
  std::vector<uint8_t> TableBytes() { return ReadBytes(dir_.File("THBTable.FIL")); }

  testing::TempDir dir_;
  PosixFileSystem posix_;
  FaultyFileSystem faulty_{posix_};
  BackupOutcome outcome_;
};

TEST_F(TableBackupsTest, EachSaveKeepsTheFileItReplacesAndOnlyTheNewestStay) {
  ASSERT_TRUE(Save(0, At(0)).ok());
  EXPECT_EQ(outcome_.kept, "") << "a new table replaces nothing";
  EXPECT_FALSE(FileExists(Folder()));
  std::vector<std::vector<uint8_t>> saved = {TableBytes()};
  for (int i = 1; i <= 7; ++i) {
    ASSERT_TRUE(Save(static_cast<size_t>(i) * 13, At(i)).ok());
    EXPECT_EQ(outcome_.problem, "");
    EXPECT_EQ(outcome_.kept, BackupName(At(i), 1));
    saved.push_back(TableBytes());
  }
  // Generations 3..7 stay: each is the table as it stood until the save it is named after.
  std::vector<std::string> expected;
  for (int i = 3; i <= 7; ++i) expected.push_back(BackupName(At(i), 1));
  ASSERT_EQ(Names(), expected);
  for (int i = 3; i <= 7; ++i) {
    EXPECT_EQ(ReadBytes(Folder() + "/" + BackupName(At(i), 1)), saved[static_cast<size_t>(i - 1)])
        << i;
  }
  EXPECT_FALSE(FileExists(Folder() + "/THBBackup.TMP"));
}

TEST_F(TableBackupsTest, SavesInOneSecondAreNumberedAndKeptInTheirOrder) {
  ASSERT_TRUE(Save(1, At(5)).ok());
  for (size_t records = 2; records <= 12; ++records) ASSERT_TRUE(Save(records, At(5, 30)).ok());
  std::vector<std::string> expected;
  for (int sequence = 7; sequence <= 11; ++sequence) {
    expected.push_back("THBTable_2027-01-04_00-05-30_" + std::to_string(sequence) + ".FIL");
  }
  EXPECT_EQ(Names(), expected) << "_10 and _11 after _9, not after _1";
}

TEST_F(TableBackupsTest, NoneAreKeptWhenTheSettingIsNought) {
  ASSERT_TRUE(Save(1, At(1), 0).ok());
  ASSERT_TRUE(Save(2, At(2), 0).ok());
  EXPECT_EQ(outcome_.kept, "");
  EXPECT_EQ(outcome_.problem, "");
  EXPECT_FALSE(FileExists(Folder()));
}

TEST_F(TableBackupsTest, AGenerationAndItsFolderAreNoMoreOpenThanTheTable) {
  ASSERT_TRUE(Save(1, At(1)).ok());
  ASSERT_EQ(::chmod(dir_.File("THBTable.FIL").c_str(), 0600), 0);
  ASSERT_TRUE(Save(2, At(2)).ok());
  EXPECT_EQ(ModeOf(Folder() + "/" + outcome_.kept), 0600u);
  EXPECT_EQ(ModeOf(Folder()), 0700u);
}

// Each step of the backup made to fail in turn: the save still succeeds and replaces the table,
// no generation is made and nothing is left behind, and the outcome says why.
TEST_F(TableBackupsTest, ABackupThatCannotBeMadeNeverFailsTheSave) {
  const struct {
    const char* step;
    FileOp op;
    int nth;
    Fault fault;
  } cases[] = {
      {"making the folder", FileOp::kMakeDirectory, 1, Fault::kNoSpace},
      {"linking or copying", FileOp::kLink, 1, Fault::kNoSpace},
      {"linking or copying", FileOp::kLink, 1, Fault::kIoError},
      {"naming the generation", FileOp::kRename, 1, Fault::kIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    fs::remove_all(Folder());
    ASSERT_TRUE(Save(1, At(1)).ok());
    fs::remove_all(Folder());
    faulty_.FailAt(c.op, c.nth, c.fault);
    const Status saved = Save(2, At(2));
    faulty_.ClearFaults();
    EXPECT_TRUE(saved.ok()) << saved.ToString();
    EXPECT_EQ(outcome_.kept, "");
    EXPECT_NE(outcome_.problem.find("no backup of the old table was kept"), std::string::npos)
        << outcome_.problem;
    TableState loaded;
    ASSERT_TRUE(LoadTable(posix_, dir_.path(), loaded).ok());
    EXPECT_EQ(loaded.list(0)->size(), 2u) << "the new table is saved";
    if (FileExists(Folder())) {
      EXPECT_TRUE(fs::is_empty(Folder())) << "nothing left behind";
    }
    EXPECT_FALSE(FileExists(dir_.File("THBTable.NEW")));
  }
}

TEST_F(TableBackupsTest, AFailedSaveKeepsTheOldTableAndRemovesNoGeneration) {
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(Save(static_cast<size_t>(i), At(i)).ok());
  const std::vector<std::string> before = Names();
  const std::vector<uint8_t> table = TableBytes();
  faulty_.FailAt(FileOp::kRename, 2, Fault::kIoError);  // the new table's rename
  EXPECT_FALSE(Save(9, At(9)).ok());
  faulty_.ClearFaults();
  EXPECT_EQ(TableBytes(), table);
  std::vector<std::string> now = Names();
  ASSERT_EQ(now.size(), before.size() + 1) << "the oldest is removed only after a save";
  EXPECT_EQ(ReadBytes(Folder() + "/" + now.back()), table);
}

TEST_F(TableBackupsTest, AnOldGenerationThatCannotBeRemovedIsToldAndTheSaveStands) {
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(Save(static_cast<size_t>(i), At(i)).ok());
  faulty_.FailAt(FileOp::kRemove, 3, Fault::kIoError);  // NEW, TMP, then the oldest generation
  ASSERT_TRUE(Save(7, At(7)).ok());
  faulty_.ClearFaults();
  EXPECT_EQ(outcome_.kept, BackupName(At(7), 1));
  EXPECT_NE(outcome_.problem.find("could not be removed"), std::string::npos) << outcome_.problem;
}

TEST_F(TableBackupsTest, AFolderNameThatIsNoFolderOfItsOwnIsNotUsed) {
  testing::TempDir elsewhere;
  const std::function<void()> makes[] = {
      [&] {
        testing::WriteBytes(Folder(), {1, 2, 3});
      },
      [&] { fs::create_directory_symlink(elsewhere.path(), Folder()); },
  };
  for (const auto& make : makes) {
    fs::remove_all(Folder());
    fs::remove(Folder());
    ASSERT_TRUE(Save(1, At(1), 0).ok());
    make();
    ASSERT_TRUE(Save(2, At(2)).ok());
    EXPECT_EQ(outcome_.kept, "");
    EXPECT_NE(outcome_.problem, "");
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing written through the link";
  }
}

TEST(BackupNames, ReadBackOnlyWhatTheyWrite) {
  EXPECT_EQ(BackupName({2027, 1, 4, 0, 55, 1}, 1), "THBTable_2027-01-04_00-55-01.FIL");
  EXPECT_EQ(BackupName({2027, 12, 31, 23, 59, 59}, 12), "THBTable_2027-12-31_23-59-59_12.FIL");
  const std::optional<BackupGeneration> read =
      ParseBackupName("THBTable_2027-12-31_23-59-59_12.FIL");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->time, (CalendarTime{2027, 12, 31, 23, 59, 59}));
  EXPECT_EQ(read->sequence, 12);
  for (const char* other :
       {"THBTable.FIL", "THBTable_2027-01-04_00-55-01.fil", "THBTable_2027-01-04_00-55-01_1.FIL",
        "THBTable_2027-01-04_00-55-01_02.FIL", "THBTable_2027-1-04_00-55-01.FIL",
        "THBTable_2027-01-04 00-55-01.FIL", "THBBackup.TMP",
        "THBTable_2027-01-04_00-55-01_x.FIL"}) {
    EXPECT_FALSE(ParseBackupName(other)) << other;
  }
}

TEST(BackupSetting, TakesACountFromNoughtUp) {
  EXPECT_EQ(ParseBackupGenerations(nullptr), kDefaultBackupGenerations);
  EXPECT_EQ(ParseBackupGenerations(""), kDefaultBackupGenerations);
  EXPECT_EQ(ParseBackupGenerations("0"), 0);
  EXPECT_EQ(ParseBackupGenerations("12"), 12);
  for (const char* wrong : {"-1", "five", "5 ", "1000", "99999999999999999999", "+3"}) {
    EXPECT_FALSE(ParseBackupGenerations(wrong)) << wrong;
  }
}

}  // namespace
}  // namespace thb

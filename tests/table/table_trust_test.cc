// The table file against its surroundings: one writer at a time, a new file never made through
// a link nor more readable than the old one, a linked table file kept a link, odd files (FIFO,
// device, directory, zeros, garbage) refused without hanging, damaged tables kept before they
// are replaced, and the installer's backup never missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/forwarding_file_system.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_lock.h"
#include "tests/support/file_reading.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

namespace fs = std::filesystem;
using testing::FileExists;
using testing::MakeRecord;
using testing::ReadBytes;
using testing::WriteBytes;

mode_t ModeOf(const std::string& path) {
  // Follows links, so for a linked table this is the target's mode. The mask keeps the permission
  // bits and drops the file type.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

bool IsLink(const std::string& path) {
  // Asks about the name itself without following it. FileExists does follow links and says false
  // for one whose target is missing, so it cannot take the place of this check.
  return fs::is_symlink(fs::symlink_status(path));
}

// Remembers every name removed, so a test can tell which files a save took away.
class RemovalLog final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  Status Remove(const std::string& path) override {
    // Noted before the call is passed on, so an attempt counts even if there was nothing to
    // remove. Only the last part of the path is kept, which makes it comparable with the file name
    // constants.
    removed.push_back(fs::path(path).filename().string());
    return base().Remove(path);
  }
  std::vector<std::string> removed;
};

class TableTrustTest : public ::testing::Test {
 protected:
  std::string Fil() const { return dir_.File(kTableFileName); }
  std::string New() const { return dir_.File(kNewTableFileName); }
  std::string Bak() const { return dir_.File(kBackupTableFileName); }
  std::string Dmg() const { return dir_.File(kDamagedTableFileName); }

  testing::TempDir dir_;
  PosixFileSystem posix_;
};

// --- one writer at a time ---

TEST_F(TableTrustTest, ASecondWriterIsRefusedUntilTheFirstLetsGo) {
  WriteBytes(Fil(), EncodeTable(testing::StateWithRecords(0)));
  std::unique_ptr<TableLock> first;
  ASSERT_TRUE(LockTableForWriting(posix_, dir_.path(), &first).ok());
  std::unique_ptr<TableLock> second;
  const Status refused = LockTableForWriting(posix_, dir_.path(), &second);
  EXPECT_TRUE(refused.IsBusy());
  EXPECT_EQ(TableLockMessage(refused),
            std::string(kTableInUse) + " (process " + std::to_string(::getpid()) + ")");
  EXPECT_EQ(second, nullptr);
  first.reset();
  EXPECT_TRUE(LockTableForWriting(posix_, dir_.path(), &second).ok());
}

TEST_F(TableTrustTest, ALockFileThatIsALinkOrAFifoIsNeverTakenOver) {
  const std::string victim = dir_.File("victim");
  WriteBytes(victim, {'k', 'e', 'e', 'p'});
  ASSERT_EQ(::symlink(victim.c_str(), dir_.File(kLockFileName).c_str()), 0);
  std::unique_ptr<TableLock> lock;
  Status status = LockTableForWriting(posix_, dir_.path(), &lock);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(TableLockMessage(status).find("cannot be locked"), std::string::npos);
  EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

  // The refused attempt must have left the link where it was, or this unlink would fail. The name
  // is then free for the FIFO, where an ordinary open for writing could wait for a reader without
  // end.
  ASSERT_EQ(::unlink(dir_.File(kLockFileName).c_str()), 0);
  ASSERT_EQ(::mkfifo(dir_.File(kLockFileName).c_str(), 0600), 0);
  EXPECT_TRUE(LockTableForWriting(posix_, dir_.path(), &lock).IsNotRegularFile());
}

// A lock file planted as a second name of another file (a hard link), or left by another user,
// is never written: the lock is refused with what to do, the file it names keeps every byte.
TEST_F(TableTrustTest, ALockFileWithTwoNamesOrAnotherOwnerIsNeverWritten) {
  const std::string victim = dir_.File("victim");
  WriteBytes(victim, {'k', 'e', 'e', 'p'});
  ASSERT_EQ(::link(victim.c_str(), dir_.File(kLockFileName).c_str()), 0);
  std::unique_ptr<TableLock> lock;
  Status status = LockTableForWriting(posix_, dir_.path(), &lock);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(TableLockMessage(status).find("hard link"), std::string::npos) << status.ToString();
  EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));

  ASSERT_EQ(::unlink(dir_.File(kLockFileName).c_str()), 0);
  WriteBytes(dir_.File(kLockFileName), {'9', '9'});
  ASSERT_EQ(::chown(dir_.File(kLockFileName).c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0);
  status = LockTableForWriting(posix_, dir_.path(), &lock);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(TableLockMessage(status).find("another user"), std::string::npos) << status.ToString();
  EXPECT_EQ(ReadBytes(dir_.File(kLockFileName)), (std::vector<uint8_t>{'9', '9'}));
}

TEST_F(TableTrustTest, TwoDirectoriesLinkingToOneTableAreOneWriter) {
  const std::string other = dir_.File("other");
  const std::string shared = dir_.File("shared");
  fs::create_directory(other);
  fs::create_directory(shared);
  WriteBytes(shared + "/THBTable.FIL", EncodeTable(testing::StateWithRecords(0)));
  for (const std::string& d : {dir_.path(), other}) {
    fs::create_symlink(shared + "/THBTable.FIL", d + "/THBTable.FIL");
  }
  std::unique_ptr<TableLock> first;
  ASSERT_TRUE(LockTableForWriting(posix_, dir_.path(), &first).ok());
  std::unique_ptr<TableLock> second;
  EXPECT_TRUE(LockTableForWriting(posix_, other, &second).IsBusy());
}

TEST_F(TableTrustTest, ALinkWithinTheDirectoryTakesTheOneLock) {
  WriteBytes(dir_.File("real.fil"), EncodeTable(testing::StateWithRecords(0)));
  fs::create_symlink(dir_.File("real.fil"), Fil());
  std::unique_ptr<TableLock> lock;
  EXPECT_TRUE(LockTableForWriting(posix_, dir_.path(), &lock).ok());
}

// --- the new file ---

TEST_F(TableTrustTest, ALinkNamedLikeTheNewFileIsRemovedNotFollowed) {
  WriteBytes(Fil(), EncodeTable(testing::StateWithRecords(1)));
  const std::string victim = dir_.File("victim");
  WriteBytes(victim, {'m', 'i', 'n', 'e'});
  for (const std::string& target : {victim, dir_.File("not-there-yet")}) {
    ASSERT_EQ(::symlink(target.c_str(), New().c_str()), 0);
    const TableState state = testing::StateWithRecords(2);
    ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok()) << target;
    EXPECT_EQ(ReadBytes(victim), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(FileExists(dir_.File("not-there-yet")));
    EXPECT_FALSE(IsLink(Fil()));
    EXPECT_EQ(ReadBytes(Fil()), EncodeTable(state));
    EXPECT_FALSE(FileExists(New()));
  }
}

TEST_F(TableTrustTest, AStaleNewFileFromAKilledRunIsReplaced) {
  WriteBytes(Fil(), EncodeTable(testing::StateWithRecords(1)));
  WriteBytes(New(), std::vector<uint8_t>(5000, 7));
  const TableState state = testing::StateWithRecords(3);
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
  EXPECT_EQ(ReadBytes(Fil()), EncodeTable(state));
  EXPECT_FALSE(FileExists(New()));
}

TEST_F(TableTrustTest, TheSavedFileKeepsTheOldFilesPermissions) {
  for (mode_t mode : {0600, 0640, 0644, 0660, 0400}) {
    WriteBytes(Fil(), EncodeTable(testing::StateWithRecords(1)));
    ASSERT_EQ(::chmod(Fil().c_str(), mode), 0);
    ASSERT_TRUE(SaveTable(posix_, dir_.path(), testing::StateWithRecords(2)).ok())
        << std::oct << mode;
    EXPECT_EQ(ModeOf(Fil()), mode) << std::oct << mode;
    ASSERT_EQ(::chmod(Fil().c_str(), 0600), 0);
    ASSERT_EQ(::unlink(Fil().c_str()), 0);
  }
}

TEST_F(TableTrustTest, SavingReplacesNothingButTheTableFile) {
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), testing::StateWithRecords(1)).ok());
  RemovalLog log(posix_);
  ASSERT_TRUE(SaveTable(log, dir_.path(), testing::StateWithRecords(2)).ok());
  // Only a THBTable.NEW a killed run may have left; the table file is replaced by the rename.
  EXPECT_EQ(log.removed, std::vector<std::string>{std::string(kNewTableFileName)});
}

// --- a table file that is a link ---

TEST_F(TableTrustTest, ALinkedTableFileStaysALinkAndItsTargetIsSaved) {
  const std::string elsewhere = dir_.File("synced");
  fs::create_directory(elsewhere);
  const std::string target = elsewhere + "/family.fil";
  WriteBytes(target, EncodeTable(testing::StateWithRecords(1)));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("synced/family.fil", Fil().c_str()), 0);  // relative, as users make them

  TableState state;
  ASSERT_TRUE(LoadTable(posix_, dir_.path(), state).ok());
  state.context.subject = 0;
  AppendRecord(state, MakeRecord(0, "added"));
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());

  EXPECT_TRUE(IsLink(Fil()));
  EXPECT_EQ(ReadBytes(target), EncodeTable(state));
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_FALSE(FileExists(New()));
  EXPECT_FALSE(FileExists(elsewhere + "/THBTable.NEW"));
}

TEST_F(TableTrustTest, TheInstallersBackupOfALinkedTableHoldsTheOldContents) {
  const std::string target = dir_.File("real.fil");
  const std::vector<uint8_t> old_table = EncodeTable(testing::StateWithRecords(5));
  WriteBytes(target, old_table);
  ASSERT_EQ(::symlink(target.c_str(), Fil().c_str()), 0);
  TableDefinitions definitions = DefaultTable();
  std::unique_ptr<TableRemainder> remainder;
  ASSERT_TRUE(LoadDefinitions(posix_, dir_.path(), definitions, &remainder).ok());
  definitions.printer_codes.lines_per_page = 70;
  ASSERT_TRUE(SaveDefinitions(posix_, dir_.path(), definitions, remainder.get()).ok());
  EXPECT_TRUE(IsLink(Fil()));
  EXPECT_FALSE(IsLink(Bak()));
  EXPECT_EQ(ReadBytes(Bak()), old_table);
  EXPECT_NE(ReadBytes(target), old_table);
}

// --- odd files ---

TEST_F(TableTrustTest, OnlyARegularFileIsReadOrReplaced) {
  struct Odd {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Odd odds[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"directory", [](const std::string& p) { fs::create_directory(p); }},
      {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"link to /dev/null", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
  };
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.what);
    odd.make(Fil());
    EXPECT_TRUE(CheckTableFile(posix_, dir_.path()).IsNotRegularFile());
    TableState state;
    EXPECT_TRUE(LoadTable(posix_, dir_.path(), state).IsNotRegularFile());
    EXPECT_TRUE(SaveTable(posix_, dir_.path(), testing::StateWithRecords(1)).IsNotRegularFile());
    EXPECT_FALSE(FileExists(New()));
    fs::remove(Fil());
  }
}

TEST_F(TableTrustTest, AFileThatIsNoTableIsRefusedBeforeAnythingIsTaken) {
  std::mt19937 random(14);
  std::vector<uint8_t> noise(20000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  noise[0] = 0x4D;  // another program's file
  std::vector<uint8_t> table = EncodeTable(testing::StateWithRecords(3));
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"an end tag alone", {kEndTag}},
      {"a subject block cut short", {kSubjectsTag, 1, 2, 3}},
      {"cut inside the first subject block", {table.begin(), table.begin() + 1000}},
      {"random bytes", noise},
      {"zeros", std::vector<uint8_t>(1 << 20, 0)},
      {"the window block first", {table.begin() + 6 * 1801, table.end()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Fil(), c.bytes);
    TableState state;
    LoadReport report;
    const Status status = LoadTable(posix_, dir_.path(), state, &report);
    EXPECT_TRUE(status.IsCorruption()) << status.ToString();
    TableDefinitions definitions = DefaultTable();
    std::unique_ptr<TableRemainder> remainder;
    EXPECT_TRUE(LoadDefinitions(posix_, dir_.path(), definitions, &remainder).IsCorruption());
  }
}

TEST_F(TableTrustTest, AFileOfStrayBytesKeepsABoundedListAndCountsTheRest) {
  std::vector<uint8_t> bytes = EncodeTable(testing::StateWithRecords(0));
  bytes.resize(1 + kSubjectBlockSize);
  bytes.resize(bytes.size() + 200000, 0);  // stray bytes where the next tag belongs
  WriteBytes(Fil(), bytes);
  TableState state;
  LoadReport report;
  ASSERT_TRUE(LoadTable(posix_, dir_.path(), state, &report).ok());
  EXPECT_EQ(report.anomalies.size(), LoadReport::kMaxKeptAnomalies);
  EXPECT_EQ(report.Count(LoadAnomaly::Kind::kStrayTag), 200000u);
  EXPECT_GT(report.anomaly_count, 200000u);  // the missing blocks besides
  EXPECT_TRUE(report.damaged());
}

TEST_F(TableTrustTest, AReaderEndsAtTheSizeTheFileHadWhenOpened) {
  WriteBytes(Fil(), {1, 2, 3, 4});
  std::unique_ptr<ReadableFile> file;
  ASSERT_TRUE(posix_.OpenForReading(Fil(), &file).ok());
  {
    std::ofstream grow(Fil(), std::ios::binary | std::ios::app);
    grow << "more bytes";
  }
  uint8_t buffer[64];
  size_t read = 0;
  ASSERT_TRUE(ReadToEnd(*file, buffer, sizeof buffer, &read).ok());
  EXPECT_EQ(read, 4u);
}

// --- damaged tables ---

TEST_F(TableTrustTest, ADamagedTableIsKeptAsItWasLoaded) {
  std::vector<uint8_t> damaged = EncodeTable(testing::StateWithRecords(13));
  damaged.resize(damaged.size() - 100);  // cut in its end block and last chunk
  WriteBytes(Fil(), damaged);
  ASSERT_EQ(::chmod(Fil().c_str(), 0600), 0);
  WriteBytes(Dmg(), {'o', 'l', 'd'});
  TableState state;
  LoadReport report;
  ASSERT_TRUE(LoadTable(posix_, dir_.path(), state, &report).ok());
  EXPECT_TRUE(report.damaged());
  ASSERT_TRUE(KeepDamagedTable(posix_, dir_.path()).ok());
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
  EXPECT_EQ(ReadBytes(Dmg()), damaged);
  EXPECT_EQ(ModeOf(Dmg()), 0600u);
  EXPECT_EQ(ReadBytes(Fil()), EncodeTable(state));
  EXPECT_FALSE(FileExists(dir_.File(kCopyTableFileName)));
}

TEST_F(TableTrustTest, KeepingADamagedTableThatFailsLeavesTheOlderCopy) {
  WriteBytes(Fil(), EncodeTable(testing::StateWithRecords(1)));
  WriteBytes(Dmg(), {'o', 'l', 'd'});
  for (FileOp op : {FileOp::kLink, FileOp::kRename}) {
    FaultyFileSystem faulty(posix_);
    faulty.FailAt(op, 1, Fault::kNoSpace);
    EXPECT_FALSE(KeepDamagedTable(faulty, dir_.path()).ok());
    EXPECT_EQ(ReadBytes(Dmg()), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(FileExists(dir_.File(kCopyTableFileName)));
  }
}

// --- the installer's backup ---

TEST_F(TableTrustTest, TheBackupIsReplacedWithoutAGap) {
  const std::vector<uint8_t> table = EncodeTable(testing::StateWithRecords(30));
  const std::vector<uint8_t> old_backup = EncodeTable(testing::StateWithRecords(2));
  const struct {
    const char* what;
    FileOp op;
    int nth;
  } faults[] = {
      {"a full disk while copying", FileOp::kLink, 1},
      {"the copy's rename", FileOp::kRename, 1},
      {"writing the new table", FileOp::kWrite, 3},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    WriteBytes(Fil(), table);
    WriteBytes(Bak(), old_backup);
    TableDefinitions definitions = DefaultTable();
    std::unique_ptr<TableRemainder> remainder;
    ASSERT_TRUE(LoadDefinitions(posix_, dir_.path(), definitions, &remainder).ok());
    FaultyFileSystem faulty(posix_);
    faulty.FailAt(f.op, f.nth, Fault::kNoSpace);
    EXPECT_FALSE(SaveDefinitions(faulty, dir_.path(), definitions, remainder.get()).ok());
    EXPECT_EQ(ReadBytes(Fil()), table);
    EXPECT_EQ(ReadBytes(Bak()), old_backup);
    EXPECT_FALSE(FileExists(New()));
    EXPECT_FALSE(FileExists(dir_.File(kCopyTableFileName)));
  }
}

TEST_F(TableTrustTest, ThePrivateTablesBackupCopyIsPrivateToo) {
  // A copy (where the file system cannot link) takes the original's permissions.
  WriteBytes(Fil(), EncodeTable(testing::StateWithRecords(1)));
  ASSERT_EQ(::chmod(Fil().c_str(), 0600), 0);
  const std::string other = "/dev/shm/thb-copy-" + std::to_string(::getpid());
  struct stat here {
  }, there{};
  if (::stat("/dev/shm", &there) != 0 || ::stat(Fil().c_str(), &here) != 0 ||
      here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second file system to copy to";
  }
  ASSERT_TRUE(posix_.LinkOrCopy(Fil(), other).ok());
  EXPECT_EQ(ModeOf(other), 0600u);
  EXPECT_EQ(ReadBytes(other), ReadBytes(Fil()));
  ::unlink(other.c_str());
}

}  // namespace
}  // namespace thb

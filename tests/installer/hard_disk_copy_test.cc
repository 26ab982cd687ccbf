/*
 * Checks the copying of program files from a master drive to a directory on the working drive,
 * with both drives mapped to directories of the test. Each test puts files on the master, changes
 * the answers or the drive map where needed, calls Copy and compares the outcome, the reported
 * names and the files on disk. Faults set on fs_ make single file operations fail, to show what a
 * broken copy leaves behind. A last test checks typed answers without touching files.
 */
#include "installer/hard_disk_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/installer/installer_fixture.h"

namespace thb {
namespace {

class HardDiskCopyTest : public testing::InstallerFileTest {
 protected:
  HardDiskCopyTest() {
    std::filesystem::create_directories(Path("master"));
    std::filesystem::create_directories(Path("home"));
    // A is the master and C the working drive; D stays unmapped, which a later case relies on.
    drives_.Map('A', Path("master"));
    drives_.Map('C', Path("home"));
  }
  void PutOnMaster(const std::string& binary, const std::string& text) {
    WriteText(Path("master/" + binary), text, 0755);
  }
  CopyResult Copy() {
    // Names from an earlier run are dropped, so progress_ holds just this run's, in the order
    // reported.
    progress_.clear();
    return CopyToHardDisk(fs_, drives_, answers_, [this](std::string_view name) {
      progress_.push_back(std::string(name));
    });
  }
  std::string Text(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
  uint32_t Mode(const std::string& path) {
    FileInfo info;
    EXPECT_TRUE(posix_.Inspect(path, &info).ok()) << path;
    return info.mode;
  }

  DriveMap drives_;
  // Left as constructed, these lead to the directory THB on drive C, here home/THB.
  HardDiskAnswers answers_;
  std::vector<std::string> progress_;
};

TEST_F(HardDiskCopyTest, TheDefaultsCopyBothProgramsIntoANewDirectory) {
  PutOnMaster("thb", std::string(40000, 'p'));  // more than two blocks
  PutOnMaster("thbinst", "installer");
  const CopyResult result = Copy();
  ASSERT_EQ(result.outcome, CopyResult::Outcome::kCopied);
  EXPECT_EQ(result.directory, Path("home/THB"));
  EXPECT_FALSE(result.table_file_present);
  EXPECT_EQ(progress_, (std::vector<std::string>{"THB.EXE", "THBINST.EXE"}));
  EXPECT_EQ(Text(Path("home/THB/thb")), std::string(40000, 'p'));
  EXPECT_EQ(Text(Path("home/THB/thbinst")), "installer");
  EXPECT_EQ(Mode(Path("home/THB/thb")), 0755u);
  EXPECT_EQ(Mode(Path("home/THB/thbinst")), 0755u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("home/THB")), {}), 2);
}

TEST_F(HardDiskCopyTest, WhichProgramFilesAreCopied) {
  struct Case {
    std::vector<std::string> on_master;
    std::vector<std::string> copied;
  };
  // thbd is copied when thb is missing but not beside it. The installer may be absent, and an
  // empty master still counts as copied.
  const Case cases[] = {
      {{"thbd", "thbinst"}, {"THBD.EXE", "THBINST.EXE"}},
      {{"thb", "thbd"}, {"THB.EXE"}},
      {{"thbinst"}, {"THBINST.EXE"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // Only the master is emptied between cases. home/THB carries over, so progress_ is what tells
    // which files this run copied.
    std::filesystem::remove_all(Path("master"));
    std::filesystem::create_directories(Path("master"));
    for (const std::string& name : c.on_master) PutOnMaster(name, name);
    EXPECT_EQ(Copy().outcome, CopyResult::Outcome::kCopied);
    EXPECT_EQ(progress_, c.copied);
    for (const std::string& name : c.copied) {
      EXPECT_TRUE(Exists(Path("home/THB/" + DriveMap::ProgramFileName(name)))) << name;
    }
  }
}

TEST_F(HardDiskCopyTest, ADirectoryHoldingATableFileIsReported) {
  WriteTable("home/THB", 2, "THBTABLE.FIL");
  PutOnMaster("thb", "new");
  // Text and mode both differ from the master's file, to show that both are replaced: 0700 becomes
  // 0755.
  WriteText(Path("home/THB/thb"), "old", 0700);
  const CopyResult result = Copy();
  EXPECT_EQ(result.outcome, CopyResult::Outcome::kCopied);
  EXPECT_TRUE(result.table_file_present);
  EXPECT_EQ(Text(Path("home/THB/thb")), "new");
  EXPECT_EQ(Mode(Path("home/THB/thb")), 0755u);
}

TEST_F(HardDiskCopyTest, PathsThatCannotBeEnteredOrCreatedCopyNothing) {
  PutOnMaster("thb", "p");
  WriteText(Path("home/FILE"), "not a directory");
  struct Case {
    std::string drive;
    std::string directory;
  };
  const Case cases[] = {
      {"C:", "\\FILE"},         // a file in the way
      {"C:", "\\NEW\\DEEPER"},  // its parent does not exist
      {"D:", "\\THB"},          // an unmapped drive
      {"C:", "\\..\\..\\THB"},  // outside the drive
      {"C:", "\\TH?B"},         // no DOS name
  };
  for (const Case& c : cases) {
    answers_.working_drive = c.drive;
    answers_.directory = c.directory;
    const CopyResult result = Copy();
    EXPECT_EQ(result.outcome, CopyResult::Outcome::kNoPath) << c.drive << c.directory;
    EXPECT_TRUE(progress_.empty());
  }
  // A missing parent is not created on the way to the deeper directory.
  EXPECT_FALSE(Exists(Path("home/NEW")));
  EXPECT_FALSE(Exists(Path("THB")));

  answers_ = HardDiskAnswers{};
  // The default path is good, so here it is the failed creation of the directory that gives
  // kNoPath.
  fs_.FailAt(FileOp::kMakeDirectory, 1);
  EXPECT_EQ(Copy().outcome, CopyResult::Outcome::kNoPath);
  EXPECT_FALSE(Exists(Path("home/THB")));
}

TEST_F(HardDiskCopyTest, AFileIsNeverCopiedOverItself) {
  PutOnMaster("thb", "program");
  PutOnMaster("thbinst", "installer");
  // C now leads to the master directory and the answer is its root, so source and destination are
  // the same files.
  drives_.Map('C', Path("master"));
  answers_.directory = "\\";
  const CopyResult result = Copy();
  EXPECT_EQ(result.outcome, CopyResult::Outcome::kCopied);
  EXPECT_EQ(Text(Path("master/thb")), "program");
  EXPECT_EQ(Text(Path("master/thbinst")), "installer");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("master")), {}), 2);
}

TEST_F(HardDiskCopyTest, AFailingCopyIsReportedAndLeavesTheOldProgram) {
  PutOnMaster("thb", std::string(20000, 'n'));
  PutOnMaster("thbinst", "installer");
  std::filesystem::create_directories(Path("home/THB"));
  WriteText(Path("home/THB/thb"), "old program", 0755);
  // The steps of writing the new file fail in turn. The old program survives even a failed rename,
  // so the new contents must not reach the final name earlier.
  for (FileOp op : {FileOp::kCreate, FileOp::kWrite, FileOp::kSync, FileOp::kRename}) {
    fs_.FailAt(op, 1, Fault::kNoSpace);
    const CopyResult result = Copy();
    fs_.ClearFaults();
    EXPECT_EQ(result.outcome, CopyResult::Outcome::kCopyFailed) << static_cast<int>(op);
    EXPECT_EQ(result.failed_file, "THB.EXE");
    EXPECT_FALSE(result.failure.ok());
    EXPECT_EQ(result.directory, Path("home/THB"));
    EXPECT_EQ(Text(Path("home/THB/thb")), "old program") << static_cast<int>(op);
    // The first failure ends the run: thb comes before the installer, which is then not copied.
    EXPECT_FALSE(Exists(Path("home/THB/thbinst")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("home/THB")), {}), 1);
  }
}

TEST(HardDiskChecksTest, DriveFieldsAndTheCopyAnswer) {
  struct Case {
    std::string value;
    DriveRange range;
    bool valid;
  };
  // A value must be exactly a capital letter within the range and a colon. "C:" fails for the
  // master, A to B, yet passes for the working drive, C to F.
  const Case cases[] = {
      {"A:", kMasterDriveRange, true},   {"B:", kMasterDriveRange, true},
      {"C:", kMasterDriveRange, false},  {"a:", kMasterDriveRange, false},
      {"A", kMasterDriveRange, false},   {"A;", kMasterDriveRange, false},
      {"C:", kWorkingDriveRange, true},  {"F:", kWorkingDriveRange, true},
      {"c:", kWorkingDriveRange, false}, {"G:", kWorkingDriveRange, false},
      {"", kWorkingDriveRange, false},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveInRange(c.value, c.range), c.valid) << c.value;
  EXPECT_EQ(RangeMessage('C', 'F'), "Range: C to F.  Press ESC");
  // Unlike a drive letter, the answer may be typed in either case.
  for (char answer : {'Y', 'N', 'y', 'n'}) EXPECT_TRUE(CopyAnswerValid(answer));
  for (char answer : {'\0', 'x', 'X', ' '}) EXPECT_FALSE(CopyAnswerValid(answer));
}

}  // namespace
}  // namespace thb

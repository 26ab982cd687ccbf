// thbinst's hard-disk installation from the keyboard: the copy of the programs with their run
// bits into a new or existing directory, which becomes current, so the table file is written
// there; the checks of the drive fields and the copy answer; the failures reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "installer/status_lines.h"
#include "table/default_table.h"
#include "table/table_lock.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

// Fixture whose master directory, mapped as A: and B:, holds both programs before each test. Their
// contents differ, so a copy written under the wrong name shows up in the comparison.
class ThbinstHardDiskTest : public ThbinstHarness {
 protected:
  void SetUp() override {
    PutOnMaster("thb", "the records program");
    PutOnMaster("thbinst", "the installer");
  }
  // Gives the permission bits with the file type masked off, so a regular file of mode 0755
  // compares equal to 0755. When stat fails, the test is marked failed and the zeroed struct
  // yields 0.
  static uint32_t Mode(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  std::string Text(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = Bytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
};

TEST_F(ThbinstHardDiskTest, TheDefaultsCopyIntoANewDirectoryWhereTheTableFileIsWritten) {
  std::vector<std::string> status_rows;
  OnPresent([&](const PcScreen& screen) {
    const std::string row = ScreenReader(screen).Cells(25, 1, 40);
    if (status_rows.empty() || status_rows.back() != row) status_rows.push_back(row);
  });
  const ThbinstOutcome out = Run({"Alt-3", "Esc", "Alt-F", "C", "Alt-X"});
  ASSERT_EQ(out.end, ThbinstEnd::kFinished);
  const std::filesystem::path thb_dir = Home() / "THB";
  // Not where the run started: the prompt says where it is.
  EXPECT_EQ(out.note, "THBINST: THBTABLE.FIL was written in " + thb_dir.string() +
                          ", beside the programs copied there; start thb there (thb " +
                          thb_dir.string() + ").\n");
  EXPECT_EQ(Text(thb_dir / "thb"), "the records program");
  EXPECT_EQ(Text(thb_dir / "thbinst"), "the installer");
  EXPECT_EQ(Mode(thb_dir / "thb"), 0755u);
  EXPECT_EQ(Mode(thb_dir / "thbinst"), 0755u);
  EXPECT_EQ(Bytes(thb_dir / "THBTable.FIL"), DefaultTableBytes());
  EXPECT_FALSE(WorkHas("THBTable.FIL"));
  auto shown = [&](const std::string& text) {
    for (const std::string& row : status_rows) {
      if (row.rfind(text, 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(shown("THB.EXE being loaded....."));
  EXPECT_TRUE(shown("THBINST.EXE being loaded....."));
}

TEST_F(ThbinstHardDiskTest, FieldsOutsideTheirRangesAreRefused) {
  struct Case {
    std::vector<ScriptEntry> keys;
    std::string message;
  };
  // The cursor starts in the directory field: one Up reaches the working drive, two the master
  // drive, and Down the copy answer. Drive letters are matched by case, so c: is refused although
  // C: is in range.
  const Case cases[] = {
      {{"Alt-3", "Up", "c:", "Enter"}, "Range: C to F.  Press ESC"},
      {{"Alt-3", "Up", "G:", "Enter"}, "Range: C to F.  Press ESC"},
      {{"Alt-3", "Up", "Up", "C:", "Enter"}, "Range: A to B.  Press ESC"},
      {{"Alt-3", "Up", "Up", "a:", "Enter"}, "Range: A to B.  Press ESC"},
      {{"Alt-3", "Down", "x", "Enter"}, "Range: Y to N.  Press ESC"},
      {{"Alt-2", "B", "Enter"}, "Range: A to B.  Press ESC"},  // "B" without its colon
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_EQ(Run(c.keys).end, ThbinstEnd::kKeysRanOut);
    EXPECT_EQ(Cells(25, 1, static_cast<int>(c.message.size())), c.message);
    EXPECT_EQ(Attr(25, 1), 0x4E);
  }
  // The value in memory stays as it was.
  EXPECT_EQ(session().hard_disk.master_drive, "A:");
  // Esc clears the message and Ctrl-Y empties the field before the new entry. D: is accepted
  // though the harness maps no such drive: the field checks the range, and the mapping matters
  // only when the path is made.
  ASSERT_EQ(Run({"Alt-3", "Up", "c:", "Enter", "Esc", "Ctrl-Y", "D:", "Enter"}).end,
            ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(session().hard_disk.working_drive, "D:");
}

TEST_F(ThbinstHardDiskTest, AnsweringNChangesNothing) {
  // Lower-case n is accepted, unlike a lower-case drive letter. With no copy the current directory
  // stays work/, and the default table is written there.
  ASSERT_EQ(Run({"Alt-3", "Down", "n", "Enter", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_FALSE(std::filesystem::exists(Home() / "THB"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home()), {}), 0);
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
}

TEST_F(ThbinstHardDiskTest, ADirectoryHoldingATableFileSetsTheLoadedMark) {
  WriteTable(DefaultTable(), 5, Home() / "THB");
  const std::vector<uint8_t> old = Bytes(Home() / "THB" / "THBTable.FIL");
  ASSERT_EQ(Run({"Alt-3", "Esc"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_TRUE(session().table.loaded_mark);
  EXPECT_EQ(session().directory, (Home() / "THB").string());

  // Its records come along only after "Update existing file"...
  ASSERT_EQ(Run({"Alt-3", "Esc", "Alt-F", "U", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(Bytes(Home() / "THB" / "THBTable.FIL"), old);
  EXPECT_EQ(Bytes(Home() / "THB" / "THBTable.BAK"), old);
  // ...and without it the user is asked first; N leaves the file as it was.
  std::filesystem::remove(Home() / "THB" / "THBTable.BAK");
  // The backup was removed just before, so finding none after this run shows that answering N made
  // no new one.
  ASSERT_EQ(Run({"Alt-3", "Esc", "Alt-X", "N"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(Bytes(Home() / "THB" / "THBTable.FIL"), old);
  EXPECT_FALSE(std::filesystem::exists(Home() / "THB" / "THBTable.BAK"));
}

TEST_F(ThbinstHardDiskTest, APathThatCannotBeCreatedIsReportedAndNothingIsCopied) {
  std::ofstream(Home() / "FILE") << "in the way";
  struct Case {
    std::vector<ScriptEntry> keys;
  };
  // The first path names a plain file; the second has a missing parent, which is not created on
  // the way.
  const Case cases[] = {
      {{"Alt-3", "Ctrl-Y", "\\FILE", "Enter", "Esc"}},
      {{"Alt-3", "Ctrl-Y", "\\NO\\SUCH", "Enter", "Esc"}},
      {{"Alt-3", "Ctrl-Y", "\\..\\..", "Enter", "Esc"}},  // outside the drive
      {{"Alt-3", "Up", "Ctrl-Y", "E:", "Enter", "Esc"}},  // an unmapped drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    ASSERT_EQ(Run(c.keys).end, ThbinstEnd::kKeysRanOut);
    EXPECT_EQ(Cells(25, 1, static_cast<int>(kUnableToCreatePath.size())),
              std::string(kUnableToCreatePath));
    EXPECT_EQ(session().directory, Work().string());
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Home()), {}), 1);
}

// No path leaves its drive through a symbolic link either: a linked ~/THB (or a linked directory
// on the way) that leads out of the home directory is refused like "..", and nothing is written
// where it leads; a link that stays inside the drive is followed.
TEST_F(ThbinstHardDiskTest, ALinkThatLeadsOutOfTheDriveIsRefused) {
  struct Case {
    std::vector<ScriptEntry> keys;
  };
  const std::filesystem::path outside = directory() / "outside";
  std::filesystem::create_directory(outside);
  std::filesystem::create_directory_symlink(outside, Home() / "THB");
  std::filesystem::create_directory_symlink(outside, Home() / "LINKED");
  const Case cases[] = {
      {{"Alt-3", "Esc", "Y"}},                                      // the default C:\THB
      {{"Alt-3", "Ctrl-Y", "\\LINKED\\SUB", "Enter", "Esc", "Y"}},  // a new name behind a link
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    ASSERT_EQ(Run(c.keys).end, ThbinstEnd::kKeysRanOut);
    EXPECT_EQ(Cells(25, 1, static_cast<int>(kUnableToCreatePath.size())),
              std::string(kUnableToCreatePath));
    EXPECT_EQ(session().directory, Work().string());
    EXPECT_TRUE(std::filesystem::is_empty(outside));
  }

  // Inside the drive, a link is no way out.
  std::filesystem::create_directory(Home() / "REAL");
  std::filesystem::remove(Home() / "THB");
  std::filesystem::create_directory_symlink(Home() / "REAL", Home() / "THB");
  ASSERT_EQ(Run({"Alt-3", "Esc", "Alt-F", "C", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(Text(Home() / "REAL" / "thb"), "the records program");
}

TEST_F(ThbinstHardDiskTest, ADirectoryWhoseTableAnotherProgramHoldsIsNotTakenOver) {
  std::filesystem::create_directories(Home() / "THB");
  PosixFileSystem files;
  std::unique_ptr<TableLock> other;
  // The lock is taken through a second file system object in this same process and is held until
  // other is reset.
  ASSERT_TRUE(LockTableForWriting(files, (Home() / "THB").string(), &other).ok());
  ASSERT_EQ(Run({"Alt-3", "Esc"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(25, 1, static_cast<int>(kTableInUse.size())), std::string(kTableInUse));
  EXPECT_EQ(session().directory, Work().string());
  // Repeating the same keys after the release shows that the lock alone caused the refusal.
  other.reset();
  ASSERT_EQ(Run({"Alt-3", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(Bytes(Home() / "THB" / "THBTable.FIL"), DefaultTableBytes());
}

TEST_F(ThbinstHardDiskTest, AFailingCopyIsReportedAndTheRunGoesOn) {
  // The first file made is the start's trial of the directory.
  FailAt(FileOp::kCreate, 2, Fault::kNoSpace);
  ASSERT_EQ(Run({"Alt-3", "Esc"}).end, ThbinstEnd::kKeysRanOut);
  const std::string message = "Unable to copy THB.EXE......Esc acknowledge";
  EXPECT_EQ(Cells(25, 1, static_cast<int>(message.size())), message);
  ASSERT_EQ(Run({"Alt-3", "Esc", "Esc", "Alt-F", "C", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_FALSE(std::filesystem::exists(Home() / "THB" / "thb"));
  EXPECT_FALSE(std::filesystem::exists(Home() / "THB" / "thbinst"));
  EXPECT_EQ(Bytes(Home() / "THB" / "THBTable.FIL"), DefaultTableBytes());
}

}  // namespace
}  // namespace thb

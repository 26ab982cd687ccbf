/*
 * Takes InstallerTable through the installer's runs on real files: load with UpdateExistingFile or
 * start over with CreateNewFile, then store with WriteTableFile. Results are checked as whole
 * files, the table and its backup, so a single changed byte shows. Beside the bytes, the tests
 * follow the two marks, and RecordsAtRisk, which tells how many records on disk a write would
 * lose. The last test arms faults in fs_ to see that a write that fails halfway does no damage.
 */
#include "installer/installer_table.h"

#include <gtest/gtest.h>

#include "tests/installer/installer_fixture.h"

namespace thb {
namespace {

class InstallerTableTest : public testing::InstallerFileTest {
 protected:
  // No list is created here, so the expected bytes hold the default definitions and no records.
  std::vector<uint8_t> DefaultFileBytes() {
    TableState state;
    state.definitions = DefaultTable();
    return EncodeTable(state);
  }
  InstallerTable table_;
};

// A failed load must leave the table as it was constructed: default definitions, with the new-file
// mark already set.
TEST_F(InstallerTableTest, UpdateWithNoFileChangesNothing) {
  EXPECT_TRUE(UpdateExistingFile(fs_, dir(), table_).IsNotFound());
  EXPECT_EQ(table_.definitions, DefaultTable());
  EXPECT_TRUE(table_.new_file_mark);
  EXPECT_FALSE(table_.loaded_mark);
  EXPECT_EQ(RecordsAtRisk(fs_, dir(), table_), 0u);
}

TEST_F(InstallerTableTest, CreateAndQuitWritesTheDefaultTable) {
  CreateNewFile(fs_, dir(), table_);
  EXPECT_FALSE(table_.loaded_mark);
  ASSERT_TRUE(WriteTableFile(fs_, dir(), table_).ok());
  const std::vector<uint8_t> bytes = ReadBytes(Path("THBTable.FIL"));
  EXPECT_EQ(bytes.size(), kEmptyTableFileSize);
  EXPECT_EQ(bytes, DefaultFileBytes());
  // There was no earlier file to keep, so no backup may appear, and the working file must be gone
  // after a successful write.
  EXPECT_FALSE(Exists(Path("THBTable.BAK")));
  EXPECT_FALSE(Exists(Path("THBTable.NEW")));
}

TEST_F(InstallerTableTest, UpdateAndQuitKeepsEveryByteAndTheOldFileAsBackup) {
  // Renaming menu 4 makes the file differ from the defaults; writing default definitions back
  // would then fail the byte comparison.
  WriteTable("", 30, "THBTable.FIL",
             [](TableDefinitions& d) { d.choice_table.name(4).Assign("X"); });
  const std::vector<uint8_t> old = ReadBytes(Path("THBTable.FIL"));
  ASSERT_TRUE(UpdateExistingFile(fs_, dir(), table_).ok());
  EXPECT_FALSE(table_.new_file_mark);
  EXPECT_TRUE(table_.loaded_mark);
  EXPECT_EQ(table_.definitions.choice_table.name(4).str(), "X");
  EXPECT_EQ(RecordsAtRisk(fs_, dir(), table_), 0u);
  ASSERT_TRUE(WriteTableFile(fs_, dir(), table_).ok());
  EXPECT_EQ(ReadBytes(Path("THBTable.FIL")), old);
  EXPECT_EQ(ReadBytes(Path("THBTable.BAK")), old);
}

TEST_F(InstallerTableTest, ASecondRunReplacesTheBackup) {
  WriteTable("", 3);
  const std::vector<uint8_t> first = ReadBytes(Path("THBTable.FIL"));
  ASSERT_TRUE(UpdateExistingFile(fs_, dir(), table_).ok());
  table_.definitions.printer_codes.lines_per_page = 66;
  ASSERT_TRUE(WriteTableFile(fs_, dir(), table_).ok());
  const std::vector<uint8_t> second = ReadBytes(Path("THBTable.FIL"));
  EXPECT_NE(second, first);
  EXPECT_EQ(second.size(), first.size());  // the records came along

  // A fresh table plays the second run, so the 66 can only come from the file and not from table_.
  InstallerTable next;
  ASSERT_TRUE(UpdateExistingFile(fs_, dir(), next).ok());
  EXPECT_EQ(next.definitions.printer_codes.lines_per_page, 66);
  ASSERT_TRUE(WriteTableFile(fs_, dir(), next).ok());
  // The backup goes back one run only: it now holds the second file, and the first is gone.
  EXPECT_EQ(ReadBytes(Path("THBTable.BAK")), second);
  EXPECT_EQ(ReadBytes(Path("THBTable.FIL")), second);
}

TEST_F(InstallerTableTest, RecordsAtRiskCountsWhatANewFileWouldDrop) {
  WriteTable("", 5);
  WriteTable("other", 3);
  EXPECT_EQ(RecordsAtRisk(fs_, dir(), table_), 5u);
  // With a file present both marks end up set, whereas without one loaded_mark stays clear. The
  // five records still count, since a new file would not carry them.
  CreateNewFile(fs_, dir(), table_);
  EXPECT_TRUE(table_.loaded_mark);
  EXPECT_TRUE(table_.new_file_mark);
  EXPECT_EQ(RecordsAtRisk(fs_, dir(), table_), 5u);

  ASSERT_TRUE(UpdateExistingFile(fs_, dir(), table_).ok());
  // Once loaded, the five records would be written back to the same file, so none are lost.
  EXPECT_EQ(RecordsAtRisk(fs_, dir(), table_), 0u);
  // The same directory by another name is the same file.
  EXPECT_EQ(RecordsAtRisk(fs_, dir() + "/other/..", table_), 0u);
  // Written elsewhere, the loaded records go there, and the file found there would lose its own.
  EXPECT_EQ(RecordsAtRisk(fs_, Path("other"), table_), 3u);
  EXPECT_EQ(RecordsAtRisk(fs_, Path("none"), table_), 0u);
}

// Needs a file system that tells upper from lower case; elsewhere the last check would find
// THBTABLE.FIL under the other spelling.
TEST_F(InstallerTableTest, AFileFoundUnderAnotherCaseIsUpdatedUnderItsName) {
  WriteTable("", 2, "THBTABLE.FIL");
  const std::vector<uint8_t> old = ReadBytes(Path("THBTABLE.FIL"));
  ASSERT_TRUE(UpdateExistingFile(fs_, dir(), table_).ok());
  ASSERT_TRUE(WriteTableFile(fs_, dir(), table_).ok());
  EXPECT_EQ(ReadBytes(Path("THBTABLE.FIL")), old);
  EXPECT_FALSE(Exists(Path("THBTable.FIL")));
}

TEST_F(InstallerTableTest, AFailedWriteLeavesTheOldFile) {
  WriteTable("", 4);
  const std::vector<uint8_t> old = ReadBytes(Path("THBTable.FIL"));
  ASSERT_TRUE(UpdateExistingFile(fs_, dir(), table_).ok());
  for (FileOp op : {FileOp::kCreate, FileOp::kWrite, FileOp::kSync, FileOp::kRename}) {
    // Each round loads its own table, so nothing a failed write did to one can affect the next.
    InstallerTable table;
    ASSERT_TRUE(UpdateExistingFile(fs_, dir(), table).ok());
    // Armed only after the load, so the fault strikes the write. It is cleared before the next
    // round, whose load must succeed.
    fs_.FailAt(op, 1, Fault::kNoSpace);
    EXPECT_FALSE(WriteTableFile(fs_, dir(), table).ok()) << static_cast<int>(op);
    fs_.ClearFaults();
    EXPECT_EQ(ReadBytes(Path("THBTable.FIL")), old) << static_cast<int>(op);
    EXPECT_FALSE(Exists(Path("THBTable.NEW"))) << static_cast<int>(op);
  }
}

}  // namespace
}  // namespace thb

// thb against what its table file may meet: files that are no table refused before anything is
// drawn, a damaged table kept as THBTable.DMG before its first save, and the end a signal asks
// for (a closed window, kill) saving what was changed, as leaving does.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "main/core/thb_program.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

class ThbTrust : public ThbHarness {
 protected:
  bool Exists(const char* name) const { return std::filesystem::exists(directory() / name); }
  bool ScreenBlank() const { return Text().find_first_not_of(" \n") == std::string::npos; }
};

// Into "Insurance Policies", a record added (its first field typed, the rest left), Esc.
const std::vector<ScriptEntry> kAddARecord = {"Enter", "Enter", "F2",    "Acme Mutual",
                                              "Enter", "Enter", "Enter", "Enter",
                                              "Enter", "Enter", "Enter", "Esc"};

TEST_F(ThbTrust, AFileThatIsNoTableIsRefusedBeforeAnythingIsDrawn) {
  std::mt19937 random(7);
  std::vector<uint8_t> noise(4000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random() % 200 + 30);
  const std::vector<std::vector<uint8_t>> files = {
      {}, {21}, {16, 1, 2, 3}, noise, std::vector<uint8_t>(100000, 0)};
  for (const std::vector<uint8_t>& bytes : files) {
    SCOPED_TRACE(bytes.size());
    WriteTableBytes(bytes);
    const ThbOutcome out = Run({"Enter", "End", "Enter"});
    EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
    EXPECT_EQ(out.exit_code, kExitRefused);
    EXPECT_EQ(out.note, std::string(kTableDamaged) + "\n");
    EXPECT_TRUE(ScreenBlank());
    EXPECT_EQ(console().keys_left(), 3u);
    EXPECT_EQ(FileBytes(), bytes);
    EXPECT_FALSE(Exists("THBTable.NEW"));
  }
}

// A table file that is there but cannot be opened is no missing one: "not found" and its advice
// to make one would have it replaced. thb says the system's reason and leaves it alone.
TEST_F(ThbTrust, ATableThatCannotBeOpenedIsRefusedWithTheReasonNotCalledMissing) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  RefuseOpening("THBTable.FIL");
  const ThbOutcome out = Run({"Enter", "End", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitRefused);
  EXPECT_EQ(out.note.rfind(std::string(kTableUnreadable) + " (", 0), 0u) << out.note;
  EXPECT_NE(out.note.find("Permission denied"), std::string::npos) << out.note;
  EXPECT_EQ(out.note.find("not found"), std::string::npos) << out.note;
  EXPECT_TRUE(ScreenBlank());
  EXPECT_EQ(FileBytes(), before);
  EXPECT_FALSE(Exists("THBTable.NEW"));

  // Where there is no file at all, it is still "not found".
  ClearFaults();
  std::filesystem::remove(TablePath());
  EXPECT_NE(Run({"x"}).note.find("THBTABLE.FIL not found"), std::string::npos);
}

TEST_F(ThbTrust, ADamagedTableIsKeptBeforeItsFirstSaveAndTheUserToldOnce) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  std::vector<uint8_t> damaged = EncodeTable(state);
  damaged.insert(damaged.begin() + kHeaderSize, {99, 98});  // stray bytes before the records
  WriteTableBytes(damaged);

  // Leaving without a change keeps nothing and says nothing.
  ThbOutcome out = Run({"Enter", "End", "Enter"});
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_FALSE(Exists("THBTable.DMG"));
  EXPECT_EQ(out.note, "");
  EXPECT_EQ(FileBytes(), damaged);

  std::vector<ScriptEntry> keys = kAddARecord;
  for (const char* k : {"F10", "End", "Enter"}) keys.emplace_back(k);
  out = Run(keys);
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_EQ(FileBytes("THBTable.DMG"), damaged);
  EXPECT_EQ(out.note, std::string(kDamagedTableKept) + "\n");
  TableState saved;
  LoadReport report;
  PosixFileSystem files;
  ASSERT_TRUE(LoadTable(files, directory().string(), saved, &report).ok());
  EXPECT_FALSE(report.damaged());
  EXPECT_EQ(saved.list(0)->size(), 1u);

  // The saved table is whole: the next run keeps nothing again.
  std::filesystem::remove(directory() / "THBTable.DMG");
  out = Run(keys);
  EXPECT_EQ(out.note, "");
  EXPECT_FALSE(Exists("THBTable.DMG"));
}

TEST_F(ThbTrust, ADamagedTableThatCannotBeKeptIsNotReplaced) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  std::vector<uint8_t> damaged = EncodeTable(state);
  damaged.pop_back();  // the end block cut short
  WriteTableBytes(damaged);
  FailAt(FileOp::kLink, 1, Fault::kNoSpace);
  std::vector<ScriptEntry> keys = kAddARecord;
  for (const char* k : {"F10", "End", "Enter", "Q", "Y"}) keys.emplace_back(k);
  const ThbOutcome out = Run(keys);
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, kExitDiskError);
  EXPECT_EQ(FileBytes(), damaged);
  EXPECT_FALSE(Exists("THBTable.DMG"));
}

TEST_F(ThbTrust, ASignalEndsTheRunAsLeavingDoesSavingWhatWasChanged) {
  const struct {
    int signal;
    const char* line;
  } cases[] = {
      {SIGHUP, "THB ended on SIGHUP (the terminal was closed): the changed records were saved.\n"},
      {SIGTERM, "THB ended on SIGTERM: the changed records were saved.\n"},
      {SIGINT, "THB ended on SIGINT: the changed records were saved.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    WriteDefaultTable();
    SignalWhenKeysRunOut(c.signal);
    // The record is added and the user is in the data window when the window is closed.
    const ThbOutcome out = Run(kAddARecord);
    EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
    EXPECT_EQ(out.exit_code, kExitOk);
    EXPECT_EQ(out.signal, c.signal);
    EXPECT_EQ(out.note, c.line);
    TableState saved;
    PosixFileSystem files;
    ASSERT_TRUE(LoadTable(files, directory().string(), saved).ok());
    ASSERT_EQ(saved.list(0)->size(), 1u);
    EXPECT_EQ((*saved.list(0))[0].text.str().substr(0, 11), "Acme Mutual");
    EXPECT_FALSE(Exists("THBTable.NEW"));
  }
}

TEST_F(ThbTrust, ARecordBeingTypedWhenTheWindowClosesIsKeptWithItsFinishedFields) {
  WriteDefaultTable();
  SignalWhenKeysRunOut(SIGHUP);
  // The first field done, the second being typed when the window closes.
  const ThbOutcome out = Run({"Enter", "Enter", "F2", "Acme Mutual", "Enter", "P-77"});
  EXPECT_EQ(out.note,
            "THB ended on SIGHUP (the terminal was closed): the changed records were saved.\n");
  TableState saved;
  PosixFileSystem files;
  ASSERT_TRUE(LoadTable(files, directory().string(), saved).ok());
  ASSERT_EQ(saved.list(0)->size(), 1u);
  const std::string text = (*saved.list(0))[0].text.str();
  EXPECT_EQ(text.substr(0, 11), "Acme Mutual");
  EXPECT_EQ(text.find("P-77"), std::string::npos) << "the field in hand keeps what it held";
}

TEST_F(ThbTrust, ABlankRecordInHandIsNotKept) {
  WriteDefaultTable();
  const auto before = FileTime();
  SignalWhenKeysRunOut(SIGHUP);
  const ThbOutcome out = Run({"Enter", "Enter", "F2"});
  EXPECT_EQ(out.note,
            "THB ended on SIGHUP (the terminal was closed): nothing had changed, THBTABLE.FIL is "
            "as it was.\n");
  EXPECT_EQ(FileTime(), before);
}

TEST_F(ThbTrust, ARecordBeingModifiedWhenTheWindowClosesKeepsWhatWasTyped) {
  WriteTable(DefaultTable(), {{0, "Acme Insurance"}});
  SignalWhenKeysRunOut(SIGHUP);
  // Modify: the company blanked and typed anew, then the window closes in the next field.
  const ThbOutcome out = Run({"Enter", "Enter", "F4", "Ctrl-End", "Zenith Life", "Enter"});
  EXPECT_EQ(out.exit_code, kExitOk);
  TableState saved;
  PosixFileSystem files;
  ASSERT_TRUE(LoadTable(files, directory().string(), saved).ok());
  ASSERT_EQ(saved.list(0)->size(), 1u);
  EXPECT_NE((*saved.list(0))[0].text.str().find("Zenith Life"), std::string::npos)
      << (*saved.list(0))[0].text.str();
}

TEST_F(ThbTrust, ASignalWithNothingChangedLeavesTheFileUntouched) {
  WriteDefaultTable();
  const auto before = FileTime();
  SignalWhenKeysRunOut(SIGTERM);
  const ThbOutcome out = Run({"Enter", "Down"});
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.note, "THB ended on SIGTERM: nothing had changed, THBTABLE.FIL is as it was.\n");
  EXPECT_EQ(FileTime(), before);
}

TEST_F(ThbTrust, ASignalWhoseSaveFailsSaysSoAndLeavesTheOldFile) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  SignalWhenKeysRunOut(SIGHUP);
  FailAt(FileOp::kWrite, 1, Fault::kNoSpace);  // a small table goes out in one write
  const ThbOutcome out = Run(kAddARecord);
  EXPECT_EQ(out.exit_code, kExitDiskError);
  EXPECT_EQ(out.note,
            "THB ended on SIGHUP (the terminal was closed): Disk Write Error: the changes could "
            "not be saved, THBTABLE.FIL is as it was.\n");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_FALSE(Exists("THBTable.NEW"));
}

}  // namespace
}  // namespace thb

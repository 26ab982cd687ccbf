// thb's saves keep the table they replace as a backup generation in THBBackups; one that
// cannot be made never stops the save, and the prompt says why there is none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

namespace fs = std::filesystem;

// Into "Insurance Policies", a record added, then out through "exit to DOS".
const KeyScript kAddARecordAndLeave = {"Enter", "Enter", "F2",    "Acme Mutual", "Enter",
                                       "Enter", "Enter", "Enter", "Enter",       "Enter",
                                       "Enter", "Esc",   "F10",   "End",         "Enter"};

class ThbBackups : public ThbHarness {
 protected:
  std::vector<fs::path> Generations() const {
    std::vector<fs::path> found;
    if (!fs::exists(directory() / "THBBackups")) return found;
    for (const auto& entry : fs::directory_iterator(directory() / "THBBackups")) {
      found.push_back(entry.path());
    }
    return found;
  }
  size_t RecordsSaved() {
    TableState saved;
    EXPECT_TRUE(LoadTable(files(), directory().string(), saved).ok());
    return saved.list(0)->size();
  }
};

TEST_F(ThbBackups, ASaveKeepsTheTableItReplaces) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  const ThbOutcome out = Run(kAddARecordAndLeave);
  ASSERT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_EQ(out.note, "");
  EXPECT_EQ(RecordsSaved(), 1u);
  const std::vector<fs::path> generations = Generations();
  ASSERT_EQ(generations.size(), 1u);
  EXPECT_EQ(generations[0].filename().string().rfind("THBTable_", 0), 0u);
  EXPECT_EQ(FileBytes("THBBackups/" + generations[0].filename().string()), before);

  // A run that changes nothing saves nothing, and keeps nothing.
  ASSERT_EQ(Run({"Enter", "End", "Enter"}).end, ThbEnd::kFinished);
  EXPECT_EQ(Generations().size(), 1u);
}

TEST_F(ThbBackups, ABackupThatCannotBeMadeIsToldAndTheRecordsAreSaved) {
  for (const FileOp op : {FileOp::kMakeDirectory, FileOp::kLink}) {
    fs::remove_all(directory() / "THBBackups");
    WriteDefaultTable();
    FailAt(op, 1, Fault::kNoSpace);
    const ThbOutcome out = Run(kAddARecordAndLeave);
    ClearFaults();
    ASSERT_EQ(out.end, ThbEnd::kFinished) << out.note;
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_NE(out.note.find("THB: no backup of the old table was kept ("), std::string::npos)
        << out.note;
    EXPECT_NE(out.note.find("; THBTABLE.FIL was saved."), std::string::npos) << out.note;
    EXPECT_EQ(RecordsSaved(), 1u);
    EXPECT_TRUE(Generations().empty());
  }
}

}  // namespace
}  // namespace thb

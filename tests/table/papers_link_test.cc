// The papers link: every writer of a record's text takes its papers along (a change, a delete
// and its undo, the layout operations, a subject deleted), records of one text never lose one
// another's papers, and the save writes the index with the table so that a save cut short at any
// step leaves a table and an index that agree once the next load has looked.
#include "table/papers_link.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/field_layout.h"
#include "table/subjects.h"
#include "table/table_backups.h"
#include "table/table_file.h"
#include "tests/support/subject_builder.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

using testing::MakeRecord;
using testing::ReadBytes;

// Which record texts (identities) of subject 0 hold each stored paper, "-" for a deleted one.
std::map<std::string, std::vector<std::string>> Owners(const PapersLink& link) {
  std::map<std::string, std::vector<std::string>> owners;
  for (const PaperEntry& e : link.index().entries) {
    owners[e.stored].push_back(e.of_deleted_record ? "-" + e.record_text : e.record_text);
  }
  return owners;
}

class PapersLinkTest : public ::testing::Test {
 protected:
  // Subject 0 holds the records `texts`; papers P000001 belongs to "Acme", P000002 to "Bell".
  void SetUp() override {
    state_ = testing::StateWithRecords(0);
    SubjectBuilder layout(state_.definitions.subject(0));
    layout.Clear();
    layout.Add(FieldType::kText, "Name", 10);
    ChooseRoutines(state_, 0);
    for (const char* text : {"Acme", "Bell", "Bell"}) AppendRecord(state_, MakeRecord(0, text));
    PaperEntry entry;
    entry.record_text = "Acme";
    entry.stored = "P000001.png";
    entry.shown = "tv.png";
    link().AddEntry(entry);
    entry.record_text = "Bell";
    entry.stored = "P000002.pdf";
    entry.shown = "receipt.pdf";
    link().AddEntry(entry);
  }
  PapersLink& link() { return state_.papers; }
  RecordList& list() { return *state_.list(0); }

  TableState state_;
};

TEST_F(PapersLinkTest, EveryWriterOfARecordTakesItsPapersAlong) {
  using Owned = std::map<std::string, std::vector<std::string>>;
  struct Case {
    const char* what;
    std::function<void(TableState&)> change;
    Owned owners;
  };
  const std::vector<Case> cases = {
      {"a change (F4)",
       [](TableState& s) { ReplaceRecordAt(s, 0, 0, MakeRecord(0, "Acme Ltd")); },
       {{"P000001.png", {"Acme Ltd"}}, {"P000002.pdf", {"Bell"}}}},
      {"blanks added at the end are the same record",
       [](TableState& s) { ReplaceRecordAt(s, 0, 0, MakeRecord(0, "Acme    ")); },
       {{"P000001.png", {"Acme"}}, {"P000002.pdf", {"Bell"}}}},
      {"one of two equal records changed: both keep the paper",
       [](TableState& s) { ReplaceRecordAt(s, 0, 1, MakeRecord(0, "Bell II")); },
       {{"P000001.png", {"Acme"}}, {"P000002.pdf", {"Bell", "Bell II"}}}},
      {"one of two equal records deleted: the other keeps it",
       [](TableState& s) { DeleteRecordAt(s, 0, 1); },
       {{"P000001.png", {"Acme"}}, {"P000002.pdf", {"Bell"}}}},
      {"a record deleted: its papers kept, marked",
       [](TableState& s) { DeleteRecordAt(s, 0, 0); },
       {{"P000001.png", {"-Acme"}}, {"P000002.pdf", {"Bell"}}}},
      {"deleted, then put back (undo)",
       [](TableState& s) {
         const Record acme = (*s.list(0))[0];
         DeleteRecordAt(s, 0, 0);
         InsertRecordAt(s, 0, 0, acme);
       },
       {{"P000001.png", {"Acme"}}, {"P000002.pdf", {"Bell"}}}},
      {"a field inserted in front of every record",
       [](TableState& s) {
         ASSERT_TRUE(InsertDefinition(s, 0, 1));
         ChangeFieldType(s, 0, 1, static_cast<uint8_t>(FieldType::kText));
         ResizeField(s, 0, 1, 3);
       },
       {{"P000001.png", {"   Acme"}}, {"P000002.pdf", {"   Bell"}}}},
      {"the subject deleted: its papers leave the index",
       [](TableState& s) { DeleteSubject(s, 0); },
       {}},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change(state_);
    EXPECT_EQ(Owners(link()), c.owners) << c.what;
    EXPECT_TRUE(link().dirty()) << c.what;
  }
}

TEST_F(PapersLinkTest, ARecordTakingAnothersOldTextDoesNotTakeItsPapers) {
  // Records "Acme" and "Bell" become "Bell" and "Cole" in one reshape: Acme's paper goes to the
  // new "Bell", Bell's to "Cole"; neither is handed on twice.
  state_.list(0)->Erase(2);
  const std::vector<std::string> before = link().Identities(0, state_.list(0));
  list()[0] = MakeRecord(0, "Bell");
  list()[1] = MakeRecord(0, "Cole");
  link().Reshaped(0, before, state_.list(0));
  EXPECT_EQ(Owners(link()), (std::map<std::string, std::vector<std::string>>{
                                {"P000001.png", {"Bell"}}, {"P000002.pdf", {"Cole"}}}));
}

class PapersSaveTest : public ::testing::Test {
 protected:
  PapersSaveTest() : faulty_(posix_) {
    state_ = testing::StateWithRecords(3);
    EXPECT_TRUE(SaveTable(posix_, dir_.path(), state_).ok());
    PaperEntry entry;
    entry.record_text = "record 1";
    entry.stored = "P000001.png";
    entry.shown = "tv.png";
    std::filesystem::create_directory(dir_.File("THBPapers"));
    testing::WriteBytes(dir_.File("THBPapers/P000001.png"), {1, 2, 3});
    PapersIndex index;
    index.entries.push_back(entry);
    const std::string text = FormatPapersIndex(index);
    testing::WriteBytes(dir_.File("THBPapers/THBPapers.IDX"),
                        std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string Table() const { return dir_.File("THBTable.FIL"); }
  // The table as a program finds it: loaded, and its papers with it (settled).
  TableState Open(PendingPapers* pending = nullptr) {
    TableState state;
    EXPECT_TRUE(LoadTable(posix_, dir_.path(), state).ok());
    EXPECT_TRUE(state.papers
                    .Load(
                        posix_, Table(), [&state] { return FingerprintOf(state); }, true, pending)
                    .ok());
    return state;
  }
  // Opens the table, changes "record 1" and saves through `fs`.
  Status ChangeAndSave(FileSystem& fs) {
    TableState state = Open();
    ReplaceRecordAt(state, 0, 1, MakeRecord(0, "record 1, changed"));
    BackupOutcome outcome;
    return SaveTableKeepingBackup(fs, dir_.path(), state, {.generations = 0, .now = {}}, &outcome);
  }
  std::string OwnerOfThePaper(TableState& state) {
    return state.papers.index().entries.at(0).record_text;
  }

  testing::TempDir dir_;
  PosixFileSystem posix_;
  FaultyFileSystem faulty_;
  TableState state_;
};

TEST_F(PapersSaveTest, TheIndexIsSavedWithTheTable) {
  ASSERT_TRUE(ChangeAndSave(posix_).ok());
  PendingPapers pending = PendingPapers::kFinished;
  TableState state = Open(&pending);
  EXPECT_EQ(pending, PendingPapers::kNone);
  EXPECT_EQ(OwnerOfThePaper(state), "record 1, changed");
  EXPECT_FALSE(testing::FileExists(dir_.File("THBPapers/THBPapers.PND")));
}

TEST_F(PapersSaveTest, ASaveCutShortLeavesATableAndAnIndexThatAgree) {
  // Without backups a save renames twice: the table into place, then the index.
  struct Case {
    const char* what;
    FileOp op;
    int nth;
    bool table_saved;
    PendingPapers settled;
  };
  for (const Case& c : std::vector<Case>{
           {"the pending index not written", FileOp::kWrite, 1, false, PendingPapers::kNone},
           {"the table not replaced", FileOp::kRename, 1, false, PendingPapers::kNone},
           {"cut between the table and the index", FileOp::kRename, 2, true,
            PendingPapers::kFinished},
       }) {
    const std::vector<uint8_t> table_before = ReadBytes(Table());
    faulty_.ClearFaults();
    faulty_.FailAt(c.op, c.nth);
    const Status saved = ChangeAndSave(faulty_);
    faulty_.ClearFaults();
    EXPECT_EQ(saved.ok(), c.table_saved) << c.what << ": " << saved.ToString();
    EXPECT_EQ(ReadBytes(Table()) != table_before, c.table_saved) << c.what;
    PendingPapers pending = PendingPapers::kNone;
    TableState state = Open(&pending);
    EXPECT_EQ(pending, c.settled) << c.what;
    EXPECT_EQ(OwnerOfThePaper(state), c.table_saved ? "record 1, changed" : "record 1") << c.what;
    EXPECT_FALSE(testing::FileExists(dir_.File("THBPapers/THBPapers.PND"))) << c.what;
    if (c.table_saved) {  // back as it was for the next case
      ReplaceRecordAt(state, 0, 1, MakeRecord(0, "record 1"));
      BackupOutcome outcome;
      ASSERT_TRUE(SaveTableKeepingBackup(posix_, dir_.path(), state, {.generations = 0, .now = {}},
                                         &outcome)
                      .ok());
    }
  }
}

TEST_F(PapersSaveTest, EveryFailingCallOfASaveLeavesATableAndAnIndexThatAgree) {
  // Counted in a clean save, then each call of each kind failed in turn: whatever the save
  // reports, the next open finds the paper with the record the table file holds.
  faulty_.ClearFaults();
  std::array<int, kFileOpCount> calls{};
  {
    const std::array<int, kFileOpCount> before = [&] {
      std::array<int, kFileOpCount> counted{};
      for (size_t op = 0; op < kFileOpCount; ++op) counted[op] = faulty_.Calls(FileOp(op));
      return counted;
    }();
    ASSERT_TRUE(ChangeAndSave(faulty_).ok());
    for (size_t op = 0; op < kFileOpCount; ++op) {
      calls[op] = faulty_.Calls(FileOp(op)) - before[op];
    }
  }
  for (size_t op = 0; op < kFileOpCount; ++op) {
    for (int nth = 1; nth <= calls[op]; ++nth) {
      for (const Fault fault : {Fault::kIoError, Fault::kNoSpace}) {
        SCOPED_TRACE("op " + std::to_string(op) + " call " + std::to_string(nth));
        // Back to the table of "record 1" and its paper.
        {
          TableState state = Open();
          if (state.list(0)->size() > 1 && (*state.list(0))[1].text.view() != "record 1") {
            ReplaceRecordAt(state, 0, 1, MakeRecord(0, "record 1"));
            BackupOutcome outcome;
            ASSERT_TRUE(SaveTableKeepingBackup(posix_, dir_.path(), state,
                                               {.generations = 0, .now = {}}, &outcome)
                            .ok());
          }
        }
        const std::vector<uint8_t> table_before = ReadBytes(Table());
        faulty_.ClearFaults();
        faulty_.FailAt(FileOp(op), nth, fault);
        const Status saved = ChangeAndSave(faulty_);
        faulty_.ClearFaults();
        const bool replaced = ReadBytes(Table()) != table_before;
        if (saved.ok()) {
          EXPECT_TRUE(replaced) << "told saved, and it is";
        }
        TableState state = Open();
        EXPECT_EQ(OwnerOfThePaper(state), replaced ? "record 1, changed" : "record 1")
            << saved.ToString();
        EXPECT_FALSE(testing::FileExists(dir_.File("THBPapers/THBPapers.PND")));
      }
    }
  }
}

TEST_F(PapersSaveTest, APendingIndexOfATableNeverSavedIsDropped) {
  TableState state = Open();
  ReplaceRecordAt(state, 0, 1, MakeRecord(0, "never saved"));
  ASSERT_TRUE(state.papers.WritePending(posix_, FingerprintOf(state)).ok());
  PendingPapers pending = PendingPapers::kNone;
  TableState again = Open(&pending);
  EXPECT_EQ(pending, PendingPapers::kDropped);
  EXPECT_EQ(OwnerOfThePaper(again), "record 1");
}

TEST_F(PapersSaveTest, ATableWithoutPapersIsSavedAsBeforeAndGetsNoFolder) {
  std::filesystem::remove_all(dir_.File("THBPapers"));
  TableState state = Open();
  ReplaceRecordAt(state, 0, 1, MakeRecord(0, "changed"));
  BackupOutcome outcome;
  ASSERT_TRUE(
      SaveTableKeepingBackup(posix_, dir_.path(), state, {.generations = 0, .now = {}}, &outcome)
          .ok());
  EXPECT_FALSE(testing::FileExists(dir_.File("THBPapers")));
}

}  // namespace
}  // namespace thb

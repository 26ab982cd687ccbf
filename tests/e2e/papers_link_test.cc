// A record's papers stay with it through everything thb does to its text: a modify (F4) of any
// field, a delete and its undo (F7), the layout editor's insert above and resize, and a second
// table without papers is saved as before, with no papers folder made for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fields/record_text.h"
#include "table/papers_index.h"
#include "table/record_papers.h"
#include "table/table_file.h"
#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

namespace fs = std::filesystem;

class PapersLinkRun : public FormulaHarness {
 protected:
  PapersLinkRun() : table_(DefaultTable()) {
    household_ = SubjectIndex(table_, "Household Inventory");
  }

  // Opening the subject sorts them: the Kitchen toaster first, then the sofa.
  void WriteHousehold() {
    WriteTable(table_, {{household_, ItemText("Living Room", "Sofa")},
                        {household_, ItemText("Kitchen", "Toaster")}});
  }
  std::string ItemText(const char* location, const char* item) const {
    return RecordText(table_.subject(household_), {{1, location}, {2, item}, {7, "4500"}});
  }
  // Adds a paper to the record of `item` as the table now holds it, through the tool's way.
  void AddPaperTo(const std::string& item, const std::string& name) {
    PosixFileSystem posix;
    std::ofstream(directory() / name, std::ios::binary) << "bytes of " << name;
    TableState state;
    ASSERT_TRUE(LoadTable(posix, directory().string(), state).ok());
    const Record* record = Find(state, item);
    ASSERT_NE(record, nullptr) << item;
    PaperEntry added;
    ASSERT_TRUE(AddPaper(posix, TablePath().string(), {household_, record->text.str()},
                         (directory() / name).string(), kMostPaperBytes, &added)
                    .ok());
  }
  const Record* Find(const TableState& state, const std::string& item) const {
    for (const Record& record : *state.list(household_)) {
      if (Trimmed(FieldCharacters(state.definitions.subject(household_), ItemLine(state),
                                  record.text)) == item) {
        return &record;
      }
    }
    return nullptr;
  }
  // The line of the Item field (the layout editor may move it).
  static int ItemLine(const TableState& state) {
    const SubjectDefinition& subject = state.definitions.subject(kHousehold);
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      if (subject.field(j).title.view() == "Item:") return j;
    }
    return 2;
  }
  static std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
  }
  // Each paper's shown name with the Item of the record of the saved table that holds it,
  // "(deleted)" for one kept for a deleted record, "(none)" for one that lost its record.
  std::map<std::string, std::string> Owners() {
    PosixFileSystem posix;
    TableState state;
    EXPECT_TRUE(LoadTable(posix, directory().string(), state).ok());
    PapersIndex index;
    EXPECT_TRUE(ReadPapersIndex(posix, (directory() / "THBPapers").string(), &index).ok());
    EXPECT_FALSE(fs::exists(directory() / "THBPapers" / "THBPapers.PND"));
    std::map<std::string, std::string> owners;
    for (const PaperEntry& entry : index.entries) {
      std::string owner = entry.of_deleted_record ? "(deleted)" : "(none)";
      for (const Record& record : *state.list(household_)) {
        if (entry.BelongsTo(household_, record.text.view())) {
          owner = Trimmed(
              FieldCharacters(state.definitions.subject(household_), ItemLine(state), record.text));
        }
      }
      owners[entry.shown] += owners[entry.shown].empty() ? owner : "+" + owner;
    }
    return owners;
  }
  KeyScript Open() const { return OpenSubject(table_, "Household Inventory"); }
  static constexpr int kHousehold = 2;

  TableDefinitions table_;
  int household_ = 0;
};

// From the data window: back to the main menu and out through "exit to DOS".
const KeyScript kLeave = {"F10", "End", "Enter"};

TEST_F(PapersLinkRun, ThePapersGoWhereTheRecordsTextGoes) {
  using Owned = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    KeyScript keys;
    Owned owners;
  };
  // The toaster is the first record shown; its item is the second field, and what is typed in
  // it takes the place of what it held.
  const std::vector<Case> cases = {
      {"modify (F4) of the item",
       {"F4", "Enter", "Bread Toaster", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
        "Enter"},
       {{"photo.png", "Bread Toaster"}, {"receipt.pdf", "Sofa"}}},
      {"delete (F6)", {"F6"}, {{"photo.png", "(deleted)"}, {"receipt.pdf", "Sofa"}}},
      {"delete, then undo (F7)", {"F6", "F7"}, {{"photo.png", "Toaster"}, {"receipt.pdf", "Sofa"}}},
      {"modify, then undo",
       {"F4", "Enter", "Old Kettle", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
        "F7"},
       {{"photo.png", "Toaster"}, {"receipt.pdf", "Sofa"}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(directory() / "THBPapers");
    WriteHousehold();
    AddPaperTo("Toaster", "photo.png");
    AddPaperTo("Sofa", "receipt.pdf");
    const ThbOutcome out = Run({Open(), c.keys, kLeave});
    ASSERT_EQ(out.end, ThbEnd::kFinished) << c.what << "\n" << Text();
    EXPECT_EQ(Owners(), c.owners) << c.what;
  }
}

TEST_F(PapersLinkRun, TheLayoutEditorsInsertAboveAndResizeKeepThePapers) {
  WriteHousehold();
  AddPaperTo("Toaster", "photo.png");
  AddPaperTo("Sofa", "receipt.pdf");
  AddPaperTo("Sofa", "sofa.jpg");
  // System Defaults, the editor on Household Inventory (the third subject): a text field of 2
  // inserted on line 1, then Item (now line 3) widened from 20 to 25; out of the editor, the
  // menu and thb.
  const KeyScript keys = {"Enter", "End",  "Up",  "Enter", "Down", "Down",      "Enter",
                          "Alt-I", "New:", "Tab", "Down",  "Down", "Down",      "Down",
                          "Enter", "2",    "Tab", "Down",  "Down", "Shift-Tab", "25",
                          "Tab",   "Esc",  "Esc", "End",   "Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kFinished) << Text();
  PosixFileSystem posix;
  TableState saved;
  ASSERT_TRUE(LoadTable(posix, directory().string(), saved).ok());
  const SubjectDefinition& subject = saved.definitions.subject(household_);
  ASSERT_EQ(subject.field(1).title.view(), "New:");
  ASSERT_EQ(subject.field(3).length, 25) << "the item widened";
  EXPECT_EQ(Owners(),
            (std::map<std::string, std::string>{
                {"photo.png", "Toaster"}, {"receipt.pdf", "Sofa"}, {"sofa.jpg", "Sofa"}}));
}

TEST_F(PapersLinkRun, APaperAddedInTheWindowAfterAModifyGoesWithTheChangedRecord) {
  WriteHousehold();
  AddPaperTo("Toaster", "photo.png");
  std::ofstream(directory() / "note.txt") << "bought 2019";
  // The toaster changed, then its papers window (F9): the paper it had is listed, one is added.
  const KeyScript keys = {"F4",
                          "Enter",
                          "Bread Toaster",
                          "Enter",
                          "Enter",
                          "Enter",
                          "Enter",
                          "Enter",
                          "Enter",
                          "Enter",
                          "F9",
                          "Ins",
                          (directory() / "note.txt").string(),
                          "Enter"};
  ASSERT_EQ(Run({Open(), keys, {"Esc"}, kLeave}).end, ThbEnd::kFinished);
  EXPECT_EQ(Owners(), (std::map<std::string, std::string>{{"photo.png", "Bread Toaster"},
                                                          {"note.txt", "Bread Toaster"}}));
}

TEST_F(PapersLinkRun, ATableWithoutPapersIsSavedAsBeforeWithNoPapersFolder) {
  WriteHousehold();
  ASSERT_EQ(Run({Open(), {"F6"}, kLeave}).end, ThbEnd::kFinished);
  EXPECT_FALSE(fs::exists(directory() / "THBPapers"));
  EXPECT_FALSE(fs::exists(directory() / "THBBackups" / "papers"));
}

}  // namespace
}  // namespace thb

// A record's papers in thb as the user meets them: F9 in Household Inventory's data window,
// the list, adding a file typed in with Tab completing its names, what cannot be added, removing
// after the question, a picture shown and the screen back after a key, a PDF without a desktop,
// and the record counter's mark.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "table/record_papers.h"
#include "table/table_file.h"
#include "tests/e2e/formula_harness.h"
#include "tests/support/test_pictures.h"

namespace thb {
namespace {

namespace fs = std::filesystem;

constexpr char kMark = '\xFE';  // code page 437's small square

class PapersWindowRun : public FormulaHarness {
 protected:
  PapersWindowRun() : table_(DefaultTable()) {
    household_ = SubjectIndex(table_, "Household Inventory");
    // No desktop: a paper that is no picture is told by its place.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }

  // Two records; opening the subject sorts them: the Kitchen toaster first, then the sofa.
  void WriteHousehold() {
    WriteTable(table_, {{household_, ItemText("Living Room", "Sofa")},
                        {household_, ItemText("Kitchen", "Toaster")}});
  }
  std::string ItemText(const char* location, const char* item) const {
    return RecordText(table_.subject(household_), {{1, location}, {2, item}, {7, "4500"}});
  }
  // The record's text as thb holds it once loaded (its used characters).
  PaperOwner Owner(size_t index) {
    PosixFileSystem posix;
    TableState state;
    EXPECT_TRUE(LoadTable(posix, directory().string(), state).ok());
    SortList(state, household_);
    return {household_, (*state.list(household_))[index].text.str()};
  }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(directory() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void AddBeforeTheRun(size_t index, const std::string& name) {
    PosixFileSystem posix;
    PaperEntry added;
    ASSERT_TRUE(AddPaper(posix, TablePath().string(), Owner(index), (directory() / name).string(),
                         kMostPaperBytes, &added)
                    .ok());
  }
  std::vector<PaperEntry> PapersOf(size_t index) {
    PosixFileSystem posix;
    PapersIndex papers;
    EXPECT_TRUE(ReadPapersIndex(posix, (directory() / "THBPapers").string(), &papers).ok());
    std::vector<PaperEntry> found;
    const PaperOwner owner = Owner(index);
    for (const PaperEntry* e : papers.PapersOf(owner.subject, owner.text)) found.push_back(*e);
    return found;
  }
  KeyScript OpenPapers() const { return {OpenSubject(table_, "Household Inventory"), {"F9"}}; }
  bool Shows(const std::string& text) const { return Text().find(text) != std::string::npos; }
  // What the window says on its last three rows, as one line.
  std::string Said() const {
    std::string said;
    for (int row = 18; row <= 20; ++row) {
      std::string line = RowBytes(row).substr(4, 72);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) said += (said.empty() ? "" : " ") + line;
    }
    return said;
  }
  // The record counter's line, as code page 437 bytes.
  std::string CounterLine() const { return RowBytes(24); }

  TableDefinitions table_;
  int household_ = 0;
};

TEST_F(PapersWindowRun, ListsTheRecordsPapersWithNameKindSizeAndDate) {
  WriteHousehold();
  WriteFile("photo.png", MakePng(20, 10));
  WriteFile("receipt.pdf", {'%', 'P', 'D', 'F'});
  AddBeforeTheRun(0, "photo.png");
  AddBeforeTheRun(0, "receipt.pdf");
  ASSERT_EQ(Run(OpenPapers()).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Papers of Kitchen"));
  EXPECT_TRUE(Shows("Name")) << Text();
  const std::string png_size = std::to_string(MakePng(20, 10).size());
  int photo_row = 0;
  for (int row = 1; row <= 25; ++row) {
    if (Row(row).find("photo.png") != std::string::npos) photo_row = row;
  }
  ASSERT_NE(photo_row, 0) << Text();
  EXPECT_NE(Row(photo_row).find("PNG picture"), std::string::npos);
  EXPECT_NE(Row(photo_row).find(" " + png_size + " "), std::string::npos) << Row(photo_row);
  EXPECT_TRUE(std::regex_search(Row(photo_row), std::regex("[01][0-9]/[0-3][0-9]/[0-9][0-9]")));
  EXPECT_NE(Row(photo_row + 1).find("receipt.pdf"), std::string::npos);
  EXPECT_NE(Row(photo_row + 1).find("PDF document"), std::string::npos);
  // The bar on the first paper.
  EXPECT_EQ(Attr(photo_row, 6), table_.window_setup.window(kSystemDefaultsWindow).highlight);
}

// The window as a whole, its colours with it; the papers' copies dated a fixed day.
TEST_F(PapersWindowRun, GoldenWindowOfTwoPapers) {
  WriteHousehold();
  // Listing reads no picture: bytes of a size of its own, grouped when shown.
  WriteFile("photo.png", std::vector<uint8_t>(12345, 'x'));
  WriteFile("Policy 2027 with a name too long for its column.pdf", {'%', 'P', 'D', 'F'});
  AddBeforeTheRun(0, "photo.png");
  AddBeforeTheRun(0, "Policy 2027 with a name too long for its column.pdf");
  const std::chrono::sys_seconds christmas{
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 25} + std::chrono::hours{12}};
  for (const char* stored : {"P000001.png", "P000002.pdf"}) {
    fs::last_write_time(directory() / "THBPapers" / stored,
                        std::chrono::file_clock::from_sys(christmas));
  }
  ASSERT_EQ(Run(OpenPapers()).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("12,345   12/25/26"));
  EXPECT_TRUE(Shows("Policy 2027 with a name too long \xC2\xBB")) << Text();
  ExpectGoldenScreen("papers_window");
}

TEST_F(PapersWindowRun, TheCounterMarksARecordWithPapersAndNamesTheKey) {
  WriteHousehold();
  WriteFile("photo.png", MakePng(20, 10));
  AddBeforeTheRun(1, "photo.png");
  AddBeforeTheRun(1, "photo.png");
  KeyScript keys = OpenSubject(table_, "Household Inventory");
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CounterLine().find(kMark), std::string::npos) << "the toaster has none";
  EXPECT_NE(CounterLine().find("F9-Papers"), std::string::npos);
  keys += {"Down"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(CounterLine().find(std::string("Record 2 of 2  ") + kMark + " 2 papers"),
            std::string::npos)
      << CounterLine();
  keys += {"Up"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CounterLine().find("papers"), std::string::npos) << "the mark goes with the record";
}

// While the window is over the data window the mark and the key's name give way, but the
// counter stays whole, however many digits its count has.
TEST_F(PapersWindowRun, TheCounterStaysWholeWhileTheWindowIsOpen) {
  std::vector<std::pair<int, std::string>> records;
  for (int i = 0; i < 12; ++i) {
    records.push_back({household_, ItemText("Hall", ("Clock " + std::to_string(10 + i)).c_str())});
  }
  WriteTable(table_, records);
  ASSERT_EQ(Run(OpenPapers()).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Papers of Hall")) << Text();
  EXPECT_NE(CounterLine().find("Record 1 of 12 "), std::string::npos) << CounterLine();
  EXPECT_EQ(CounterLine().find("F9-Papers"), std::string::npos) << CounterLine();
}

TEST_F(PapersWindowRun, OnTheEmptyFormItSaysPapersNeedARecord) {
  WriteTable(table_);
  ASSERT_EQ(Run(OpenPapers()).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Papers belong to a record: F2 adds one first."));
}

TEST_F(PapersWindowRun, F1ShowsThePapersKeysAndAKeyGoesBack) {
  WriteHousehold();
  KeyScript keys = OpenPapers();
  keys += {"F1"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("[ Papers ]"));
  EXPECT_TRUE(Shows("Ins adds a file: type its path, Tab"));
  keys += {"Esc"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_FALSE(Shows("[ Papers ]"));
  EXPECT_TRUE(Shows("Papers of Kitchen")) << "the window stays";
}

TEST_F(PapersWindowRun, TypedCharactersOpenNothing) {
  WriteHousehold();
  // "C" shares F9's code: typed, it is a letter.
  ASSERT_EQ(Run({OpenSubject(table_, "Household Inventory"), {"C"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_FALSE(Shows("Papers of"));
}

// F9 while a record is entered opens nothing over the entry, but says why; the entry goes on
// with what was typed, and once it ends F9 opens the papers again.
TEST_F(PapersWindowRun, F9DuringAnEntrySaysWhyAndTheEntryGoesOn) {
  struct Case {
    const char* entry_key;
    const char* note;
  };
  const Case cases[] = {
      {"F2", "Papers belong to a record: it must be added first."},
      {"F4", "Papers open once the change is done or left with Esc."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry_key);
    WriteHousehold();
    KeyScript keys = {OpenSubject(table_, "Household Inventory"), {c.entry_key, "Attic", "F9"}};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    EXPECT_TRUE(Shows(c.note)) << Text();
    EXPECT_FALSE(Shows("Papers of"));
    // A key closes the note; the field takes the next letter behind what was typed.
    keys += {"Enter", "X"};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    EXPECT_FALSE(Shows(c.note));
    EXPECT_TRUE(Shows("AtticX")) << Text();
    // Esc blanks the field, Esc again ends the entry: F9 is the papers key again.
    keys += {"Esc", "Esc", "F9"};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    EXPECT_TRUE(Shows("Papers of Kitchen")) << Text();
    EXPECT_FALSE(Shows(c.note));
  }
}

TEST_F(PapersWindowRun, InsAddsAFileTypedInWithTabCompletingItsName) {
  WriteHousehold();
  const fs::path scans = directory() / "scans";
  fs::create_directory(scans);
  std::ofstream(scans / "receipt-2026.pdf") << "%PDF-1.4";
  std::ofstream(scans / "recipe.txt") << "flour";
  const std::vector<uint8_t> table_before = FileBytes();
  KeyScript keys = OpenPapers();
  keys += {"Ins", scans.string() + "/rec", "Tab"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Add the file: " + scans.string() + "/rec ")) << "both start so";
  keys += {"Tab"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("receipt-2026.pdf")) << "a second Tab lists them";
  EXPECT_TRUE(Shows("recipe.txt"));
  keys += {"e", "Tab"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Add the file: " + scans.string() + "/receipt-2026.pdf"));
  keys += {"Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Added receipt-2026.pdf (8 bytes)."));
  EXPECT_NE(Text().find("PDF document"), std::string::npos);
  const std::vector<PaperEntry> papers = PapersOf(0);
  ASSERT_EQ(papers.size(), 1u);
  EXPECT_EQ(papers[0].shown, "receipt-2026.pdf");
  EXPECT_EQ(FileBytes(), table_before) << "adding never touches the table file";
  // A directory completes with its slash.
  keys = OpenPapers();
  keys += {"Ins", directory().string() + "/sca", "Tab"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Add the file: " + scans.string() + "/ "));
}

TEST_F(PapersWindowRun, WhatCannotBeAddedIsToldAndNothingChanges) {
  WriteHousehold();
  fs::create_directory(directory() / "folder");
  const fs::path big = directory() / "film.mov";
  std::ofstream(big).put('x');
  fs::resize_file(big, kMostPaperBytes + 1);  // sparse: no room taken
  ASSERT_EQ(::mkfifo((directory() / "pipe").c_str(), 0600), 0);
  std::ofstream(directory() / "photo.jpg") << "not really";
  struct Case {
    std::string typed;
    std::string says;
    bool disk_full = false;
  };
  const std::string dir = directory().string();
  const Case cases[] = {
      {dir + "/nothing.pdf", "there is no such file"},
      {dir + "/folder", "is a directory"},
      {dir + "/film.mov", "more than the 50 MB"},
      {dir + "/pipe", "it is not a regular file"},
      {dir + "/photo.jpg", "the disk is full; the papers are as they were", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ClearFaults();
    if (c.disk_full) FailAt(FileOp::kWrite, 1, Fault::kNoSpace);
    KeyScript keys = OpenPapers();
    keys += {"Ins", c.typed, "Enter"};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    EXPECT_EQ(Said().find("Not added: " + c.typed + ": "), 0u) << Said();
    EXPECT_NE(Said().find(c.says), std::string::npos) << Said();
    EXPECT_TRUE(PapersOf(0).empty());
    if (fs::exists(directory() / "THBPapers")) {
      for (const auto& entry : fs::directory_iterator(directory() / "THBPapers")) {
        ADD_FAILURE() << "left behind: " << entry.path();
      }
    }
  }
}

TEST_F(PapersWindowRun, DelAsksFirstAndKeepsTheFileAmongTheBackups) {
  WriteHousehold();
  WriteFile("photo.png", MakePng(20, 10));
  AddBeforeTheRun(0, "photo.png");
  KeyScript keys = OpenPapers();
  keys += {"Del"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Remove photo.png from this record? Y/N"));
  keys += {"n"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Nothing removed."));
  EXPECT_EQ(PapersOf(0).size(), 1u);
  keys = OpenPapers();
  keys += {"Del", "y"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Said(),
            "Removed photo.png; its file is kept as THBBackups/papers/P000001.png_photo.png.");
  EXPECT_TRUE(PapersOf(0).empty());
  EXPECT_TRUE(fs::exists(directory() / "THBBackups/papers/P000001.png_photo.png"));
  EXPECT_TRUE(Shows("No papers yet"));
  // Back in the data window, the mark is gone.
  keys += {"Esc"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CounterLine().find(kMark), std::string::npos) << CounterLine();
}

TEST_F(PapersWindowRun, EnterShowsAPictureAndAKeyBringsTheScreenBack) {
  WriteHousehold();
  WriteFile("photo.jpg", MakeJpeg(40, 30));
  AddBeforeTheRun(0, "photo.jpg");
  KeyScript keys = OpenPapers();
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string before = Text();
  keys += {"Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(console().pictures().size(), 1u);
  EXPECT_EQ(console().pictures()[0].width, 40);
  EXPECT_EQ(console().pictures()[0].height, 30);
  EXPECT_EQ(console().pictures()[0].area.columns, 80);
  EXPECT_TRUE(Shows("photo.jpg  40 x 30 pixels  - any key returns"));
  keys += {"x"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Text(), before);
}

TEST_F(PapersWindowRun, APictureThatDoesNotReadIsToldWithWhereItIs) {
  WriteHousehold();
  std::vector<uint8_t> cut = MakePng(40, 40);
  cut.resize(cut.size() / 2);
  WriteFile("photo.png", cut);
  AddBeforeTheRun(0, "photo.png");
  KeyScript keys = OpenPapers();
  keys += {"Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(console().pictures().empty());
  EXPECT_NE(Said().find("photo.png: the PNG picture cannot be read"), std::string::npos) << Said();
  EXPECT_NE(Said().find("/THBPapers/P000001.png"), std::string::npos) << Said();
}

TEST_F(PapersWindowRun, APdfWithoutADesktopSaysWhereItsFileIs) {
  WriteHousehold();
  WriteFile("policy.pdf", {'%', 'P', 'D', 'F'});
  AddBeforeTheRun(0, "policy.pdf");
  KeyScript keys = OpenPapers();
  keys += {"Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string real = fs::canonical(directory()).string() + "/THBPapers/P000001.pdf";
  EXPECT_EQ(Said(), "No desktop here to open policy.pdf with. Its file is " + real);
  EXPECT_TRUE(console().pictures().empty());
}

}  // namespace
}  // namespace thb

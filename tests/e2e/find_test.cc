// Finding a record in the data window, as the user does it: F3 or Ctrl-F, the text, Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/core/data_window_find.h"
#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

class FindInDataWindow : public FormulaHarness {
 protected:
  FindInDataWindow() : table_(DefaultTable()) {
    household_ = SubjectIndex(table_, "Household Inventory");
  }
  // The records are written out of order on purpose: the expected counters follow the sorted
  // order, in which Kitchen is record 4 although it is written first.
  void WriteRecords() {
    // Sorted by their text: Attic, Den, Hall, Kitchen.
    WriteTable(table_, {Item("Kitchen", "Toaster"), Item("Den", "Lamp"), Item("Hall", "Mirror"),
                        Item("Attic", "Old toaster")});
  }
  std::pair<int, std::string> Item(const std::string& room, const std::string& item) const {
    return {household_, RecordText(table_.subject(household_), {{1, room}, {2, item}})};
  }
  KeyScript Open() const { return OpenSubject(table_, "Household Inventory"); }
  // Reads exactly seven characters, the length of "Kitchen", so shorter rooms are expected with
  // trailing blanks, as in "Attic  ".
  std::string Location() { return ValueAfter("Location:", 7); }
  bool Shows(const std::string& text) { return Text().find(text) != std::string::npos; }

  TableDefinitions table_;
  int household_ = 0;
};

TEST_F(FindInDataWindow, ShowsTheRecordFoundAndItsCounter) {
  WriteRecords();
  // The search begins after the current record and ignores case. From Attic, record 1, "toaster"
  // therefore finds Kitchen, record 4, although Attic's "Old toaster" matches too; searching again
  // wraps round to Attic. The "x" after "zebra" dismisses the not-found message so that the record
  // shows again.
  const struct {
    std::vector<ScriptEntry> keys;
    std::string location;
    std::string counter;
    size_t beeps;
  } cases[] = {
      {{"F3", "toaster", "Enter"}, "Kitchen", "Record 4 of 4", 0},
      {{"Ctrl-F", "TOASTER", "Enter"}, "Kitchen", "Record 4 of 4", 0},
      {{"F3", "toaster", "Enter", "Shift-F3"}, "Attic  ", "Record 1 of 4", 0},     // wraps
      {{"F3", "toaster", "Enter", "F3", "Enter"}, "Attic  ", "Record 1 of 4", 0},  // empty: again
      {{"Down", "F3", "mirror", "Enter"}, "Hall   ", "Record 3 of 4", 0},
      {{"Down", "F3", "lamp", "Esc", "Esc"}, "Den    ", "Record 2 of 4", 0},  // Esc: nothing sought
      {{"Down", "F3", "zebra", "Enter", "x"}, "Den    ", "Record 2 of 4", 1},  // not found
      {{"Down", "="}, "Den    ", "Record 2 of 4", 0},  // "=" has F3's code and stays inert
      {{"Down", "V"}, "Den    ", "Record 2 of 4", 0},  // "V" has Shift-F3's
  };
  for (const auto& c : cases) {
    const KeyScript keys = {Open(), c.keys};
    std::string script;
    // Spells the keys as character/scan pairs, so that a failure tells which case it belongs to.
    for (const ScriptEntry& k : c.keys)
      for (PcKey key : k.Keys())
        script += std::to_string(key.ch) + "/" + std::to_string(key.scan) + " ";
    // The scripts stop inside the data window without quitting, so running out of keys is the
    // expected end.
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut) << script;
    EXPECT_EQ(Location(), c.location) << script;
    EXPECT_TRUE(Shows(c.counter)) << script;
    EXPECT_EQ(console().tones().size(), c.beeps) << script;
    EXPECT_FALSE(Shows("Find:")) << script << ": the entry is gone once the record shows";
  }
}

TEST_F(FindInDataWindow, NotFoundSaysSoUntilAKey) {
  WriteRecords();
  ASSERT_EQ(Run({Open(), {"F3", "zebra", "Enter"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows(std::string(kNotFoundMessage)));
  EXPECT_TRUE(Shows("Hit any key to continue"));
  EXPECT_EQ(console().tones().size(), 1u);
}

TEST_F(FindInDataWindow, TheEntryIsOnTheWindowsLastRow) {
  WriteRecords();
  // Stopping before Enter leaves the entry open; the nine cells are the six of "Find: " and the
  // three letters typed.
  ASSERT_EQ(Run({Open(), {"F3", "toa"}}).end, ThbEnd::kKeysRanOut);
  const WindowRecord& w = session().windows.current();
  EXPECT_EQ(Cells(w.inner_bottom, w.inner_left + 1, 9), "Find: toa");
}

TEST_F(FindInDataWindow, AnEmptySubjectFindsNothing) {
  WriteTable(table_);
  ASSERT_EQ(Run({Open(), {"F3", "toaster", "Enter"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows(std::string(kNotFoundMessage)));
  ASSERT_EQ(Run({Open(), {"F3", "toaster", "Enter", "x"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Record 0 of 0"));
}

}  // namespace
}  // namespace thb

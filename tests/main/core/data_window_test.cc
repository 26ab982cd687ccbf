// The data window: opening sorted, the counter, browsing, adding, modifying and deleting.
#include "main/core/data_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/menus.h"
#include "tests/main/core/data_window_session.h"

namespace thb {
namespace {

// One text field "Name:" of 10 characters.
class DataWindowTest : public DataWindowSession {
 protected:
  // With no row given the field goes below the last one, and as the subject's first field it holds
  // characters 1 to 10 of the text. The tests can therefore read names through Texts, which takes
  // each record's leading characters.
  DataWindowTest() { name_ = AddField(FieldType::kText, "Name:", 10); }
  std::string ShownName() { return Shown(name_.row, name_.value_column, 10); }
  void StoreNames(const std::vector<std::string>& names) {
    for (const std::string& n : names) Store(n);
  }
  Placed name_;
};

TEST_F(DataWindowTest, OpensSortedOnTheFirstRecordUnderTheSubjectTitle) {
  StoreNames({"Pear", "Apple", "Fig"});
  // An empty script runs out at the first wait for a key, so the run returns false with the window
  // still on screen, and the order checked below comes from opening alone.
  EXPECT_FALSE(RunWindow({}));
  EXPECT_EQ(Texts(5), (std::vector<std::string>{"Apple", "Fig  ", "Pear "}));
  EXPECT_EQ(ShownName(), "Apple");
  EXPECT_EQ(Shown(name_.row, name_.title_column, 6), "Name:");
  EXPECT_EQ(Counter(), "Record 1 of 3");
  // The title line is painted in extra attribute 2 of the data window, the title centred on it.
  const WindowDescriptor& d = thb_.descriptor(kDataWindow);
  EXPECT_EQ(Cells(kTitleLineRow, 35, 12), "Test Subject");  // centred over columns 2..79
  EXPECT_EQ(Attr(kTitleLineRow, 2), d.extra2);
  EXPECT_EQ(Attr(name_.row, name_.title_column), d.extra1);
  EXPECT_EQ(Attr(name_.row, name_.title_column + 5), d.extra1) << "the blank after the title";
  EXPECT_EQ(Attr(name_.row, name_.value_column), d.attr);
}

TEST_F(DataWindowTest, EqualTextsChangePlacesEachTimeTheSubjectIsOpened) {
  // Two records whose 254 characters are the same, told apart by their subject bytes (the
  // length bytes would not do: the sort gives records it compares the longer of their lengths).
  Store("Same");
  Store("Same");
  const uint8_t own = List()[0].subject;
  // The mark travels with its record and shows which of the two equal texts stands first. One
  // opening brings the other record to the front; the next sorts that result and brings 17 back.
  // F10 closes the window, so each run is one opening.
  List()[0].subject = 17;
  ASSERT_TRUE(RunWindow({"F10"}));
  EXPECT_EQ(List()[0].subject, own);
  ASSERT_TRUE(RunWindow({"F10"}));
  EXPECT_EQ(List()[0].subject, 17);
}

TEST_F(DataWindowTest, EveryLeavingKeyClosesTheWindowAndOnlyEscIsForgotten) {
  const struct {
    const char* key;
    uint8_t last_key;
  } cases[] = {{"Esc", 0}, {"F10", 68}, {"Ctrl-X", 24}};
  for (const auto& c : cases) {
    EXPECT_TRUE(RunWindow({c.key})) << c.key;
    EXPECT_EQ(thb_.keys.last_key, c.last_key) << c.key;
    EXPECT_EQ(thb_.windows.top_index(), 0) << c.key;
    EXPECT_EQ(Shown(kCounterRow, 2, 20), "") << c.key;
    EXPECT_EQ(Shown(10, 2, 78), "") << c.key << ": the data window's cells are given back";
  }
}

TEST_F(DataWindowTest, BrowsingStopsAtBothEndsAndLettersActAsTheirKeys) {
  StoreNames({"A", "B", "C", "D"});
  const struct {
    std::vector<ScriptEntry> keys;
    std::string shown;
    std::string counter;
  } cases[] = {
      {{"Up"}, "A", "Record 1 of 4"},
      {{"Down", "Down"}, "C", "Record 3 of 4"},
      {{"End", "Down"}, "D", "Record 4 of 4"},
      {{"End", "H"}, "C", "Record 3 of 4"},
      {{"P", "P"}, "C", "Record 3 of 4"},
      {{"PgDn", "PgUp"}, "A", "Record 1 of 4"},
      {{"Ctrl-End", "Up", "Ctrl-Home"}, "A", "Record 1 of 4"},
      {{"Ctrl-PgDn", "Up", "Up"}, "B", "Record 2 of 4"},
      {{"O", "I", "Q", "G", "Down"}, "B", "Record 2 of 4"},
      {{"End", "p"}, "D", "Record 4 of 4"},  // a lower-case letter is no key
  };
  // The names are in order and all different, so reopening moves nothing and each case starts on
  // "A". In the case of typed letters, "O" has the code of End, "I" of PgUp, "Q" of PgDn and "G"
  // of Home: the record goes D, A, D, A, and Down ends on "B".
  for (const auto& c : cases) {
    EXPECT_FALSE(RunWindow(c.keys));
    EXPECT_EQ(ShownName(), c.shown);
    EXPECT_EQ(Counter(), c.counter);
    // The run ended while waiting for a key and left its window open, so it is closed here before
    // the next case opens another.
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowTest, BrowsingAnEmptySubjectShowsTheEmptyForm) {
  EXPECT_FALSE(RunWindow({"Down", "End", "Up", "Home", "F4", "F6"}));
  EXPECT_EQ(Counter(), "Record 0 of 0");
  EXPECT_EQ(ShownName(), "");
  EXPECT_FALSE(thb_.table.changes.records_changed);
}

TEST_F(DataWindowTest, DeletingMakesTheNextRecordCurrentOrTheOneBeforeAtTheEnd) {
  const struct {
    int count;
    std::vector<ScriptEntry> to_record;
    std::string shown;
    std::string counter;
    std::vector<std::string> left;
  } cases[] = {
      {5, {"Down", "Down"}, "4", "Record 3 of 4", {"1", "2", "4", "5"}},
      {5, {"End"}, "4", "Record 4 of 4", {"1", "2", "3", "4"}},
      {1, {}, "", "Record 0 of 0", {}},
  };
  for (const auto& c : cases) {
    List().Clear();
    for (int i = 1; i <= c.count; ++i) Store(std::to_string(i));
    std::vector<ScriptEntry> keys = c.to_record;
    keys.push_back("F6");
    thb_.table.changes.records_changed = false;
    EXPECT_FALSE(RunWindow(keys));
    EXPECT_EQ(ShownName(), c.shown) << c.counter;
    EXPECT_EQ(Counter(), c.counter);
    EXPECT_EQ(Texts(1), c.left) << c.counter;
    EXPECT_TRUE(thb_.table.changes.records_changed);
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowTest, EveryDeleteKeyDeletesWithoutAsking) {
  StoreNames({"A", "B", "C", "D"});
  EXPECT_FALSE(RunWindow({"Del", "Ctrl-D", "F6"}));
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"D"}));
  EXPECT_EQ(Counter(), "Record 1 of 1");
}

// The characters whose codes are the scan codes of the command keys are only letters here:
// "S" is Del's code, "@" F6's, "R" Ins's, "<" F2's, ">" F4's, "B" F8's, "D" F10's; the
// extended keys of the control characters' codes (Alt-O is 24, Ctrl-X's) are no commands either.
TEST_F(DataWindowTest, TypedCharactersNeverAddChangeDeletePrintOrLeave) {
  for (const ScriptEntry& key :
       std::vector<ScriptEntry>{"S", "@", "R", "<", ">", "B", "D", "s", "d", "SAVE",
                                PcKey::Extended(ascii::kCtrlX), PcKey::Extended(ascii::kEsc),
                                PcKey::Extended(ascii::kCtrlD), PcKey::Extended(ascii::kEnter)}) {
    List().Clear();
    StoreNames({"A", "B"});
    thb_.table.changes.records_changed = false;
    EXPECT_FALSE(RunWindow({"Down", key, "x"}));
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Counter(), "Record 2 of 2");
    EXPECT_EQ(ShownName(), "B");
    EXPECT_FALSE(thb_.table.changes.records_changed);
    EXPECT_EQ(console_.Text().find("Blank Form"), std::string::npos) << "no print menu";
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowTest, AddingThreeAndEscOnTheFourthLeavesThreeMoreSortedOnRecordOne) {
  StoreNames({"Kiwi", "Banana"});
  // The form has one field, so Enter there finishes the record and brings up the next blank one.
  // Esc drops the fourth, and the list is sorted again: "Apple", typed last, becomes record 1.
  EXPECT_FALSE(RunWindow({"F2", "Plum", "Enter", "Cherry", "Enter", "Apple", "Enter", "Esc"}));
  EXPECT_EQ(Texts(6), (std::vector<std::string>{"Apple ", "Banana", "Cherry", "Kiwi  ", "Plum  "}));
  EXPECT_EQ(ShownName(), "Apple");
  EXPECT_EQ(Counter(), "Record 1 of 5");
  EXPECT_TRUE(thb_.table.changes.records_changed);
  EXPECT_EQ(thb_.editor.last_entry_key, 0);
  // An added record is exactly 254 characters: its fields at their positions, blanks elsewhere.
  EXPECT_EQ(List()[0].text.view(), "Apple" + std::string(249, ' '));
  EXPECT_EQ(List()[0].subject, 0);
}

TEST_F(DataWindowTest, EveryAddKeyStartsAddingOnAnEmptySubject) {
  for (const char* key : {"F2", "Ins", "Ctrl-A"}) {
    List().Clear();
    EXPECT_FALSE(RunWindow({key, "New", "Enter", "Esc"})) << key;
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"New"})) << key;
    EXPECT_EQ(Counter(), "Record 1 of 1") << key;
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowTest, CtrlXDropsOnlyTheRecordInHand) {
  // Ctrl-X throws away "Two" but adding goes on with a fresh blank record, so "Three" needs no
  // second F2. While browsing, the same key closes the window.
  EXPECT_FALSE(RunWindow({"F2", "One", "Enter", "Two", "Ctrl-X", "Three", "Enter", "Esc"}));
  EXPECT_EQ(Texts(5), (std::vector<std::string>{"One  ", "Three"}));
}

TEST_F(DataWindowTest, WhileAddingTheCounterCountsTheRecordsAdded) {
  Store("Old");
  EXPECT_FALSE(RunWindow({"F2", "New", "Enter"}));
  EXPECT_EQ(Counter(), "Record 2 of 2");
  EXPECT_EQ(ShownName(), "") << "a new blank record is in hand";
}

TEST_F(DataWindowTest, ModifyingChangesTheRecordInItsPlaceWithoutSorting) {
  StoreNames({"A", "B", "C"});
  // "Z" would sort behind "C", so finding it still second shows that no sort follows the change.
  EXPECT_FALSE(RunWindow({"Down", "F4", "Z", "Enter"}));
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"A", "Z", "C"}));
  EXPECT_EQ(ShownName(), "Z");
  EXPECT_EQ(Counter(), "Record 2 of 3");
  EXPECT_EQ(List()[1].text.view(), "Z" + std::string(253, ' '));
  EXPECT_TRUE(thb_.table.changes.records_changed);
}

TEST_F(DataWindowTest, EnterModifiesToo) {
  StoreNames({"A", "B"});
  EXPECT_FALSE(RunWindow({"Enter", "X", "Enter", "Down", "F4", "Y", "Enter"}));
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(DataWindowTest, HelpShowsTheCommandSummaryUntilAKey) {
  Store("A");
  EXPECT_FALSE(RunWindow({"F1"}));
  EXPECT_NE(console_.Text().find("F2,Ins. Add a new record."), std::string::npos);
}

TEST_F(DataWindowTest, HelpAndThePrintMenuCloseBackToTheRecord) {
  Store("A");
  EXPECT_TRUE(RunWindow({"F1", "x", ";", "x", "F8", "Esc", "Ctrl-P", "Q", "F10"}));
  EXPECT_EQ(thb_.windows.top_index(), 0);
}

TEST_F(DataWindowTest, ThePrintMenuOpensOverTheRecord) {
  Store("A");
  EXPECT_FALSE(RunWindow({"F8"}));
  EXPECT_NE(console_.Text().find("Blank Form"), std::string::npos);
}

}  // namespace
}  // namespace thb

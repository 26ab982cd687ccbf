// Undo in the data window: F7 takes back the adds, changes and deletes of the open window, the
// newest first, and shows what it brought back; the F7 key name stands at the end of the legend
// line while there is something to undo; leaving the subject forgets it all.
#include "main/core/data_window_undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/core/data_window.h"
#include "tests/main/core/data_window_session.h"

namespace thb {
namespace {

constexpr int kLegendRow = 25;

class DataWindowUndoTest : public DataWindowSession {
 protected:
  DataWindowUndoTest() { name_ = AddField(FieldType::kText, "Name:", 10); }
  std::string ShownName() { return Shown(name_.row, name_.value_column, 10); }
  void StoreNames(const std::vector<std::string>& names) {
    for (const std::string& n : names) Store(n);
  }
  std::string UndoKeyShown() { return Shown(kLegendRow, 73, 7); }
  Placed name_;
};

TEST_F(DataWindowUndoTest, EachCommandIsTakenBackNewestFirstShowingWhatCameBack) {
  const struct {
    const char* what;
    std::vector<ScriptEntry> keys;
    std::vector<std::string> after;  // the first three characters of each record at the end
    std::string shown;
    std::string counter;
  } cases[] = {
      {"a delete", {"Down", "Del", "F7"}, {"A  ", "B  ", "C  "}, "B", "Record 2 of 3"},
      {"the last of a list", {"End", "F6", "F7"}, {"A  ", "B  ", "C  "}, "C", "Record 3 of 3"},
      {"the only record left", {"Del", "Del", "Del", "F7"}, {"C  "}, "C", "Record 1 of 1"},
      {"three deletes",
       {"Del", "Del", "Del", "F7", "F7", "F7"},
       {"A  ", "B  ", "C  "},
       "A",
       "Record 1 of 3"},
      {"a change",
       {"Down", "F4", "Zed", "Enter", "F7"},
       {"A  ", "B  ", "C  "},
       "B",
       "Record 2 of 3"},
      // Adding sorts the list: "Ant" stands second, and goes from there.
      {"an add", {"F2", "Ant", "Enter", "Esc", "F7"}, {"A  ", "B  ", "C  "}, "B", "Record 2 of 3"},
      {"two adds, one taken back",
       {"F2", "Ant", "Enter", "Cat", "Enter", "Esc", "F7"},
       {"A  ", "Ant", "B  ", "C  "},
       "C",
       "Record 4 of 4"},
      {"a change, then a delete",
       {"F4", "Zed", "Enter", "Del", "F7", "F7"},
       {"A  ", "B  ", "C  "},
       "A",
       "Record 1 of 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    List().Clear();
    StoreNames({"A", "B", "C"});
    thb_.table.changes.records_changed = false;
    EXPECT_FALSE(RunWindow(c.keys));
    EXPECT_EQ(Texts(3), c.after);
    EXPECT_EQ(ShownName(), c.shown);
    EXPECT_EQ(Counter(), c.counter);
    EXPECT_TRUE(thb_.table.changes.records_changed);
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowUndoTest, AnUndoneRecordComesBackByteForByte) {
  Store("Old");
  Record odd = List()[0];
  odd.text.set_at(200, 0xB1);  // a byte behind the fields
  odd.text.set_length_byte(240);
  List()[0] = odd;
  EXPECT_FALSE(RunWindow({"Del", "F7"}));
  ASSERT_EQ(List().size(), 1u);
  EXPECT_EQ(List()[0], odd);
}

TEST_F(DataWindowUndoTest, NothingToUndoBeepsAndChangesNothing) {
  StoreNames({"A", "B"});
  // A cancelled change is no change; moving is none either.
  EXPECT_FALSE(RunWindow({"Down", "F4", "Esc", "Up", "F7"}));
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(console_.tones().size(), 1u);
  EXPECT_EQ(UndoKeyShown(), "");
}

TEST_F(DataWindowUndoTest, ATypedAIsNoUndo) {
  StoreNames({"A", "B"});
  EXPECT_FALSE(RunWindow({"Del", "A", "a"}));  // "A" has F7's code
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"B"}));
}

TEST_F(DataWindowUndoTest, TheUndoKeyIsNamedWhileThereIsSomethingToUndo) {
  const struct {
    std::vector<ScriptEntry> keys;
    std::string shown;
  } cases[] = {
      {{}, ""},
      {{"Down"}, ""},
      {{"Del"}, "F7-Undo"},
      {{"F2", "New", "Enter", "Esc"}, "F7-Undo"},
      {{"Del", "F4"}, ""},  // not offered while a record is entered
      {{"Del", "F7"}, ""},  // the last undo takes it away
      {{"Del", "Del", "F7"}, "F7-Undo"},
  };
  const WindowDescriptor& status = thb_.descriptor(kStatusWindow);
  for (const auto& c : cases) {
    List().Clear();
    StoreNames({"A", "B"});
    EXPECT_FALSE(RunWindow(c.keys));
    EXPECT_EQ(UndoKeyShown(), c.shown) << c.keys.size();
    if (!c.shown.empty()) {
      EXPECT_EQ(Attr(kLegendRow, 73), status.extra2) << "the key name in the key colour";
      EXPECT_EQ(Attr(kLegendRow, 76), status.attr);
    }
    thb_.windows.CloseWindow();
  }
}

TEST_F(DataWindowUndoTest, LeavingTheSubjectForgetsWhatCouldBeUndone) {
  StoreNames({"A", "B"});
  EXPECT_TRUE(RunWindow({"Del", "F10"}));
  EXPECT_EQ(UndoKeyShown(), "") << "the key name goes with the window";
  EXPECT_FALSE(RunWindow({"F7"}));
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"B"}));
  EXPECT_EQ(console_.tones().size(), 1u);
}

TEST(UndoSteps, KeepOnlyTheNewestSteps) {
  UndoSteps steps;
  for (size_t i = 0; i < UndoSteps::kMostUndoSteps + 5; ++i) steps.Deleted(Record{}, i);
  EXPECT_EQ(steps.size(), UndoSteps::kMostUndoSteps);
  EXPECT_EQ(steps.TakeLast().place, UndoSteps::kMostUndoSteps + 4);
}

}  // namespace
}  // namespace thb

// System Defaults as the user meets it: the menu of subjects, adding, renaming and deleting
// subjects, and the data-definition editor reshaping a subject whose records follow. Each script
// ends with "exit to DOS" and is judged by the table file it wrote.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/field_layout.h"
#include "table/field_type.h"
#include "table/formula_slots.h"
#include "table/table_check.h"
#include "table/table_file.h"
#include "tests/e2e/formula_harness.h"
#include "tests/support/key_script.h"

namespace thb {
namespace {

using Keys = KeyScript;

constexpr uint8_t kText = 4, kMonthYear = 6, kNumber = 7, kDollar = 8, kAccumulator = 3,
                  kSubtotal = 2, kFormula = 1;

struct Line {
  std::string title;
  uint8_t type;
  uint8_t length;
  uint8_t second = 0;
};

// The editor's window 8 opens at row 1, column 1: line i of the definitions is on screen row
// i + 4, its number in columns 2 and 3.
constexpr int kEditorLineRow = 4;
constexpr int kSequenceScreenColumn = 2;

// From the title screen to the System Defaults menu: "System Defaults" is the line above
// "exit to DOS".
const Keys kOpenSystemDefaults = {"Enter", "End", "Up", "Enter"};
// From the System Defaults menu back to the main menu and out through "exit to DOS".
const Keys kLeaveSystemDefaults = {"Esc", "End", "Enter"};
// From the editor: Esc ends it, then as above.
const Keys kLeaveEditor = {"Esc", "Esc", "End", "Enter"};

// The editor on subject k (1-based) of the System Defaults menu.
Keys EditSubject(int k, const Keys& keys) {
  Keys script = kOpenSystemDefaults;
  for (int i = 1; i < k; ++i) script += {"Down"};
  script += {"Enter"};
  return Keys({script, keys, kLeaveEditor});
}

class SystemDefaults : public FormulaHarness {
 protected:
  // A table of the default window set-up whose subjects are `subjects`, each a list of lines.
  static TableDefinitions Subjects(
      const std::vector<std::pair<std::string, std::vector<Line>>>& subjects) {
    TableDefinitions table = DefaultTable();
    for (int s = 0; s < kSubjectCount; ++s) {
      SubjectDefinition& subject = table.subject(s);
      subject = SubjectDefinition();
      subject.free_flag = SubjectDefinition::kFree;
      if (s >= static_cast<int>(subjects.size())) continue;
      subject.free_flag = SubjectDefinition::kInUse;
      subject.title.Assign(subjects[static_cast<size_t>(s)].first);
      const std::vector<Line>& lines = subjects[static_cast<size_t>(s)].second;
      for (size_t j = 0; j < lines.size(); ++j) {
        FieldDefinition& field = subject.fields[j];
        field.title.Assign(lines[j].title);
        field.type = lines[j].type;
        field.length = lines[j].length;
        field.second = lines[j].second;
        field.screen_row = static_cast<uint8_t>(2 * j + 2);
        field.screen_column = 2;
      }
      RecalculatePositions(subject);
      Renumber(subject);
    }
    return table;
  }

  // The table as the run left it on disk.
  TableState Saved() {
    TableState state;
    PosixFileSystem fs;
    const Status status = LoadTable(fs, directory().string(), state);
    EXPECT_TRUE(status.ok()) << status.message();
    return state;
  }
  static std::vector<std::string> Texts(const TableState& state, int subject) {
    std::vector<std::string> texts;
    if (const RecordList* list = state.list(subject)) {
      for (const Record& record : *list) texts.push_back(record.text.str());
    }
    return texts;
  }
  static std::vector<std::string> Titles(const TableState& state, int subject) {
    std::vector<std::string> titles;
    for (const FieldDefinition& f : state.definitions.subject(subject).fields) {
      if (f.type != 0) titles.push_back(f.title.str());
    }
    return titles;
  }
  int Beeps() { return static_cast<int>(console().tones().size()); }
  // The line whose number is highlighted in the editor, 0 when none.
  int CurrentLine() {
    const uint8_t highlight = session().descriptor(kDataDefaultsWindow).highlight;
    int line = 0;
    for (int i = 1; i <= kFieldsPerSubject; ++i) {
      if (Attr(kEditorLineRow + i, kSequenceScreenColumn) == highlight) line = i;
    }
    return line;
  }
  void Finish(const Keys& keys) {
    const ThbOutcome out = Run(keys);
    ASSERT_EQ(out.end, ThbEnd::kFinished) << Text();
  }
  // Qty 3 and Price 12.50, their product on line 3 (formula slot 1, as the editor's
  // 36-character entry stores it) and a note.
  static TableDefinitions ProductTable(const std::string& formula) {
    TableDefinitions table = Subjects({{"Things",
                                        {{"Qty:", kNumber, 3},
                                         {"Price:", kDollar, 6},
                                         {"Value:", kFormula, 1},
                                         {"Note:", kText, 4}}}});
    FormulaSlot& slot = table.formula_table.slot(1);
    slot.subject = 0;
    slot.field = 3;
    slot.text.Assign(formula + std::string(FormulaSlot::kTextCapacity - formula.size(), ' '));
    table.formula_table.count = 1;
    return table;
  }
};

// ---- the System Defaults menu and subjects ----

TEST_F(SystemDefaults, TheMenuListsTheSubjectsAndItsThreeActions) {
  WriteDefaultTable();
  const ThbOutcome out = Run(kOpenSystemDefaults);
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Row(4).find("[ Subjects ]"), std::string::npos);
  EXPECT_EQ(Cells(5, 18, 18), "Insurance Policies");
  EXPECT_EQ(Cells(16, 18, 17), "Delete a Subject ");
  EXPECT_EQ(Cells(17, 18, 17), "Rename a Subject ");
  EXPECT_EQ(Cells(18, 18, 17), "Add a new Subject");
}

TEST_F(SystemDefaults, EscAtTheNewTitleAddsNothingAndWritesNothing) {
  WriteDefaultTable();
  const std::vector<uint8_t> before = FileBytes();
  Finish(Keys({kOpenSystemDefaults, {"End", "Enter", "Esc"}, kLeaveSystemDefaults}));
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(SystemDefaults, ANewSubjectLeftAtOnceHasNoFieldsAndNoRecords) {
  WriteDefaultTable();
  Finish(Keys({kOpenSystemDefaults,
               {"End", "Enter", "Wine Cellar and Other Spirits   ", "Enter", "Esc"},
               kLeaveSystemDefaults}));
  const TableState saved = Saved();
  const SubjectDefinition& added = saved.definitions.subject(11);
  EXPECT_TRUE(added.in_use());
  EXPECT_EQ(added.title.view(), "Wine Cellar and Other Spirits");
  EXPECT_EQ(added.fields[0], FieldDefinition::Blank());
  EXPECT_TRUE(Texts(saved, 11).empty());
  EXPECT_FALSE(saved.definitions.subject(12).in_use());
  // The menus widen to the longest title and 4 columns more.
  EXPECT_EQ(saved.definitions.window_setup.window(kSystemDefaultsWindow).width, 29 + 4);
}

TEST_F(SystemDefaults, With17SubjectsTheAddedOneIsTheLastAndAddIsNoLongerOffered) {
  std::vector<std::pair<std::string, std::vector<Line>>> subjects;
  for (int s = 0; s < 17; ++s) subjects.push_back({"S" + std::to_string(s), {}});
  WriteTable(Subjects(subjects));
  // The menu has 20 lines, the last "Add a new Subject"; after adding, 20 lines ending in
  // "Rename a Subject".
  const ThbOutcome out =
      Run(Keys({kOpenSystemDefaults, {"End", "Enter", "Eighteenth", "Enter", "Esc"}}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(5 + 17, 18, 10), "Eighteenth");
  EXPECT_EQ(Cells(5 + 18, 18, 17), "Delete a Subject ");
  EXPECT_EQ(Cells(5 + 19, 18, 17), "Rename a Subject ");
  EXPECT_EQ(session().descriptor(kSystemDefaultsWindow).height, 20);
  // The editor's legend is gone to its last letter.
  EXPECT_EQ(Cells(25, 2, 70), std::string(70, ' '));
}

TEST_F(SystemDefaults, DeletingTheFirstOfThreeMovesTheOthersWithTheirRecords) {
  WriteTable(Subjects({{"Coins", {{"Coin:", kText, 4}}},
                       {"Stamps", {{"Stamp:", kText, 5}, {"Worth:", kFormula, 1}}},
                       {"Maps", {{"Map:", kText, 3}}}}),
             {{0, "penny"}, {1, "Blue1"}, {2, "Old"}, {2, "New"}});
  // The formula slot of Stamps' line 2 is written by hand into the saved file first.
  {
    TableState state = Saved();
    TakeFormulaSlot(state.definitions.formula_table, 1, 2);
    state.definitions.formula_table.slot(1).text.Assign("F1*2");
    WriteTableBytes(EncodeTable(state));
  }
  // "Delete a Subject " is line n + 1 of the menu; the pick list starts on the first subject.
  Finish(Keys(
      {kOpenSystemDefaults, {"Down", "Down", "Down", "Enter", "Enter"}, kLeaveSystemDefaults}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).title.view(), "Stamps");
  EXPECT_EQ(saved.definitions.subject(1).title.view(), "Maps");
  EXPECT_FALSE(saved.definitions.subject(2).in_use());
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"Blue1"}));
  EXPECT_EQ(Texts(saved, 1), (std::vector<std::string>{"Old", "New"}));
  EXPECT_EQ(FindFormulaSlot(saved.definitions.formula_table, 0, 2), 1);
}

TEST_F(SystemDefaults, DeletingTheLastSubjectMovesNothing) {
  WriteTable(Subjects({{"Coins", {{"Coin:", kText, 4}}}, {"Maps", {{"Map:", kText, 3}}}}),
             {{0, "dime"}, {1, "Old"}});
  Finish(Keys(
      {kOpenSystemDefaults, {"Down", "Down", "Enter", "Down", "Enter"}, kLeaveSystemDefaults}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).title.view(), "Coins");
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"dime"}));
  EXPECT_FALSE(saved.definitions.subject(1).in_use());
  EXPECT_TRUE(Texts(saved, 1).empty());
}

TEST_F(SystemDefaults, RenamingTakesTheNewTitleAndEscKeepsTheOld) {
  WriteTable(Subjects({{"Coins", {}}, {"Maps", {}}}));
  // "Rename a Subject " is line n + 2.
  Finish(Keys({kOpenSystemDefaults,
               {"Down", "Down", "Down", "Enter", "Down", "Enter", "Old Maps  ", "Enter"},
               {"Enter", "Enter", "Esc"},
               kLeaveSystemDefaults}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).title.view(), "Coins");
  EXPECT_EQ(saved.definitions.subject(1).title.view(), "Old Maps");
}

TEST_F(SystemDefaults, WithNoSubjectDeleteAndRenameOfferNothing) {
  WriteTable(Subjects({}));
  const std::vector<uint8_t> before = FileBytes();
  // The menu: "Delete a Subject ", "Rename a Subject ", "Add a new Subject".
  Finish(Keys(
      {kOpenSystemDefaults, {"Enter", "Enter", "Down", "Enter", "Enter"}, kLeaveSystemDefaults}));
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(SystemDefaults, F1InThePickListShowsHelpAndDeletesNothing) {
  WriteTable(Subjects({{"Coins", {}}, {"Maps", {}}}));
  const ThbOutcome out = Run(Keys({kOpenSystemDefaults, {"Down", "Down", "Enter", "F1"}}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("[ System Defaults ]"), std::string::npos);
  EXPECT_TRUE(session().table.definitions.subject(1).in_use());
}

// ---- the data-definition editor ----

TEST_F(SystemDefaults, TheEditorShowsItsHeadersRulesAndLines) {
  WriteTable(Subjects(
      {{"Coins", {{"Coin:", kText, 12}, {"Worth:", kDollar, 6}, {"By:", kSubtotal, 2, 1}}}}));
  const ThbOutcome out = Run(Keys({kOpenSystemDefaults, {"Enter"}}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Row(1),
            "┌──┬───── Active ────────┬───────────Coins┬─────────┬──────────┬───────────────┐");
  EXPECT_EQ(Row(2),
            "│  │                     │                │  record │  screen  │   - print -   │");
  EXPECT_EQ(Row(3),
            "│Sq│ Title               │      type      │len│ pos │ row│col  │h/t│line │ col │");
  EXPECT_EQ(Row(4),
            "├──┼─────────────────────┼────────────────┼───┼─────┼────┼─────┼───┼─────┼─────┤");
  EXPECT_EQ(Row(5),
            "│ 1│ Coin:               │ text           │ 12│   1 │  2 │  2  │   │   0 │   0 │");
  EXPECT_EQ(Row(6),
            "│ 2│ Worth:              │ dollar         │  6│  13 │  4 │  2  │   │   0 │   0 │");
  EXPECT_EQ(Row(7),
            "│ 3│ By:                 │ subtotal   F 1 │  2│   0 │  6 │  2  │   │   0 │   0 │");
  EXPECT_EQ(Row(8),
            "│  │                     │                │   │     │    │     │   │     │     │");
  EXPECT_EQ(Row(23),
            "└──┴─────────────────────┴────[ Data Definitions ]──┴────┴─────┴───┴─────┴─────┘");
  const WindowDescriptor& d = session().descriptor(kDataDefaultsWindow);
  EXPECT_EQ(Attr(2, 30), d.extra2);
  EXPECT_EQ(Attr(3, 2), d.extra2);
  EXPECT_EQ(CurrentLine(), 1);
  EXPECT_NE(Row(25).find("AltI-Fld Insert  AltD-Fld Delete"), std::string::npos);
}

TEST_F(SystemDefaults, TheHeaderRowsAreOneBandWithTheRulesThroughThem) {
  WriteTable(Subjects({{"Coins", {{"Coin:", kText, 12}}}}));
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter"}})).end, ThbEnd::kKeysRanOut);
  const WindowDescriptor& d = session().descriptor(kDataDefaultsWindow);
  for (int row : {2, 3}) {
    for (int col = 2; col <= 79; ++col) EXPECT_EQ(Attr(row, col), d.extra2) << row << "," << col;
  }
  // The rules below the header stay in the window's colours.
  EXPECT_EQ(Attr(5, 4), d.attr);
}

TEST_F(SystemDefaults, ATitleKeepsNothingBehindItsFirstColon) {
  WriteTable(Subjects({{"Coins", {{"Coin", kText, 4}}}}));
  Finish(EditSubject(1, {"Year: of minting", "Tab", "Tab"}));
  EXPECT_EQ(Saved().definitions.subject(0).field(1).title.view(), "Year:");
}

// A new field is defined title first: the title stays in view while its type is picked, and its
// line, still without a type, is blank again once the editor leaves it.
TEST_F(SystemDefaults, ATitleTypedOnAnEmptyLineStaysInViewWhileItsTypeIsPicked) {
  WriteTable(Subjects({{"Coins", {{"Coin:", kText, 4}}}}));
  const Keys on_line_2 = Keys({kOpenSystemDefaults, {"Enter", "Down", "Year:", "Tab"}});
  ASSERT_EQ(Run(on_line_2).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(kEditorLineRow + 2, 6, 20), "Year:               ") << Text();
  EXPECT_NE(Text().find("date - mm/dd/yy"), std::string::npos) << "the type list is open";

  ASSERT_EQ(Run(Keys({on_line_2, {"Esc"}})).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CurrentLine(), 1);
  EXPECT_EQ(Cells(kEditorLineRow + 2, 6, 20), std::string(20, ' ')) << Text();
}

struct ResizeCase {
  const char* name;
  Line field;
  Keys keys;  // at the length column
  std::string record;
  std::string after;
};

TEST_F(SystemDefaults, TheRecordsFollowALengthOrTypeChange) {
  const std::vector<ResizeCase> cases = {
      {"text 20 to 15",
       {"Name:", kText, 20},
       {"15", "Tab"},
       "abcdefghijklmnopqrstABC",
       "abcdefghijklmnoABC"},
      {"dollar 6 to 8", {"Cost:", kDollar, 6}, {"8", "Tab"}, "  1250ABC", "    1250ABC"},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTable(Subjects({{"Things", {c.field, {"Tag:", kText, 3}}}}), {{0, c.record}});
    // Column 2 (title), Tab to the type, Tab past the type list to the length.
    Finish(EditSubject(1, Keys({{"Tab", "Tab"}, c.keys})));
    const TableState saved = Saved();
    EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{c.after}));
    EXPECT_EQ(saved.definitions.subject(0).field(2).position, c.after.size() - 2);
  }
}

TEST_F(SystemDefaults, MonthYearForATextOf10CutsEveryRecordToItsFirstFour) {
  WriteTable(Subjects({{"Cards", {{"Expires:", kText, 10}, {"Tag:", kText, 3}}}}),
             {{0, "1226abcdefXYZ"}, {0, "0101zzzzzzQQQ"}});
  // The type list: "date - mmyy" is the seventh entry; its length is set to 4 at once.
  Finish(EditSubject(1, {"Tab", "Down", "Down", "Enter", "Tab"}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).field(1).type, kMonthYear);
  EXPECT_EQ(saved.definitions.subject(0).field(1).length, 4);
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"1226XYZ", "0101QQQ"}));
}

// Shift-Tab ends the type list without passing the length column: the type's own length is
// taken all the same, so the layout and the records agree with the type.
TEST_F(SystemDefaults, ATypeOfOneLengthTakesItEvenWhenThePickEndsWithShiftTab) {
  WriteTable(Subjects({{"Cards", {{"Expires:", kText, 10}, {"Tag:", kText, 3}}}}),
             {{0, "1226abcdefXYZ"}});
  Finish(EditSubject(1, {"Tab", "Down", "Down", "Shift-Tab"}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).field(1).type, kMonthYear);
  EXPECT_EQ(saved.definitions.subject(0).field(1).length, 4);
  EXPECT_EQ(saved.definitions.subject(0).field(2).position, 5);
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"1226XYZ"}));
  EXPECT_TRUE(FindLayoutProblems(saved.definitions.subject(0)).empty());
}

TEST_F(SystemDefaults, AFieldThatStopsBeingDataTakesItsCharactersAlongAndANewOneGetsBlanks) {
  WriteTable(Subjects({{"Things", {{"Name:", kText, 4}, {"Tag:", kText, 3}}}}), {{0, "abcdXYZ"}});
  // Line 1 becomes an accumulator of field 2; then line 3 (empty) becomes a text of 2.
  Finish(EditSubject(
      1, {"Tab", "Up", "Enter", "2", "Enter", "Esc",  // the warning: not numeric
          "Down", "Down", "Shift-Tab", "Down", "Down", "Down", "Down", "Enter", "2", "Tab"}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).field(1).type, kAccumulator);
  EXPECT_EQ(saved.definitions.subject(0).field(1).length, 2);
  EXPECT_EQ(saved.definitions.subject(0).field(3).type, kText);
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"XYZ  "}));
}

TEST_F(SystemDefaults, ASubtotalOfATextFieldWarnsAndKeepsTheNumber) {
  WriteTable(Subjects({{"Things", {{"Name:", kText, 4}, {"Sum:", kSubtotal, 0, 0}}}}));
  const ThbOutcome out =
      Run(Keys({kOpenSystemDefaults, {"Enter", "Down", "Tab", "Tab", "1", "Enter", "1", "Enter"}}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("You must change field  1 to a numeric"), std::string::npos);
  EXPECT_NE(Text().find(" or change this field to another type."), std::string::npos);
  EXPECT_GE(Beeps(), 1);
  Finish(Keys({kOpenSystemDefaults,
               {"Enter", "Down", "Tab", "Tab", "1", "Enter", "1", "Enter", "x"},
               kLeaveEditor}));
  const TableState saved = Saved();
  const FieldDefinition& sum = saved.definitions.subject(0).field(2);
  EXPECT_EQ(sum.length, 1);
  EXPECT_EQ(sum.second, 1);
}

TEST_F(SystemDefaults, AnAccumulatorOfAFormulaIsTakenWithoutAWarning) {
  WriteTable(ProductTable("F1*F2"));
  const ThbOutcome out = Run(Keys({kOpenSystemDefaults,
                                   {"Enter", "Down", "Down", "Down", "Down", "Tab", "Down", "Down",
                                    "Down", "Enter", "3", "Enter"}}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("accumulator"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("You must change field"), std::string::npos) << Text();
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(SystemDefaults, FieldNumbersOutOfRangeAreKeptAsTyped) {
  WriteTable(Subjects({{"Things", {{"Cost:", kDollar, 6}, {"Sum:", kAccumulator, 1}}}}));
  Finish(EditSubject(1, {"Down", "Tab", "Tab", "99", "Enter", "x"}));
  EXPECT_EQ(Saved().definitions.subject(0).field(2).length, 99);
}

TEST_F(SystemDefaults, DownOnAnEmptyLineStaysAndUpOnLine1GoesToTheFirstEmptyLine) {
  WriteTable(Subjects({{"Things", {{"A:", kText, 1}, {"B:", kText, 1}, {"C:", kText, 1}}}}));
  const ThbOutcome up = Run(Keys({kOpenSystemDefaults, {"Enter", "Up"}}));
  ASSERT_EQ(up.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CurrentLine(), 4);
  const ThbOutcome down = Run(Keys({kOpenSystemDefaults, {"Enter", "Up", "Down", "Down"}}));
  ASSERT_EQ(down.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CurrentLine(), 4);
}

TEST_F(SystemDefaults, TabAfterTheLastColumnOfLine18GoesRoundToLine1) {
  std::vector<Line> lines;
  for (int j = 1; j <= 18; ++j) lines.push_back({"F" + std::to_string(j) + ":", kText, 1});
  WriteTable(Subjects({{"Full", lines}}));
  Keys keys = {"Enter", "PgDn"};  // all defined: PgDn goes to the last line
  // Column 2 to 10 and round: the type list takes one Tab of its own, "pos" is passed over.
  for (int tab = 1; tab <= 8; ++tab) keys += {"Tab"};
  const ThbOutcome out = Run(Keys({kOpenSystemDefaults, keys}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CurrentLine(), 1);
}

TEST_F(SystemDefaults, InsertOnLine2MovesTheTotalsFieldNumbersAndPutsTheNewFieldInTheRecords) {
  WriteTable(Subjects({{"Things",
                        {{"Name:", kText, 3},
                         {"Cost:", kDollar, 4},
                         {"Twice:", kFormula, 1},
                         {"Total:", kAccumulator, 2}}}}),
             {{0, "abc  12"}});
  // Alt-I on line 2, then the new line's title, type text and length 2.
  Finish(EditSubject(
      1, {"Down", "Alt-I", "New:", "Tab", "Down", "Down", "Down", "Down", "Enter", "2", "Tab"}));
  const TableState saved = Saved();
  const SubjectDefinition& s = saved.definitions.subject(0);
  EXPECT_EQ(Titles(saved, 0),
            (std::vector<std::string>{"Name:", "New:", "Cost:", "Twice:", "Total:"}));
  EXPECT_EQ(s.field(5).length, 3) << "the accumulator of field 2 sums field 3";
  EXPECT_EQ(s.field(4).length, 1) << "the formula number is kept";
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"abc    12"}));
  EXPECT_EQ(s.field(3).position, 6);
  EXPECT_EQ(s.field(2).sequence, 2);
}

TEST_F(SystemDefaults, InsertOnAFullListIsRefusedWithTheBeep) {
  std::vector<Line> lines;
  for (int j = 1; j <= 18; ++j) lines.push_back({"F" + std::to_string(j) + ":", kText, 1});
  WriteTable(Subjects({{"Full", lines}}), {{0, "abcdefghijklmnopqr"}});
  const ThbOutcome out = Run(Keys({kOpenSystemDefaults, {"Enter", "Alt-I"}}));
  ASSERT_EQ(out.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(session().table.definitions.subject(0).field(18).title.view(), "F18:");
}

TEST_F(SystemDefaults, DeletingLine1TakesItsCharactersOutOfEveryRecord) {
  WriteTable(
      Subjects(
          {{"Things", {{"Name:", kText, 3}, {"Cost:", kDollar, 4}, {"Total:", kAccumulator, 2}}}}),
      {{0, "abc  12"}, {0, "xyz 999"}});
  Finish(EditSubject(1, {"Alt-D"}));
  const TableState saved = Saved();
  EXPECT_EQ(Titles(saved, 0), (std::vector<std::string>{"Cost:", "Total:"}));
  EXPECT_EQ(saved.definitions.subject(0).field(2).length, 1);
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"  12", " 999"}));
}

struct MoveCase {
  const char* name;
  Keys keys;  // from line 2 col 2 of the subject: Alt-M and the marker's keys
  std::vector<std::string> titles;
  std::string record;
};

TEST_F(SystemDefaults, MovingALineCarriesItsCharacters) {
  const MoveCase cases[] = {
      {"the last data field to line 1",
       {"Down", "Down", "Alt-M", "Up", "Up", "Enter"},
       {"C:", "A:", "B:", "S:"},
       "cccaabbbb"},
      {"the first to the end of the list",
       {"Alt-M", "Down", "Down", "Down", "Down", "Down", "Enter"},
       {"B:", "C:", "S:", "A:"},
       "bbbbcccaa"},
      {"Esc moves nothing",
       {"Alt-M", "Down", "Down", "Esc"},
       {"A:", "B:", "C:", "S:"},
       "aabbbbccc"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTable(
        Subjects(
            {{"Things",
              {{"A:", kText, 2}, {"B:", kText, 4}, {"C:", kNumber, 3}, {"S:", kAccumulator, 3}}}}),
        {{0, "aabbbbccc"}});
    Finish(EditSubject(1, c.keys));
    const TableState saved = Saved();
    EXPECT_EQ(Titles(saved, 0), c.titles);
    EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{c.record}));
  }
}

TEST_F(SystemDefaults, TheMarkerSaysWhereTheLineGoes) {
  WriteTable(Subjects({{"Things", {{"A:", kText, 2}, {"B:", kText, 4}, {"C:", kNumber, 3}}}}));
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter", "Down", "Alt-M"}})).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Row(kEditorLineRow + 2).find("<-- Position to insert point - use arrow keys"),
            std::string::npos);
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter", "Down", "Alt-M", "Up"}})).end,
            ThbEnd::kKeysRanOut);
  EXPECT_NE(Row(kEditorLineRow + 1).find("<-- Insert before this field - hit enter key"),
            std::string::npos);
}

TEST_F(SystemDefaults, ALayoutEndingAt254IsTakenAndOneAt255RefusedWithTheMessage) {
  WriteTable(
      Subjects({{"Long",
                 {{"A:", kText, 99}, {"B:", kText, 99}, {"C:", kText, 50}, {"D:", kNumber, 5}}}}),
      {{0, std::string(99, 'a') + std::string(99, 'b') + std::string(50, 'c') + "   12"}});
  const std::string record = std::string(99, 'a') + std::string(99, 'b') + std::string(50, 'c');
  // D: 5 -> 6 ends at 254; then C: 50 -> 51 would end at 255.
  const Keys keys = {"Down", "Down", "Down",      "Tab", "Tab", "6",
                     "Tab",  "Up",   "Shift-Tab", "51",  "Tab"};
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter"}, keys})).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record size larger than 254"), std::string::npos);
  EXPECT_EQ(Beeps(), 1);
  Finish(EditSubject(1, Keys({keys, {"x"}})));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).field(4).length, 6);
  EXPECT_EQ(saved.definitions.subject(0).field(3).length, 50);
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{record + "    12"}));
}

TEST_F(SystemDefaults, ANewFormulaWhileAll24SlotsAreTakenIsRefused) {
  TableDefinitions table = Subjects({{"Things", {{"Cost:", kDollar, 4}, {"F:", kText, 5}}}});
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    FormulaSlot& slot = table.formula_table.slot(n);
    slot.subject = 5;
    slot.field = 1;
    slot.text.Assign("F1+" + std::to_string(n));
  }
  table.formula_table.count = kFormulaSlotCount;
  std::string record = "1250abcde";
  record.resize(kRecordTextCapacity, ' ');
  WriteTable(table, {{0, record}});
  Finish(EditSubject(1, {"Down", "Tab", "Up", "Up", "Up", "Enter"}));
  // Refused, the field is exactly as it was: its type, its length, its characters.
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.subject(0).field(2).type, kText);
  EXPECT_EQ(saved.definitions.subject(0).field(2).length, 5);
  EXPECT_EQ(saved.definitions.subject(0).field(2).position, 5);
  EXPECT_EQ(Texts(saved, 0), std::vector<std::string>{record});
  EXPECT_EQ(saved.definitions.formula_table, table.formula_table);
  EXPECT_GE(Beeps(), 1);
}

TEST_F(SystemDefaults, AScreenColumnPastTheDataWindowIsRefusedNamingTheColumnsThatFit) {
  // A text of 30 behind "Name:": its value fits the data window's 78 inner columns up to
  // column 41.
  WriteTable(Subjects({{"Things", {{"Name:", kText, 30}}}}));
  const Keys to_column = {"Enter", "Enter", "Enter", "Enter"};
  // While it is typed the entry shows its digits.
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter"}, to_column, {"52"}})).end,
            ThbEnd::kKeysRanOut);
  EXPECT_EQ(Row(kEditorLineRow + 1).find("**"), std::string::npos) << Row(kEditorLineRow + 1);
  EXPECT_NE(Row(kEditorLineRow + 1).find("52"), std::string::npos) << Row(kEditorLineRow + 1);
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter"}, to_column, {"52", "Enter"}})).end,
            ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Column 52 runs past the data window's edge:"), std::string::npos)
      << Text();
  EXPECT_NE(Text().find("columns 1 to 41 fit this field"), std::string::npos) << Text();
  EXPECT_EQ(Beeps(), 1);
  Finish(EditSubject(1, Keys({to_column, {"52", "Enter", "x", "Shift-Tab", "41", "Enter"}})));
  EXPECT_EQ(Saved().definitions.subject(0).field(1).screen_column, 41);
  Finish(EditSubject(1, Keys({to_column, {"52", "Enter", "x"}})));
  EXPECT_EQ(Saved().definitions.subject(0).field(1).screen_column, 41) << "refused: kept";
}

// A field's title and value are drawn on the interior row below its screen row: past the data
// window's 17 interior rows they landed on the key legend, at 0 on the subject's title.
TEST_F(SystemDefaults, AScreenRowOutsideTheDataWindowIsRefusedNamingTheRowsThatFit) {
  const TableDefinitions table = Subjects({{"Things", {{"Name:", kText, 30}}}});
  const uint8_t row_before = table.subject(0).field(1).screen_row;
  WriteTable(table);
  const Keys to_row = {"Enter", "Enter", "Enter"};
  for (const std::string typed : {"17", "20", "99", "0"}) {
    SCOPED_TRACE(typed);
    ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter"}, to_row, {typed, "Enter"}})).end,
              ThbEnd::kKeysRanOut);
    EXPECT_NE(Text().find("Row " + typed + " is outside the data window:"), std::string::npos)
        << Text();
    EXPECT_NE(Text().find("rows 1 to 16 are inside it"), std::string::npos) << Text();
    EXPECT_EQ(Beeps(), 1);
  }
  Finish(EditSubject(1, Keys({to_row, {"20", "Enter", "x"}})));
  EXPECT_EQ(Saved().definitions.subject(0).field(1).screen_row, row_before) << "refused: kept";
  Finish(EditSubject(1, Keys({to_row, {"16", "Enter"}})));
  EXPECT_EQ(Saved().definitions.subject(0).field(1).screen_row, 16);
}

TEST_F(SystemDefaults, ALineInsertedAndLeftBlankIsTakenOutAgain) {
  // Alt-I on line 1 of a subject with one field, then leaving: the definitions stay together
  // from line 1, and the record keeps its characters.
  std::string record = "abcd";
  record.resize(kRecordTextCapacity, ' ');
  WriteTable(Subjects({{"Things", {{"Name:", kText, 4}}}}), {{0, record}});
  Finish(EditSubject(1, {"Alt-I"}));
  TableState saved = Saved();
  EXPECT_EQ(Titles(saved, 0), std::vector<std::string>{"Name:"});
  EXPECT_EQ(saved.definitions.subject(0).field(1).type, kText);
  EXPECT_EQ(saved.definitions.subject(0).field(1).position, 1);
  EXPECT_EQ(Texts(saved, 0), std::vector<std::string>{record});
  // Moving off the blank line takes it out as well.
  Finish(EditSubject(1, {"Alt-I", "PgDn", "Alt-I"}));
  saved = Saved();
  EXPECT_EQ(Titles(saved, 0), std::vector<std::string>{"Name:"});
  EXPECT_EQ(saved.definitions.subject(0).field(1).type, kText);
}

TEST_F(SystemDefaults, F1ListsTheLineKeys) {
  WriteTable(Subjects({{"Things", {{"Name:", kText, 4}}}}));
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter", "F1"}})).end, ThbEnd::kKeysRanOut);
  for (std::string_view line : {"Alt-I - insert a blank line here.", "Alt-D - delete this line.",
                                "Alt-M - move this line: arrows, Enter."}) {
    EXPECT_NE(Text().find(line), std::string::npos) << line << "\n" << Text();
  }
}

TEST_F(SystemDefaults, AFormulaIsTypedIntoItsOwnSlot) {
  WriteTable(Subjects({{"Things", {{"Cost:", kDollar, 4}, {"Twice:", kText, 1}}}}));
  Finish(EditSubject(1, {"Down", "Tab", "Up", "Up", "Up", "Enter", "F1*2", "Enter"}));
  const TableState saved = Saved();
  const FieldDefinition& twice = saved.definitions.subject(0).field(2);
  EXPECT_EQ(twice.type, kFormula);
  ASSERT_EQ(twice.length, 1);
  EXPECT_EQ(saved.definitions.formula_table.slot(1).text.view().substr(0, 4), "F1*2");
  EXPECT_EQ(saved.definitions.formula_table.slot(1).field, 2);
}

TEST_F(SystemDefaults, AFormulaShowsTheSameValueAfterALineIsInsertedAboveItsFields) {
  const TableDefinitions table = ProductTable("F1*F2");
  WriteTable(table, {{0, "  3  1250memo"}});
  // Alt-I on line 1, the new line titled, given type text and length 5; out of the editor and
  // System Defaults, and into the subject's data window.
  const Keys insert = {"Alt-I", "Name:", "Tab",   "Down", "Down",
                       "Down",  "Down",  "Enter", "5",    "Tab"};
  ASSERT_EQ(Run(Keys({OpenSubject(table, "Things")})).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Value:"), "         37.50");
  ASSERT_EQ(
      Run(Keys({kOpenSystemDefaults, {"Enter"}, insert, {"Esc", "Esc", "Home", "Enter"}})).end,
      ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Value:"), "         37.50") << Text();
  EXPECT_EQ(session().table.definitions.formula_table.slot(1).text.view(),
            "F2*F3" + std::string(31, ' '));
}

TEST_F(SystemDefaults, AnInsertThatWouldMakeAFormulaTooLongIsRefusedWithTheMessage) {
  // Twelve references to line 9 in 35 characters: each would become F10.
  std::vector<Line> lines;
  for (char c = 'A'; c <= 'H'; ++c) lines.push_back({std::string(1, c) + ":", kText, 1});
  lines.push_back({"Qty:", kNumber, 2});
  lines.push_back({"Sum:", kFormula, 1});
  TableDefinitions table = Subjects({{"Things", lines}});
  std::string formula;
  for (int i = 0; i < 11; ++i) formula += "F9+";
  formula += "F9 ";
  FormulaSlot& slot = table.formula_table.slot(1);
  slot.subject = 0;
  slot.field = 10;
  slot.text.Assign(formula);
  table.formula_table.count = 1;
  WriteTable(table, {{0, "abcdefgh 2"}});
  ASSERT_EQ(Run(Keys({kOpenSystemDefaults, {"Enter", "Alt-I"}})).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Formula on line 10 would pass 36 characters"), std::string::npos)
      << Text();
  EXPECT_NE(Text().find("with its fields renumbered; shorten it first"), std::string::npos);
  EXPECT_EQ(Beeps(), 1);
  Finish(EditSubject(1, {"Alt-I", "x"}));
  const TableState saved = Saved();
  EXPECT_EQ(saved.definitions.formula_table, table.formula_table);
  EXPECT_EQ(saved.definitions.subject(0), table.subject(0));
  EXPECT_EQ(Texts(saved, 0), (std::vector<std::string>{"abcdefgh 2"}));
}

}  // namespace
}  // namespace thb

namespace thb {
namespace {

// Window set-ups from damaged or hand-made files: the editor, its dialogs and its marker stay
// on the screen and inside memory, and the user still gets out with everything saved.
TEST_F(SystemDefaults, DamagedEditorWindowsStillLetTheUserThroughAndOut) {
  struct Place {
    uint8_t top, left, height, width;
  };
  const Place places[] = {
      {20, 1, 23, 80}, {1, 70, 23, 80}, {1, 1, 3, 10}, {1, 1, 0, 0}, {25, 79, 255, 255}};
  for (const Place& p : places) {
    SCOPED_TRACE(std::to_string(p.top) + "," + std::to_string(p.left) + " " +
                 std::to_string(p.height) + "x" + std::to_string(p.width));
    TableDefinitions table = Subjects(
        {{"Things", {{"Cost:", kDollar, 4}, {"Twice:", kFormula, 0}, {"S:", kAccumulator, 1}}}});
    WindowDescriptor& d = table.window_setup.window(kDataDefaultsWindow);
    d.top = p.top;
    d.left = p.left;
    d.height = p.height;
    d.width = p.width;
    WriteTable(table, {{0, "  12"}});
    Finish(EditSubject(1, {"Down", "Tab", "Tab", "F1*2", "Enter", "Tab", "Down", "Tab", "Tab", "5",
                           "Enter", "x", "Alt-M", "Up", "Enter", "F1", "x"}));
    // With one line fitting, Down stays on line 1 and the keys land elsewhere: whatever they
    // changed, the layout is whole and the record as long as it.
    const TableState saved = Saved();
    EXPECT_EQ(FindLayoutProblems(saved.definitions.subject(0)), std::vector<std::string>{});
    ASSERT_EQ(Texts(saved, 0).size(), 1u);
    EXPECT_GE(Texts(saved, 0)[0].size(),
              static_cast<size_t>(FitWithLength(saved.definitions.subject(0), 0, 0).end));
  }
}

}  // namespace
}  // namespace thb

namespace thb {
namespace {

// Random keys into System Defaults and its editor (fixed seeds, a bounded run): whatever they
// do — entries, type changes, inserts, deletes, moves, subjects added and deleted — nothing
// crashes, and every subject's data fields still follow each other from character 1.
TEST_F(SystemDefaults, RandomKeysKeepEveryLayoutWhole) {
  const char* const kKeys[] = {"Tab",  "Tab",  "Tab",  "Shift-Tab", "Enter", "Enter", "Up",
                               "Down", "Down", "PgUp", "PgDn",      "Alt-I", "Alt-D", "Alt-M",
                               "Esc",  "F1",   "Home", "End",       "3",     "12",    "x",
                               "Ab:",  "0",    "99",   "Ctrl-X",    "Left",  "Right", "Backspace"};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    WriteTable(Subjects({{"Things",
                          {{"Name:", kText, 6},
                           {"Cost:", kDollar, 5},
                           {"Twice:", kFormula, 0},
                           {"Sum:", kAccumulator, 2},
                           {"By:", kSubtotal, 2, 1}}},
                         {"Other", {{"A:", kNumber, 3}}}}),
               {{0, "abcdef 1250"}, {0, "ghijkl  999"}, {1, "  7"}});
    Keys keys = Keys({kOpenSystemDefaults, {"Enter"}});
    std::uniform_int_distribution<size_t> pick(0, std::size(kKeys) - 1);
    for (int i = 0; i < 400; ++i) keys += {kKeys[pick(random)]};
    Run(keys);  // ends wherever the keys run out
    const TableState& table = session().table;
    for (int s = 0; s < kSubjectCount; ++s) {
      const SubjectDefinition& subject = table.definitions.subject(s);
      if (!subject.in_use()) continue;
      int next = 1;
      for (int j = 1; j <= kFieldsPerSubject; ++j) {
        const FieldDefinition& field = subject.field(j);
        if (!IsDataField(field.type)) continue;
        EXPECT_EQ(field.position, next) << "subject " << s << " line " << j;
        next += field.length;
      }
      EXPECT_LE(next - 1, 254);
      if (const RecordList* list = table.list(s)) {
        for (const Record& record : *list) {
          EXPECT_EQ(record.subject, s);
          EXPECT_FALSE(record.text.overlong());
        }
      }
    }
  }
}

}  // namespace
}  // namespace thb

// thbinst's choice-menu editor from the keyboard to the bytes written: modify, add, delete, the
// " Menus " list, and the refusals where the table has no room.
#include <gtest/gtest.h>

#include "installer/status_lines.h"
#include "platform/pc_key.h"
#include "table/default_table.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

// Drives the choice-menu forms with scripted keys and checks either the screen or the table file
// that results. A script that stops inside a form or message ends with kKeysRanOut, which leaves
// that screen up for Cells and ScreenHas; one ending in Alt-X finishes, and the written file can
// then be decoded or compared byte for byte. Each run starts from the default definitions, so a
// test that prepares its own table must load it with Alt-F, U before opening the editor.
class ThbinstChoiceTest : public ThbinstHarness {
 protected:
  // The choice table of the file written at the end.
  ChoiceTable Written() { return DefinitionsIn(Work() / "THBTable.FIL").choice_table; }
  // Gives each entry of menu m as "code:text", in the order the table's own EntriesOf returns the
  // slots. The text is not trimmed, so an entry holding one space ("A: ") differs from an empty
  // one ("A:").
  static std::vector<std::string> EntriesOf(const ChoiceTable& table, int m) {
    std::vector<std::string> out;
    for (int s : table.EntriesOf(m)) {
      out.push_back(table.entry(s).code.str() + ":" + table.entry(s).text.str());
    }
    return out;
  }
  // A table whose menus 1..count each hold `entries` entries.
  static TableDefinitions WithMenus(int count, int entries) {
    TableDefinitions defs = DefaultTable();
    defs.choice_table = ChoiceTable{};
    // The slot number runs on across menus instead of restarting: with 9 entries each, menu 2
    // begins at slot 10, and 11 menus fill slots 1 to 99.
    int slot = 1;
    for (int m = 1; m <= count; ++m) {
      defs.choice_table.name(m).Assign("Menu " + std::to_string(m));
      for (int k = 1; k <= entries; ++k, ++slot) {
        ChoiceEntry& e = defs.choice_table.entry(slot);
        e.menu = static_cast<uint8_t>(m);
        e.code.Assign(std::string(1, static_cast<char>('A' + k - 1)));
        e.text.Assign("Entry " + std::to_string(k));
      }
    }
    return defs;
  }
};

TEST_F(ThbinstChoiceTest, ModifyShowsKeoghIraAndAFourthEntryGoesToSlot18WithCodeD) {
  // Pick B, the form shows the menu; Down four times to entry 4, type, Enter, Esc.
  ASSERT_EQ(Run({"Alt-C", "M", "b", "Enter"}).end, ThbinstEnd::kKeysRanOut);
  // The form window: top 4, left 28; name at interior row 2, column 13.
  EXPECT_EQ(Cells(6, 41, 21), "Keogh/IRA" + std::string(12, ' '));
  // Entry 1 of this menu holds a single space, so its field looks blank; the entries with visible
  // text start one row lower.
  EXPECT_EQ(Cells(8, 41, 2), "  ");
  EXPECT_EQ(Cells(9, 41, 10), "Keogh Fund");
  EXPECT_EQ(Cells(10, 41, 8), "IRA Fund");
  EXPECT_EQ(Cells(8, 30, 11), "Entry #  1:");
  EXPECT_TRUE(ScreenHas(" Modify Choice Menu "));

  ASSERT_EQ(Run({"Alt-C", "M", "Down", "Enter", "Down", "Down", "Down", "Down", "Roth IRA", "Enter",
                 "Esc", "Alt-X"})
                .end,
            ThbinstEnd::kFinished);
  const ChoiceTable written = Written();
  // Slots need not be grouped by menu: the new entry takes slot 18, behind those of menu 3, and
  // the menu number stored in it ties it to menu 2.
  EXPECT_EQ(written.entry(18).menu, 2);
  EXPECT_EQ(written.entry(18).code.str(), "D");
  EXPECT_EQ(written.entry(18).text.str(), "Roth IRA");
  EXPECT_EQ(EntriesOf(written, 2),
            (std::vector<std::string>{"A: ", "B:Keogh Fund", "C:IRA Fund", "D:Roth IRA"}));
}

TEST_F(ThbinstChoiceTest, AnAddedMenuWithAnEmptyFirstEntryStoresOneEmptyEntry) {
  ASSERT_EQ(Run({"Alt-C", "A", "Colour", "Enter", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  const ChoiceTable written = Written();
  // The default table has three menus, so an added one becomes number 4.
  EXPECT_EQ(written.name(4).str(), "Colour");
  EXPECT_EQ(EntriesOf(written, 4), (std::vector<std::string>{"A:"}));
}

TEST_F(ThbinstChoiceTest, AddStartsOnMenuNameAfterAModifyAndTakesTheCodePagesLetters) {
  // A Modify left its cursor on entry 4; the next Add starts on Menu Name all the same. Letters
  // of code page 437 typed as UTF-8 are taken; a character it lacks beeps and is left out.
  ASSERT_EQ(Run({"Alt-C", "M", "b", "Enter", "Down", "Down", "Down", "Down", "Esc", "Alt-C", "A",
                 "Rosé", "Enter", "Crème", PcKey{0, scan::kUntypable}, "Enter", "Esc", "Alt-X"})
                .end,
            ThbinstEnd::kFinished);
  const ChoiceTable written = Written();
  EXPECT_EQ(written.name(4).str(), "Ros\x82");
  EXPECT_EQ(EntriesOf(written, 4), (std::vector<std::string>{"A:Cr\x8Ame"}));
  EXPECT_EQ(console().tones().size(), 1u);
}

TEST_F(ThbinstChoiceTest, TheEntriesHelpSaysABlankChoiceShowsEntry1) {
  ASSERT_EQ(Run({"Alt-C", "A", "Colour", "Enter", "F1"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_TRUE(ScreenHas("A record whose choice is blank shows entry 1,"));
  EXPECT_TRUE(ScreenHas("which is why the default menus leave it blank."));
}

TEST_F(ThbinstChoiceTest, AnAddLeftWithNothingTypedAddsNothing) {
  ASSERT_EQ(Run({"Alt-C", "A", "Esc", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  // Comparing the whole file also shows that no name and no slot was taken.
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
}

TEST_F(ThbinstChoiceTest, ModifyingSixEntriesDownToFourKeepsEAndF) {
  ASSERT_EQ(Run({"Alt-C", "M", "Enter", "PgDn", "Home", "Down", "Down", "Down", "Down", "Down",
                 "Enter", "Ctrl-Y", "Enter", "Enter", "Ctrl-Y", "Enter", "Esc", "Alt-X"})
                .end,
            ThbinstEnd::kFinished);
  // Blanking the last entries does not shorten the menu: codes and texts must match the untouched
  // default, E and F included.
  EXPECT_EQ(EntriesOf(Written(), 1), EntriesOf(DefaultTable().choice_table, 1));
}

TEST_F(ThbinstChoiceTest, DeletingFundMakesKeoghIraMenuOneAndFreesSixSlots) {
  // The x answers neither yes nor no, so the question goes on waiting until Y.
  ASSERT_EQ(Run({"Alt-C", "D", "Enter", "x", "Y", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  const ChoiceTable written = Written();
  const ChoiceTable defaults = DefaultTable().choice_table;
  EXPECT_EQ(written.name(1).str(), "Keogh/IRA");
  EXPECT_EQ(written.name(2).str(), "Frequency");
  EXPECT_TRUE(written.name(3).empty());
  EXPECT_EQ(EntriesOf(written, 1), EntriesOf(defaults, 2));
  EXPECT_EQ(EntriesOf(written, 2), EntriesOf(defaults, 3));
  // The remaining entries close up: 17 used slots less Fund's 6 leave 1 to 11 in use, and menu 0
  // marks 12 to 17 as free.
  for (int s = 12; s <= 17; ++s) EXPECT_EQ(written.entry(s).menu, 0) << s;

  // N keeps the menu.
  ASSERT_EQ(Run({"Alt-C", "D", "Enter", "N", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  // This run did not load the file the first one wrote, so keeping the menu gives the full default
  // table again.
  EXPECT_EQ(WorkBytes(), DefaultTableBytes());
}

TEST_F(ThbinstChoiceTest, TwelveMenusAreListedAToLAndAThirteenthIsRefused) {
  WriteTable(WithMenus(12, 2), 0);
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-C", "M"}).end, ThbinstEnd::kKeysRanOut);
  // The list: window 20 at row 4; row i of its interior is screen row 4 + i.
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(Cells(4 + i, session().menus.main_menu(2).column + 2, 2),
              std::string(1, static_cast<char>('A' + i - 1)) + ".")
        << i;
  }
  EXPECT_TRUE(ScreenHas(" Menus "));

  const std::vector<uint8_t> old = WorkBytes();
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-C", "A"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(25, 1, static_cast<int>(kAllMenusInUse.size())), std::string(kAllMenusInUse));
  // Esc acknowledges the refusal, after which Alt-X can end the run.
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-C", "A", "Esc", "Alt-X"}).end, ThbinstEnd::kFinished);
  EXPECT_EQ(WorkBytes(), old);
}

TEST_F(ThbinstChoiceTest, MoreEntriesThanFreeSlotsAreRefusedAndNothingIsStored) {
  WriteTable(WithMenus(11, 9), 0);  // 99 slots in use
  const std::vector<uint8_t> old = WorkBytes();
  // The refusal comes when Esc leaves the form, once both entries have been typed.
  ASSERT_EQ(
      Run({"Alt-F", "U", "Alt-C", "A", "Big", "Enter", "one", "Enter", "two", "Enter", "Esc"}).end,
      ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(25, 1, static_cast<int>(kNoRoomForEntries.size())),
            std::string(kNoRoomForEntries));
  ASSERT_EQ(Run({"Alt-F", "U", "Alt-C", "A", "Big", "Enter", "one", "Enter", "two", "Enter", "Esc",
                 "Esc", "Alt-X"})
                .end,
            ThbinstEnd::kFinished);
  // Nothing is stored in part: neither the name "Big" nor the first entry reaches the file.
  EXPECT_EQ(WorkBytes(), old);
}

TEST_F(ThbinstChoiceTest, ALetterBeyondTheLastMenuIsAnInvalidSelection) {
  // With three menus only a to c are in range.
  ASSERT_EQ(Run({"Alt-C", "M", "x"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(25, 1, static_cast<int>(kInvalidSelectionMessage.size())),
            std::string(kInvalidSelectionMessage));
  // A letter in range only moves the bar; Enter picks.
  ASSERT_EQ(Run({"Alt-C", "M", "c", "Enter"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(6, 41, 9), "Frequency");
}

}  // namespace
}  // namespace thb

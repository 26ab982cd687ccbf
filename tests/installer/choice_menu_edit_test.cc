/*
 * Checks how choice menus are loaded, stored, added and deleted in a table of 100 entry slots
 * shared by twelve menus. A slot belongs to the menu whose number it holds, with 0 for a free one,
 * so a menu's entries can lie scattered among the others'. The tests build an edit by hand or with
 * LoadMenu, store it and read the slots back, to pin down which slots are taken and what a refused
 * store leaves unchanged.
 */
#include "installer/choice_menu_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/default_table.h"

namespace thb {
namespace {

// A separate copy for each call, so a test can compare a changed table with the untouched
// defaults.
ChoiceTable Defaults() {
  return DefaultTable().choice_table;
}

// Menu m's entries as "code:text".
std::vector<std::string> EntriesOf(const ChoiceTable& table, int m) {
  // Slot numbers are left out, so menus still compare equal after a deletion has moved their
  // entries.
  std::vector<std::string> out;
  for (int s : table.EntriesOf(m)) {
    out.push_back(table.entry(s).code.str() + ":" + table.entry(s).text.str());
  }
  return out;
}

MenuEdit Edit(std::string name, std::vector<std::string> entries) {
  // The list must not be longer than edit.entries, as the loop has no bound of its own.
  MenuEdit edit;
  edit.name = std::move(name);
  for (size_t k = 0; k < entries.size(); ++k) edit.entries[k] = entries[k];
  return edit;
}

// A table with all twelve menus in use, menu m holding `per_menu` entries.
ChoiceTable FullTable(int per_menu) {
  // per_menu can be 8 at most: 12 * 8 = 96 slots fit into 100, while 9 each would need 108.
  ChoiceTable table;
  for (int m = 1; m <= kChoiceMenuCount; ++m) {
    std::vector<std::string> entries;
    for (int k = 1; k <= per_menu; ++k) entries.push_back("E" + std::to_string(k));
    EXPECT_EQ(StoreMenu(table, m, Edit("Menu " + std::to_string(m), entries)),
              StoreOutcome::kStored);
  }
  return table;
}

TEST(ChoiceMenuEditTest, ModifyLoadsTheMenuAndAFourthEntryTakesSlot18) {
  ChoiceTable table = Defaults();
  MenuEdit edit = LoadMenu(table, 2);
  // The first entry is one blank, not an empty text, so storing does not stop at it.
  EXPECT_EQ(edit, Edit("Keogh/IRA", {" ", "Keogh Fund", "IRA Fund"}));

  // The defaults fill slots 1 to 17. Index 3 is the menu's fourth entry, hence the code D.
  edit.entries[3] = "Roth IRA";
  ASSERT_EQ(StoreMenu(table, 2, edit), StoreOutcome::kStored);
  EXPECT_EQ(table.entry(18).menu, 2);
  EXPECT_EQ(table.entry(18).code.str(), "D");
  EXPECT_EQ(table.entry(18).text.str(), "Roth IRA");
  EXPECT_EQ(EntriesOf(table, 2),
            (std::vector<std::string>{"A: ", "B:Keogh Fund", "C:IRA Fund", "D:Roth IRA"}));
  // The other menus keep their slots.
  EXPECT_EQ(EntriesOf(table, 1), EntriesOf(Defaults(), 1));
  EXPECT_EQ(EntriesOf(table, 3), EntriesOf(Defaults(), 3));
}

TEST(ChoiceMenuEditTest, AddTakesTheLowestFreeNumberAndStoresAnEmptyFirstEntry) {
  ChoiceTable table = Defaults();
  // Even with no entries given the first is stored, with an empty text, and uses up a slot.
  ASSERT_EQ(AddMenu(table, Edit("Colour", {})), StoreOutcome::kStored);
  EXPECT_EQ(table.name(4).str(), "Colour");
  EXPECT_EQ(EntriesOf(table, 4), (std::vector<std::string>{"A:"}));
  EXPECT_EQ(table.entry(18).menu, 4);
  EXPECT_EQ(table.entry(19).menu, 0);

  // Entries behind the first empty one are not stored.
  ASSERT_EQ(AddMenu(table, Edit("Size", {"S", "M", "", "XL"})), StoreOutcome::kStored);
  EXPECT_EQ(EntriesOf(table, 5), (std::vector<std::string>{"A:S", "B:M"}));
}

TEST(ChoiceMenuEditTest, ModifyingSixEntriesDownToFourKeepsEAndF) {
  ChoiceTable table = Defaults();
  MenuEdit edit = LoadMenu(table, 1);
  edit.entries[1] = "Bonds";
  // Storing stops at the first empty text, here index 4, and leaves the slots of the fifth and
  // sixth entries as they were.
  edit.entries[4] = "";
  edit.entries[5] = "";
  ASSERT_EQ(StoreMenu(table, 1, edit), StoreOutcome::kStored);
  EXPECT_EQ(EntriesOf(table, 1),
            (std::vector<std::string>{"A: ", "B:Bonds", "C:Cert of Deposit", "D:Mutual Fund",
                                      "E:Money Market", "F:Stock"}));
}

TEST(ChoiceMenuEditTest, DeletingFundMovesTheOtherMenusDown) {
  ChoiceTable table = Defaults();
  // Menus 2 and 3 become 1 and 2, both in the name list and in their entries' menu numbers.
  DeleteMenu(table, 1);
  EXPECT_EQ(table.name(1).str(), "Keogh/IRA");
  EXPECT_EQ(table.name(2).str(), "Frequency");
  EXPECT_TRUE(table.name(3).empty());
  EXPECT_EQ(EntriesOf(table, 1), EntriesOf(Defaults(), 2));
  EXPECT_EQ(EntriesOf(table, 2), EntriesOf(Defaults(), 3));
  EXPECT_EQ(table.EntriesOf(1).front(), 1);  // the gap closed
  // Six slots freed at the end of the list: 11 entries in use, slots 12..100 free.
  for (int s = 12; s <= kChoiceEntryCount; ++s) EXPECT_EQ(table.entry(s), ChoiceEntry{}) << s;
  EXPECT_EQ(ListedMenuCount(table), 2);
}

TEST(ChoiceMenuEditTest, DeleteKeepsFreeSlotsInTheMiddleAndTheOrder) {
  ChoiceTable table;
  ASSERT_EQ(StoreMenu(table, 1, Edit("One", {"a", "b"})), StoreOutcome::kStored);
  ASSERT_EQ(StoreMenu(table, 2, Edit("Two", {"c"})), StoreOutcome::kStored);
  table.entry(2).menu = 0;  // a free slot between menu 1's entries
  ASSERT_EQ(StoreMenu(table, 3, Edit("Three", {"d", "e"})), StoreOutcome::kStored);
  // Slots: 1 One/a, 2 Three/d, 3 Two/c, 4 Three/e.
  DeleteMenu(table, 2);
  EXPECT_EQ(table.entry(1).text.str(), "a");
  EXPECT_EQ(table.entry(2).menu, 2);
  EXPECT_EQ(table.entry(2).text.str(), "d");
  EXPECT_EQ(table.entry(3).text.str(), "e");
  EXPECT_EQ(table.entry(3).menu, 2);
  EXPECT_EQ(table.entry(4), ChoiceEntry{});
  EXPECT_EQ(table.name(2).str(), "Three");
}

TEST(ChoiceMenuEditTest, TwelveMenusAreListedAndAThirteenthIsRefused) {
  // One entry per menu uses only 12 of the 100 slots, so the refusal comes from the menu numbers
  // and not from lack of room.
  ChoiceTable table = FullTable(1);
  EXPECT_EQ(ListedMenuCount(table), 12);
  EXPECT_FALSE(FreeMenuNumber(table).has_value());
  const ChoiceTable before = table;
  EXPECT_EQ(AddMenu(table, Edit("Thirteen", {"x"})), StoreOutcome::kNoFreeMenu);
  EXPECT_EQ(table, before);
}

TEST(ChoiceMenuEditTest, MoreEntriesThanFreeSlotsAreRefusedWhole) {
  ChoiceTable table = FullTable(8);  // 96 slots in use, 4 free
  DeleteMenu(table, 12);             // 88 in use, 12 free, menu 12 free
  MenuEdit many = Edit("Many", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  ASSERT_EQ(AddMenu(table, many), StoreOutcome::kStored);  // exactly fits
  EXPECT_EQ(table.EntriesOf(12).back(), 100);

  // Comparing whole tables shows that a refused store has not rewritten even the eight entries
  // that have slots.
  ChoiceTable before = table;
  MenuEdit longer = LoadMenu(table, 3);
  longer.entries[8] = "ninth";  // one more than menu 3 has, and no slot free
  EXPECT_EQ(StoreMenu(table, 3, longer), StoreOutcome::kNoRoom);
  EXPECT_EQ(table, before);
  // Rewriting a menu within its own slots needs no free one.
  MenuEdit same = LoadMenu(table, 3);
  same.entries[0] = "changed";
  EXPECT_EQ(StoreMenu(table, 3, same), StoreOutcome::kStored);
}

TEST(ChoiceMenuEditTest, NamesAndTextsAreCutAtTwentyCharacters) {
  ChoiceTable table;
  ASSERT_EQ(StoreMenu(table, 1, Edit(std::string(30, 'N'), {std::string(25, 'e')})),
            StoreOutcome::kStored);
  EXPECT_EQ(table.name(1).str(), std::string(20, 'N'));
  EXPECT_EQ(table.entry(1).text.str(), std::string(20, 'e'));
  // Menu numbers run from 1 to 12; the neighbours on both sides are refused.
  EXPECT_EQ(StoreMenu(table, 13, Edit("x", {})), StoreOutcome::kNoFreeMenu);
  EXPECT_EQ(StoreMenu(table, 0, Edit("x", {})), StoreOutcome::kNoFreeMenu);
}

}  // namespace
}  // namespace thb

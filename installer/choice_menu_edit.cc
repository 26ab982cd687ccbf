/*
 * Reads and rewrites menus in a choice table whose slots each carry their menu's number, 0 marking
 * a free slot. LoadMenu fills a MenuEdit from the table and StoreMenu writes one back; AddMenu
 * only finds a number and hands over to StoreMenu. A menu counts as in use while its name is not
 * empty, so DeleteMenu shifts names and slot numbers together.
 */
#include "installer/choice_menu_edit.h"

#include <algorithm>

namespace thb {
namespace {

bool IsMenuNumber(int m) {
  return m >= 1 && m <= kChoiceMenuCount;
}

// The code of a menu's k-th entry: "A" for the first.
PascalString<ChoiceEntry::kCodeCapacity> EntryCode(int k) {
  return PascalString<ChoiceEntry::kCodeCapacity>(std::string(1, static_cast<char>('A' + k - 1)));
}

}  // namespace

int ListedMenuCount(const ChoiceTable& table) {
  int n = 0;
  while (n < kChoiceMenuCount && !table.name(n + 1).empty()) ++n;
  return n;
}

std::optional<int> FreeMenuNumber(const ChoiceTable& table) {
  for (int m = 1; m <= kChoiceMenuCount; ++m) {
    if (table.name(m).empty()) return m;
  }
  return std::nullopt;
}

MenuEdit LoadMenu(const ChoiceTable& table, int m) {
  MenuEdit edit;
  if (!IsMenuNumber(m)) return edit;
  edit.name = table.name(m).str();
  std::vector<int> slots = table.EntriesOf(m);
  for (size_t k = 0; k < slots.size() && k < edit.entries.size(); ++k) {
    edit.entries[k] = table.entry(slots[k]).text.str();
  }
  return edit;
}

int EntriesToStore(const MenuEdit& edit) {
  // Starting at 1 stores the first entry even when it is empty; a text behind a gap is ignored, so
  // "x", "", "y" gives 1.
  int count = 1;
  while (count < kEntriesPerChoiceMenu && !edit.entries[static_cast<size_t>(count)].empty()) {
    ++count;
  }
  return count;
}

StoreOutcome StoreMenu(ChoiceTable& table, int m, const MenuEdit& edit) {
  if (!IsMenuNumber(m)) return StoreOutcome::kNoFreeMenu;
  const int wanted = EntriesToStore(edit);
  // The slots the walk fills: free ones and this menu's own, from slot 1.
  std::vector<int> targets;
  // Slots are gathered before the first write, so a refusal changes nothing. With slots 1 and 2
  // held by menu 3 and the rest free, two entries for menu 1 go to slots 3 and 4.
  for (int s = 1; s <= kChoiceEntryCount && static_cast<int>(targets.size()) < wanted; ++s) {
    const uint8_t owner = table.entry(s).menu;
    if (owner == 0 || owner == m) targets.push_back(s);
  }
  if (static_cast<int>(targets.size()) < wanted) return StoreOutcome::kNoRoom;

  table.name(m).Assign(edit.name);
  for (int k = 1; k <= wanted; ++k) {
    ChoiceEntry& entry = table.entry(targets[static_cast<size_t>(k - 1)]);
    entry.menu = static_cast<uint8_t>(m);
    entry.code = EntryCode(k);
    entry.text.Assign(edit.entries[static_cast<size_t>(k - 1)]);
  }
  return StoreOutcome::kStored;
}

StoreOutcome AddMenu(ChoiceTable& table, const MenuEdit& edit) {
  std::optional<int> m = FreeMenuNumber(table);
  if (!m) return StoreOutcome::kNoFreeMenu;
  return StoreMenu(table, *m, edit);
}

void DeleteMenu(ChoiceTable& table, int m) {
  if (!IsMenuNumber(m)) return;
  // Close the gaps: the slots of other menus move up in order; those left at the end are free.
  std::vector<ChoiceEntry> kept;
  for (const ChoiceEntry& entry : table.entries) {
    // Free slots carry 0 and are kept too, so only menu m's own gaps close.
    if (entry.menu != m) kept.push_back(entry);
  }
  std::fill(table.entries.begin(), table.entries.end(), ChoiceEntry{});
  std::copy(kept.begin(), kept.end(), table.entries.begin());

  for (int n = m; n < kChoiceMenuCount; ++n) table.name(n) = table.name(n + 1);
  table.name(kChoiceMenuCount) = PascalString<ChoiceTable::kNameCapacity>();
  // Menu m's slots are gone by now, so with m = 3 a 4 can become 3 without mixing two menus.
  for (ChoiceEntry& entry : table.entries) {
    if (entry.menu > m) --entry.menu;
  }
}

}  // namespace thb

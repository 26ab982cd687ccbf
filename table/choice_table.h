// ChoiceTable: the 12 choice menus' names and the 100 entry slots they share (2652 bytes).
// An empty name marks a menu not in use; an entry's menu number 0 marks a free slot. The
// entries of a menu are those slots carrying its number, in slot order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/pascal_string.h"

namespace thb {

inline constexpr int kChoiceMenuCount = 12;
inline constexpr int kChoiceEntryCount = 100;
inline constexpr int kEntriesPerChoiceMenu = 12;

struct ChoiceEntry {
  static constexpr size_t kMenuOffset = 0;
  static constexpr size_t kCodeOffset = 1;
  static constexpr size_t kCodeCapacity = 1;
  static constexpr size_t kTextOffset = kCodeOffset + 1 + kCodeCapacity;
  static constexpr size_t kTextCapacity = 20;
  static constexpr size_t kSize = kTextOffset + 1 + kTextCapacity;

  uint8_t menu = 0;                  // 1..12; 0 = free slot
  PascalString<kCodeCapacity> code;  // "A" for a menu's first entry, "B" for the second, ...
  PascalString<kTextCapacity> text;

  friend bool operator==(const ChoiceEntry&, const ChoiceEntry&) = default;
};

static_assert(ChoiceEntry::kSize == 24);

struct ChoiceTable {
  static constexpr size_t kNameCapacity = 20;
  static constexpr size_t kNameSize = 1 + kNameCapacity;
  static constexpr size_t kNamesOffset = 0;
  static constexpr size_t kEntriesOffset = kNamesOffset + kChoiceMenuCount * kNameSize;
  static constexpr size_t kSize = kEntriesOffset + kChoiceEntryCount * ChoiceEntry::kSize;

  std::array<PascalString<kNameCapacity>, kChoiceMenuCount> names{};
  std::array<ChoiceEntry, kChoiceEntryCount> entries{};

  // Menu m, numbered 1..12.
  PascalString<kNameCapacity>& name(int m) { return names[static_cast<size_t>(m - 1)]; }
  const PascalString<kNameCapacity>& name(int m) const { return names[static_cast<size_t>(m - 1)]; }
  // Entry slot s, numbered 1..100.
  ChoiceEntry& entry(int s) { return entries[static_cast<size_t>(s - 1)]; }
  const ChoiceEntry& entry(int s) const { return entries[static_cast<size_t>(s - 1)]; }

  // A menu is in use while its name is not empty, whatever slots still carry its number.
  bool MenuInUse(int m) const { return m >= 1 && m <= kChoiceMenuCount && !name(m).empty(); }
  // The slot numbers (1..100) of menu m's entries, in menu order.
  std::vector<int> EntriesOf(int m) const;

  void EncodeTo(uint8_t* out) const;
  static ChoiceTable DecodeFrom(const uint8_t* in);

  friend bool operator==(const ChoiceTable&, const ChoiceTable&) = default;
};

static_assert(ChoiceTable::kEntriesOffset == 252);
static_assert(ChoiceTable::kSize == 2652);

}  // namespace thb

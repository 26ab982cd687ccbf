/*
 * Packs the choice table into its fixed byte layout and back: all menu names first, then the entry
 * slots. Encoding and decoding each spell out the same steps, so a change to one needs the same
 * change in the other.
 */
#include "table/choice_table.h"

namespace thb {

std::vector<int> ChoiceTable::EntriesOf(int m) const {
  std::vector<int> slots;
  // Without this check m = 0 would match the free slots, which carry menu 0.
  if (m < 1 || m > kChoiceMenuCount) return slots;
  for (int s = 1; s <= kChoiceEntryCount; ++s) {
    if (entry(s).menu == m) slots.push_back(s);
  }
  return slots;
}

void ChoiceTable::EncodeTo(uint8_t* out) const {
  for (size_t m = 0; m < names.size(); ++m) names[m].EncodeTo(out + kNamesOffset + m * kNameSize);
  for (size_t s = 0; s < entries.size(); ++s) {
    // The second slot (s = 1) starts at 252 + 1 * 24 = 276.
    uint8_t* slot = out + kEntriesOffset + s * ChoiceEntry::kSize;
    slot[ChoiceEntry::kMenuOffset] = entries[s].menu;
    entries[s].code.EncodeTo(slot + ChoiceEntry::kCodeOffset);
    entries[s].text.EncodeTo(slot + ChoiceEntry::kTextOffset);
  }
}

ChoiceTable ChoiceTable::DecodeFrom(const uint8_t* in) {
  ChoiceTable table;
  for (size_t m = 0; m < table.names.size(); ++m) {
    table.names[m].DecodeFrom(in + kNamesOffset + m * kNameSize);
  }
  for (size_t s = 0; s < table.entries.size(); ++s) {
    const uint8_t* slot = in + kEntriesOffset + s * ChoiceEntry::kSize;
    table.entries[s].menu = slot[ChoiceEntry::kMenuOffset];
    table.entries[s].code.DecodeFrom(slot + ChoiceEntry::kCodeOffset);
    table.entries[s].text.DecodeFrom(slot + ChoiceEntry::kTextOffset);
  }
  return table;
}

}  // namespace thb

/*
 * Converts the formula table to and from its stored bytes, with both directions sharing the same
 * offsets.
 */
#include "table/formula_table.h"

namespace thb {

// Writes kSize bytes to out; slot 3 (n = 2) starts at 1 + 2 * 39 = 79.
void FormulaTable::EncodeTo(uint8_t* out) const {
  out[kCountOffset] = count;
  for (size_t n = 0; n < slots.size(); ++n) {
    uint8_t* slot = out + kSlotsOffset + n * FormulaSlot::kSize;
    slot[FormulaSlot::kSubjectOffset] = slots[n].subject;
    slot[FormulaSlot::kFieldOffset] = slots[n].field;
    slots[n].text.EncodeTo(slot + FormulaSlot::kTextOffset);
  }
}

// Count and length bytes are taken unchecked, so encoding again gives the same bytes.
FormulaTable FormulaTable::DecodeFrom(const uint8_t* in) {
  FormulaTable table;
  table.count = in[kCountOffset];
  for (size_t n = 0; n < table.slots.size(); ++n) {
    const uint8_t* slot = in + kSlotsOffset + n * FormulaSlot::kSize;
    table.slots[n].subject = slot[FormulaSlot::kSubjectOffset];
    table.slots[n].field = slot[FormulaSlot::kFieldOffset];
    table.slots[n].text.DecodeFrom(slot + FormulaSlot::kTextOffset);
  }
  return table;
}

}  // namespace thb

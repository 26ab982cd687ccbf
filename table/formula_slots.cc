#include "table/formula_slots.h"

#include <string>

namespace thb {

std::optional<int> FindFormulaSlot(const FormulaTable& formulas, int subject, int line) {
  if (line < 1) return std::nullopt;
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    const FormulaSlot& slot = formulas.slot(n);
    if (!slot.free() && slot.subject == subject && slot.field == line) return n;
  }
  return std::nullopt;
}

std::optional<int> TakeFormulaSlot(FormulaTable& formulas, int subject, int line) {
  for (int n = 1; n <= kFormulaSlotCount; ++n) {
    FormulaSlot& slot = formulas.slot(n);
    if (!slot.free()) continue;
    slot.subject = static_cast<uint8_t>(subject);
    slot.field = static_cast<uint8_t>(line);
    slot.text.Assign(std::string(FormulaSlot::kTextCapacity, ' '));
    // The count only ever tells whether a slot was taken; it stays within the slots there are.
    if (formulas.count < kFormulaSlotCount) ++formulas.count;
    return n;
  }
  return std::nullopt;
}

}  // namespace thb

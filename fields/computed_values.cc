#include "fields/computed_values.h"

#include <cmath>
#include <cstdio>

#include "fields/pictures.h"

namespace thb {

std::string ComputedValueText(double value) {
  if (!std::isfinite(value) || value == 0) value = 0;  // never "-0.00" nor "inf"
  // Two decimals in 14 characters; a larger magnitude makes the text longer, never cut.
  char text[kTotalLimit + 320];
  int n = std::snprintf(text, sizeof text, "%*.2f", kTotalLimit, value);
  std::string shown(text, n > 0 ? static_cast<size_t>(n) : 0);
  if (size_t point = shown.find('.'); point != std::string::npos) shown.erase(point, 1);
  return shown;
}

std::array<uint8_t, kFormulaFieldCount> FieldTypesOf(const TableDefinitions& table, int subject) {
  std::array<uint8_t, kFormulaFieldCount> types{};
  if (subject < 0 || subject >= kSubjectCount) return types;
  const SubjectDefinition& s = table.subject(subject);
  for (int j = 1; j <= kFormulaFieldCount; ++j) types[static_cast<size_t>(j - 1)] = s.field(j).type;
  return types;
}

std::string_view FormulaTextOf(const TableDefinitions& table, int slot) {
  if (slot < 1 || slot > kFormulaSlotCount) return {};
  return table.formula_table.slot(slot).text.view();
}

}  // namespace thb

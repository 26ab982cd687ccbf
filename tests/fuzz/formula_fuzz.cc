// Fuzzes the formula text: whatever bytes a user or a damaged table file puts in a formula
// slot, the evaluator must come back with a known status and a finite value, and with 0
// whenever it reports an error.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fields/formula_evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A subject with every kind of field, numeric ones holding large and small values.
  static constexpr std::array<uint8_t, thb::kFormulaFieldCount> kTypes = {
      7, 8, 1, 2, 3, 4, 5, 6, 9, 10, 0, 11, 255, 7, 8, 7, 8, 7};
  static constexpr std::array<double, thb::kFormulaFieldCount> kValues = {
      5, 2.5, -3, 0, 1E30, 7, 7, 7, 7, 7, 7, 7, 7, 1E-5, -1E30, 0.5, 88, 1E9};
  std::string_view text(reinterpret_cast<const char*>(data), size);
  thb::FormulaFields fields{kValues, kTypes};
  thb::FormulaResult r = thb::EvaluateFormula(text, fields);

  bool known_status = r.status == thb::kFormulaSyntaxError || r.status == 1 || r.status == 2 ||
                      r.status == 1 + thb::kFormulaMathError ||
                      r.status == 2 + thb::kFormulaMathError;
  bool failed = r.status == thb::kFormulaSyntaxError || r.status >= thb::kFormulaMathError;
  if (!known_status || !std::isfinite(r.value) || (failed && r.value != 0)) std::abort();
  return 0;
}

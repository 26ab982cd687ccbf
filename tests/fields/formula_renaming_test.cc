// Renaming a formula's field references as the layout editor does changes nothing of what the
// formula computes: evaluated over the fields at their new numbers, the renamed text gives the
// same status and value as the old text over the fields at their old numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "fields/formula_evaluator.h"
#include "table/formula_references.h"

namespace thb {
namespace {

constexpr size_t kCapacity = kFormulaTextLimit;

// Pieces of formula texts: references in every form, numbers that look like field numbers,
// operators, functions, blanks and characters the language does not know. Ranges are left out:
// a range follows its two ends, and a field moved between them joins it.
const std::vector<std::string>& Pieces() {
  static const std::vector<std::string> pieces = {
      "F",   "f", "F0", "F00",   "+",    "-",      "*",   "/",  "^",   "(",
      ")",   "(", ")",  " ",     "  ",   "1",      "12",  "3",  "1.5", ".5",
      "2E3", "E", "x",  "SQRT(", "ABS(", "ROUND(", "LN(", "1E", "F19", "F 3"};
  return pieces;
}

// A field reference in one of the forms the language reads.
std::string RandomReference(std::mt19937& random) {
  const char* forms[] = {"F", "f", "F0"};
  return forms[std::uniform_int_distribution<int>(0, 2)(random)] +
         std::to_string(std::uniform_int_distribution<int>(1, kFormulaFieldCount)(random));
}

// A formula the language reads: operands (references, numbers, parenthesised and function
// terms) joined by operators, with blanks here and there.
std::string RandomExpression(std::mt19937& random, int depth) {
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const char* numbers[] = {"1", "12", "3", "1.5", ".5", "2E3", "18"};
  const char* functions[] = {"SQRT(", "ABS(", "ROUND(", "sqr("};
  const char* operators[] = {"+", "-", "*", "/", " * ", " - "};
  std::string text;
  for (int n = pick(3); n >= 0; --n) {
    if (pick(4) == 0) text += "-";
    const int kind = depth > 1 ? pick(2) : pick(4);
    if (kind == 0) text += RandomReference(random);
    if (kind == 1) text += numbers[pick(7)];
    if (kind == 2) text += "(" + RandomExpression(random, depth + 1) + ")";
    if (kind == 3) text += functions[pick(4)] + RandomExpression(random, depth + 1) + ")";
    if (n > 0) text += operators[pick(6)];
  }
  return text;
}

// Texts read whole, and texts of any pieces at all.
std::string RandomFormula(std::mt19937& random) {
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::string text;
  if (pick(2) == 0) {
    text = RandomExpression(random, 0);
  } else {
    for (int n = pick(12); n >= 0; --n) {
      text += pick(2) == 0 ? RandomReference(random)
                           : Pieces()[static_cast<size_t>(pick(static_cast<int>(Pieces().size())))];
    }
  }
  if (pick(3) == 0) text.resize(std::max(text.size(), kCapacity), ' ');
  return text.substr(0, kCapacity);
}

// A random rearrangement of the 18 lines as insert, delete and move make them.
FieldRenaming RandomRenaming(std::mt19937& random) {
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  FieldRenaming to{};
  const int a = pick(1, 18);
  switch (pick(0, 2)) {
    case 0:  // insert on line a; line 18 leaves
      for (int n = 1; n < 18; ++n) to[static_cast<size_t>(n)] = n < a ? n : n + 1;
      if (a == 18) to[18] = 18;
      break;
    case 1:  // delete line a
      for (int n = 1; n <= 18; ++n) to[static_cast<size_t>(n)] = n < a ? n : n == a ? 0 : n - 1;
      break;
    default: {  // move line a before line b
      const int b = pick(1, 19);
      std::vector<int> order;
      for (int n = 1; n <= 18; ++n) {
        if (n == b) order.push_back(a);
        if (n != a) order.push_back(n);
      }
      if (b == 19) order.push_back(a);
      for (size_t i = 0; i < order.size(); ++i)
        to[static_cast<size_t>(order[i])] = static_cast<int>(i + 1);
    }
  }
  return to;
}

TEST(FormulaRenamingTest, ARenamedFormulaComputesWhatItDidOverTheMovedFields) {
  constexpr uint8_t kTypeCodes[] = {0, 1, 2, 3, 4, 7, 7, 8, 8, 9};
  int evaluated = 0;  // texts compared that read without a syntax error
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 random(seed);
    const std::string text = RandomFormula(random);
    const FieldRenaming to = RandomRenaming(random);
    std::array<double, kFormulaFieldCount> values{}, moved_values{};
    std::array<uint8_t, kFormulaFieldCount> types{}, moved_types{};
    for (size_t i = 0; i < values.size(); ++i) {
      values[i] = std::uniform_int_distribution<int>(-50, 50)(random) / 4.0;
      types[i] = kTypeCodes[std::uniform_int_distribution<size_t>(0, 9)(random)];
    }
    // A text naming a field that left reads F0 there, which is a syntax error: such texts are
    // not compared (any that holds the field's digits, to be sure).
    bool names_a_left_field = false;
    for (int n = 1; n <= kFormulaFieldCount; ++n) {
      const int m = to[static_cast<size_t>(n)];
      if (m == 0) {
        names_a_left_field =
            names_a_left_field || text.find(std::to_string(n)) != std::string::npos;
        continue;
      }
      moved_values[static_cast<size_t>(m - 1)] = values[static_cast<size_t>(n - 1)];
      moved_types[static_cast<size_t>(m - 1)] = types[static_cast<size_t>(n - 1)];
    }
    const std::optional<std::string> renamed = RenameFieldReferences(text, to, kCapacity);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": \"" + text + "\" -> \"" +
                 renamed.value_or("(too long)") + "\"");
    if (!renamed) continue;  // it would not fit: the layout step is refused
    EXPECT_LE(renamed->size(), kCapacity);
    if (names_a_left_field) continue;
    const FormulaResult before = EvaluateFormula(text, {values, types});
    const FormulaResult after = EvaluateFormula(*renamed, {moved_values, moved_types});
    EXPECT_EQ(after.status, before.status);
    EXPECT_EQ(after.value, before.value);
    if (before.status != kFormulaSyntaxError) ++evaluated;
  }
  EXPECT_GT(evaluated, 500) << "too few texts were read to show anything";
}

}  // namespace
}  // namespace thb

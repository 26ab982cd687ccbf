#include "main/base/legends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace thb {
namespace {

std::vector<std::string> Names(std::string_view legend) {
  std::vector<std::string> names;
  for (const LegendKeyName& n : LegendKeyNames(legend))
    names.emplace_back(legend.substr(n.start, n.length));
  return names;
}

TEST(Legends, KeyNamesAreTheRunsBeforeEachDash) {
  using V = std::vector<std::string>;
  const struct {
    int legend;
    V names;
  } cases[] = {
      {1, V{"F1", "F2", "F4", "F6", "F8", "F10"}},    {2, V{"F1", "Esc"}},
      {4, V{"AltI", "AltD", "Tab", "SftTab", "Esc"}}, {5, V{"F1", "Enter"}},
      {6, V{"F1", "F2", "F4", "F6", "F8", "F9"}},     {10, V{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(kLegends[c.legend - 1]), c.names) << "legend " << c.legend;
  }
}

TEST(Legends, APlaceOfTheNameIsItsIndexInTheText) {
  // Shown from column 2, so index i lands on screen column i + 2.
  const std::vector<LegendKeyName> names = LegendKeyNames(kLegends[0]);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), (LegendKeyName{2, 2}));  // "  F1-Help": F1 at index 2
  EXPECT_EQ(names.back(), (LegendKeyName{53, 3}));  // F10
}

TEST(Legends, ANameNotAfterABlankTakesTheCharacterBeforeIt) {
  const struct {
    std::string_view text;
    std::vector<std::string> names;
  } cases[] = {
      {" ^P-Print", {"^P"}},   // the walk stops on "^": it is drawn with the name
      {" x -y", {}},           // nothing but a blank before the dash: no name
      {" ,-y", {","}},         // a sign alone before the dash is drawn
      {"F1-Help", {"F1"}},     // a name at the very start of the text
      {" A-B-C", {"A", "B"}},  // the second dash finds "B" once the first is blanked
  };
  for (const auto& c : cases) EXPECT_EQ(Names(c.text), c.names) << c.text;
}

TEST(Legends, EveryLegendFitsItsString70) {
  for (std::string_view legend : kLegends) EXPECT_LE(legend.size(), kLegendCapacity);
  EXPECT_EQ(kLegends[9], std::string(66, ' '));
}

}  // namespace
}  // namespace thb

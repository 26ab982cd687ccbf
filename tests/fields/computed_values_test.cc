#include "fields/computed_values.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

TEST(ComputedValueTextTest, TwoDecimalsInFourteenWithoutThePoint) {
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {
      {6.428571, "          643"},    {0, "          000"},
      {-0.0, "          000"},        {-123.45, "       -12345"},
      {1234567.891, "    123456789"}, {99999999999.99, "9999999999999"},
      {1e15, "100000000000000000"},  // longer than 14, never cut
  };
  for (const Case& c : cases) EXPECT_EQ(ComputedValueText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace thb

// Field type codes as the programs show and use them, including the codes a damaged file can
// hold beyond the last type.
#include "table/field_type.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace thb {
namespace {

struct TypeCase {
  uint8_t code;
  std::string_view name;
  bool data;
  bool arithmetic;
  uint8_t fixed_length;
};

TEST(FieldTypeTest, NamesKindsAndFixedLengths) {
  const std::vector<TypeCase> cases = {
      {0, "none", false, false, 0},
      {1, "formula", false, true, 0},
      {2, "subtotal", false, true, 0},
      {3, "accumulator", false, true, 0},
      {4, "text", true, false, 0},
      {5, "date - mm/dd/yy", true, false, 6},
      {6, "date - mmyy", true, false, 4},
      {7, "number", true, false, 0},
      {8, "dollar", true, false, 0},
      {9, "phone", true, false, 10},
      {10, "choice", true, false, 1},
      // Beyond the last type: shown and used as none.
      {11, "none", false, false, 0},
      {255, "none", false, false, 0},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(FieldTypeName(c.code), c.name) << int(c.code);
    EXPECT_EQ(IsDataField(c.code), c.data) << int(c.code);
    EXPECT_EQ(IsArithmeticField(c.code), c.arithmetic) << int(c.code);
    EXPECT_EQ(FixedLengthOf(c.code), c.fixed_length) << int(c.code);
    EXPECT_EQ(FieldTypeOf(c.code) == FieldType::kNone, c.name == "none") << int(c.code);
  }
}

}  // namespace
}  // namespace thb

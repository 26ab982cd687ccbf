#include "table/pascal_string.h"

#include <gtest/gtest.h>

#include <array>

namespace thb {
namespace {

TEST(PascalStringTest, AssignKeepsTheBytesBehindTheNewLength) {
  PascalString<8> s("ABCDEFGH");
  s.Assign("xy");
  EXPECT_EQ(s.view(), "xy");
  // What lay behind the used length is carried along untouched.
  EXPECT_EQ(s.at(3), 'C');
  EXPECT_EQ(s.at(8), 'H');
}

TEST(PascalStringTest, AssignCutsAtCapacity) {
  PascalString<4> s("ABCDEFG");
  EXPECT_EQ(s.length_byte(), 4);
  EXPECT_EQ(s.view(), "ABCD");
}

TEST(PascalStringTest, OverlongLengthByteIsKeptButClampedWhenUsed) {
  std::array<uint8_t, 21> bytes{};
  bytes[0] = 255;  // a hostile length in a string[20]
  for (size_t i = 1; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>('a' + i - 1);
  PascalString<20> s;
  s.DecodeFrom(bytes.data());
  EXPECT_TRUE(s.overlong());
  EXPECT_EQ(s.length(), 20u);
  EXPECT_EQ(s.view(), "abcdefghijklmnopqrst");
  std::array<uint8_t, 21> out{};
  s.EncodeTo(out.data());
  EXPECT_EQ(out, bytes);
}

}  // namespace
}  // namespace thb

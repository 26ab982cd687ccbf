#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace thb {
namespace {

TEST(LargeMemoryTest, AdviceOverAnyBlockLeavesItsBytesAsTheyAre) {
  std::vector<uint8_t> block((size_t{5} << 20) + 123);
  for (size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<uint8_t>(i >> 12);
  // Whole large pages inside, none inside, an empty block, nothing at all.
  AdviseLargePages(block.data() + 1, block.size() - 1);
  AdviseLargePages(block.data() + 7, 4096);
  AdviseLargePages(block.data(), 0);
  AdviseLargePages(nullptr, 0);
  for (size_t i = 0; i < block.size(); i += 4096) {
    ASSERT_EQ(block[i], static_cast<uint8_t>(i >> 12)) << i;
  }
}

}  // namespace
}  // namespace thb

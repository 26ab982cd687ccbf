#include "platform/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace thb {
namespace {

TEST(ParallelWorkTest, EveryPartRunsOnceAndAllHaveEndedOnReturn) {
  for (size_t parts : {0, 1, 2, 3, 8, 13}) {
    std::vector<int> runs(parts, 0);
    std::atomic<size_t> running{0};
    RunInParts(parts, [&](size_t part) {
      ++running;
      runs[part] += 1;
      --running;
    });
    EXPECT_EQ(running.load(), 0u);
    EXPECT_EQ(std::accumulate(runs.begin(), runs.end(), 0), static_cast<int>(parts));
    for (size_t p = 0; p < parts; ++p) EXPECT_EQ(runs[p], 1) << parts << " parts, part " << p;
  }
}

TEST(ParallelWorkTest, PartZeroRunsOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id zero;
  RunInParts(4, [&](size_t part) {
    if (part == 0) zero = std::this_thread::get_id();
  });
  EXPECT_EQ(zero, caller);
}

TEST(ParallelWorkTest, TheFailureOfTheLowestPartIsThrownAfterAllHaveEnded) {
  std::atomic<int> ended{0};
  try {
    RunInParts(6, [&](size_t part) {
      if (part == 4 || part == 2) throw std::runtime_error("part " + std::to_string(part));
      ++ended;
    });
    FAIL() << "no failure was thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 2");
  }
  EXPECT_EQ(ended.load(), 4);
}

TEST(ParallelWorkTest, PartsForKeepsSmallWorkInOnePart) {
  EXPECT_EQ(PartsFor(0, 1000), 1u);
  EXPECT_EQ(PartsFor(999, 1000), 1u);
  EXPECT_EQ(PartsFor(1'000'000, 0), std::min(ProcessorsAvailable(), kMostParts));
  const size_t most = std::min(ProcessorsAvailable(), kMostParts);
  EXPECT_EQ(PartsFor(2000, 1000), std::min<size_t>(2, most));
  EXPECT_EQ(PartsFor(size_t{1} << 40, 1), most);
  EXPECT_GE(ProcessorsAvailable(), 1u);
}

}  // namespace
}  // namespace thb

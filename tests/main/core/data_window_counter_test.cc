// The record counter past 255 records: it names the position of the record shown however many
// records the subject has, and never leaves digits of a wider counter behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/main/core/data_window_session.h"

namespace thb {
namespace {

class DataWindowCounterTest : public DataWindowSession {
 protected:
  DataWindowCounterTest() { name_ = AddField(FieldType::kText, "No:", 6); }
  // Records "000001", "000002", ... so the sorted order is the numbering.
  void StoreNumbered(int count) {
    for (int i = 1; i <= count; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "%06d", i);
      Store(text);
    }
  }
  std::string ShownNumber() { return Shown(name_.row, name_.value_column, 6); }
  Placed name_;
};

TEST_F(DataWindowCounterTest, ThreeHundredRecordsBrowseFromFirstToLastAndBack) {
  constexpr int kCount = 300;
  StoreNumbered(kCount);
  // What the user sees after every key: the record and the counter agree all the way.
  std::vector<std::string> seen;
  console_.SetPresentHook(
      [&](const PcScreen&) { seen.push_back(ShownNumber() + " " + Counter()); });
  std::vector<ScriptEntry> keys;
  for (int i = 1; i < kCount; ++i) keys.push_back("Down");
  keys.push_back("Down");  // nothing past the last
  for (int i = 1; i < kCount; ++i) keys.push_back("Up");
  keys.push_back("Up");  // nothing before the first
  keys.push_back("F10");
  EXPECT_TRUE(RunWindow(keys));
  console_.SetPresentHook(nullptr);

  ASSERT_EQ(seen.size(), keys.size());
  auto expected = [&](int n) {
    char number[16];
    std::snprintf(number, sizeof number, "%06d", n);
    return std::string(number) + " Record " + std::to_string(n) + " of " + std::to_string(kCount);
  };
  size_t step = 0;
  EXPECT_EQ(seen[step++], expected(1));
  for (int n = 2; n <= kCount; ++n) ASSERT_EQ(seen[step++], expected(n)) << "down to " << n;
  EXPECT_EQ(seen[step++], expected(kCount));
  for (int n = kCount - 1; n >= 1; --n) ASSERT_EQ(seen[step++], expected(n)) << "up to " << n;
  EXPECT_EQ(seen[step++], expected(1));
}

TEST_F(DataWindowCounterTest, LastAndDeleteBeyondTwoHundredFiftyFiveKeepTheFullNumber) {
  StoreNumbered(300);
  EXPECT_FALSE(RunWindow({"End", "Up", "F6", "Up"}));
  EXPECT_EQ(ShownNumber(), "000298");
  EXPECT_EQ(Counter(), "Record 298 of 299");
}

TEST_F(DataWindowCounterTest, AShorterCounterLeavesNoDigitsOfAWiderOne) {
  StoreNumbered(100000);
  EXPECT_FALSE(RunWindow({"End", "Home"}));
  EXPECT_EQ(ShownNumber(), "000001");
  EXPECT_EQ(Cells(kCounterRow, 3, 30), "Record 1 of 100000" + std::string(12, ' '));
  // Closing wipes the widest counter the window wrote.
  EXPECT_TRUE(RunWindow({"End", "F10"}));
  EXPECT_EQ(Cells(kCounterRow, 1, 40), std::string(40, ' '));
}

}  // namespace
}  // namespace thb

#include "main/edit/pick_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <vector>

#include "screen/keys.h"

namespace thb {
namespace {

namespace k = editor_key;

// Keys from a script; records the bar at every paint, beeps and help windows.
class ScriptedPickList : public PickListIo {
 public:
  explicit ScriptedPickList(std::vector<uint8_t> keys) : keys_(keys.begin(), keys.end()) {}

  void Paint(int count, int current) override {
    painted_count = count;
    bars.push_back(current);
  }
  uint8_t ReadKey() override {
    if (keys_.empty()) throw std::runtime_error("the list wanted another key");
    uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Beep() override { ++beeps; }
  void Help() override { ++helps; }

  int painted_count = -1;
  std::vector<int> bars;
  int beeps = 0;
  int helps = 0;

 private:
  std::deque<uint8_t> keys_;
};

struct Case {
  const char* what;
  int count;
  int start;
  std::vector<uint8_t> keys;
  int chosen;
  uint8_t exit_key;
  uint8_t last_key;
  int beeps;
};

constexpr uint8_t kCtrlO = 15;

TEST(PickListTest, Keys) {
  const Case cases[] = {
      {"Enter takes the start", 8, 3, {k::kEnter}, 3, k::kEnter, k::kEnter, 0},
      {"a letter picks and ends", 8, 0, {'C'}, 2, k::kEnter, k::kEnter, 0},
      {"lower case picks too", 8, 0, {'c'}, 2, k::kEnter, k::kEnter, 0},
      {"a letter past the list beeps",
       8,
       0,
       {'K', k::kDown, k::kEnter},
       1,
       k::kEnter,
       k::kEnter,
       1},
      {"L picks the twelfth", 12, 0, {'L'}, 11, k::kEnter, k::kEnter, 0},
      {"M is no letter of the list", 12, 0, {'M', k::kEnter}, 0, k::kEnter, k::kEnter, 0},
      {"Up wraps to the last", 8, 0, {k::kUp, k::kEnter}, 7, k::kEnter, k::kEnter, 0},
      {"Down wraps to the first", 8, 7, {k::kDown, k::kEnter}, 0, k::kEnter, k::kEnter, 0},
      {"End and Home", 8, 3, {k::kEnd, k::kTab}, 7, k::kTab, k::kTab, 0},
      {"PgDn then PgUp", 8, 3, {k::kPgDn, k::kPgUp, k::kTab}, 0, k::kTab, k::kTab, 0},
      {"Esc chooses nothing", 8, 3, {k::kDown, k::kEsc}, -1, k::kEsc, 0, 0},
      {"Ctrl-O ends as Shift-Tab", 8, 2, {kCtrlO}, 2, k::kShiftTab, k::kShiftTab, 0},
      {"Shift-Tab", 8, 2, {k::kShiftTab}, 2, k::kShiftTab, k::kShiftTab, 0},
      {"Ctrl-X", 8, 2, {k::kCtrlX}, 2, k::kCtrlX, k::kCtrlX, 0},
      {"other keys do nothing",
       8,
       2,
       {'x', k::kLeft, k::kDel, k::kEnter},
       2,
       k::kEnter,
       k::kEnter,
       0},
      {"a start past the list starts on the first", 3, 5, {k::kEnter}, 0, k::kEnter, k::kEnter, 0},
      {"a negative start starts on the first", 3, -1, {k::kEnter}, 0, k::kEnter, k::kEnter, 0},
      {"an empty list offers nothing",
       0,
       0,
       {k::kDown, k::kUp, k::kEnd, 'A', k::kEnter},
       -1,
       k::kEnter,
       k::kEnter,
       1},
  };
  for (const Case& c : cases) {
    ScriptedPickList io(c.keys);
    uint8_t last_key = 99;
    PickResult r = RunPickList(io, c.count, c.start, last_key);
    EXPECT_EQ(r.chosen, c.chosen) << c.what;
    EXPECT_EQ(r.exit_key, c.exit_key) << c.what;
    EXPECT_EQ(last_key, c.last_key) << c.what;
    EXPECT_EQ(io.beeps, c.beeps) << c.what;
    EXPECT_EQ(io.painted_count, c.count) << c.what;
  }
}

TEST(PickListTest, TheBarIsRepaintedAfterEveryKey) {
  ScriptedPickList io({k::kDown, k::kDown, k::kUp, k::kEnter});
  uint8_t last_key = 0;
  RunPickList(io, 4, 1, last_key);
  EXPECT_EQ(io.bars, (std::vector<int>{1, 2, 3, 2}));
}

TEST(PickListTest, F1OpensHelpAndKeepsTheList) {
  ScriptedPickList io({k::kF1, k::kEnter});
  uint8_t last_key = 0;
  PickResult r = RunPickList(io, 4, 2, last_key);
  EXPECT_EQ(io.helps, 1);
  EXPECT_EQ(r.chosen, 2);
  ScriptedPickList empty({k::kF1, k::kEsc});
  RunPickList(empty, 0, 0, last_key);
  EXPECT_EQ(empty.helps, 1);
}

}  // namespace
}  // namespace thb

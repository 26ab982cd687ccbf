// Raising, moving, hiding and showing in long random runs: after every step the screen must be
// what opening the same windows afresh, in the stack's new order and at their new places,
// gives; and closing them all must bring back the screen as it was, with every block freed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/screen/screen_fixture.h"

namespace thb {
namespace {

using testing::WindowsFixture;

struct Placed {
  uint16_t options;
  int row, col, height, width, style, number;
};

// A virtual window shows the front of its virtual screen, where `virtual_text` is written.
void OpenPlaced(Windows& windows, const Placed& p, const std::string& virtual_text) {
  windows.SetWindowOptions(p.options);
  windows.OpenWindow(p.row, p.col, p.height, p.width, static_cast<uint16_t>(0x10 + p.number), 0x4E,
                     p.style, p.number);
  windows.SetWindowOptions(0);
  if (p.options & kWindowVirtual) {
    windows.SelectVirtual(p.number);
    windows.WriteInWindow(1, 1, virtual_text);
    windows.RefreshVirtual();
    windows.SelectTop();
  } else {
    windows.WriteInWindow(1, 1, "w" + std::to_string(p.number));
  }
}

// The screen a fresh layer shows with these windows opened bottom to top.
std::vector<uint8_t> Fresh(const WindowConfig& config, const std::vector<Placed>& stack,
                           const std::string& virtual_text) {
  WindowsFixture g(config);
  g.StartOverPattern();
  g.windows.SetVirtualSize(30, 100);
  for (Placed p : stack) {
    p.options &= static_cast<uint16_t>(~kWindowExplode);
    OpenPlaced(g.windows, p, virtual_text);
  }
  return g.Page();
}

// A window that lies on the 25 x 80 screen with its shadow.
Placed RandomWindow(std::mt19937& rng, int number) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr uint16_t kShadows[] = {0, kWindowShadowRight, kWindowShadowLeft};
  Placed p{};
  p.options = kShadows[pick(0, 2)];
  if (pick(0, 4) == 0) p.options |= kWindowExplode;
  p.height = pick(3, 12);
  p.width = pick(6, 40);
  p.style = pick(0, 14);
  p.number = number;
  const int shadow_rows = p.options & kWindowShadow ? 1 : 0;
  const int left_room = p.options & kWindowShadowLeft ? 2 : 0;
  const int right_room = p.options & kWindowShadowRight ? 2 : 0;
  p.row = pick(1, 25 - p.height - shadow_rows + 1);
  p.col = pick(1 + left_room, 80 - p.width - right_room + 1);
  return p;
}

// The first cell where two pages differ, as "row,col", or nothing.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      const size_t cell = i / 2;
      return std::to_string(cell / 80 + 1) + "," + std::to_string(cell % 80 + 1) + ": " +
             std::to_string(a[cell * 2]) + "/" + std::to_string(a[cell * 2 + 1]) + " instead of " +
             std::to_string(b[cell * 2]) + "/" + std::to_string(b[cell * 2 + 1]);
    }
  }
  return a.size() == b.size() ? "" : "sizes";
}

int IndexOf(const std::vector<Placed>& v, int number) {
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

void RunShuffle(const WindowConfig& config, unsigned seed, int steps) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  WindowsFixture f(config);
  f.StartOverPattern();
  const std::vector<uint8_t> background = f.Page();
  std::vector<Placed> stack;   // on the screen, bottom first
  std::vector<Placed> hidden;  // off the screen
  int next_number = 1;
  int virtual_number = 0;  // the virtual window, on the screen or hidden; 0 while there is none
  std::string virtual_text = "virtual 0";
  f.windows.SetVirtualSize(30, 100);
  std::string history;

  for (int step = 0; step < steps; ++step) {
    const int open_windows = static_cast<int>(stack.size() + hidden.size());
    const int action = pick(0, config.virtual_screens > 0 ? 7 : 5);
    std::string what;
    f.windows.SelectTop();
    if (action == 0 && open_windows < config.slots - 1) {
      const Placed p = RandomWindow(rng, next_number++);
      OpenPlaced(f.windows, p, virtual_text);
      stack.push_back(p);
      what = "open " + std::to_string(p.number) + " opt " + std::to_string(p.options) + " at " +
             std::to_string(p.row) + "," + std::to_string(p.col) + " " + std::to_string(p.height) +
             "x" + std::to_string(p.width) + " style " + std::to_string(p.style);
    } else if (action == 1 && !stack.empty()) {
      f.windows.SelectTop();
      f.windows.CloseWindow();
      what = "close " + std::to_string(stack.back().number);
      if (stack.back().number == virtual_number) virtual_number = 0;
      stack.pop_back();
    } else if (action == 2 && !stack.empty() && config.raise_window) {
      const int i = pick(0, static_cast<int>(stack.size()) - 1);
      const Placed p = stack[static_cast<size_t>(i)];
      f.windows.BringToFront(p.number);
      stack.erase(stack.begin() + i);
      stack.push_back(p);
      what = "raise " + std::to_string(p.number);
    } else if (action == 3 && !stack.empty() && config.move_window) {
      const int rows = pick(-8, 8);
      const int columns = pick(-30, 30);
      f.windows.MoveWindow(rows, columns);
      Placed& p = stack.back();
      p.row = f.windows.current().top;
      p.col = f.windows.current().left;
      what = "move " + std::to_string(p.number) + " by " + std::to_string(rows) + "," +
             std::to_string(columns);
    } else if (action == 4 && !stack.empty() && config.hide_window) {
      f.windows.HideWindow();
      what = "hide " + std::to_string(stack.back().number);
      hidden.push_back(stack.back());
      stack.pop_back();
    } else if (action == 5 && !hidden.empty()) {
      const int i = pick(0, static_cast<int>(hidden.size()) - 1);
      const Placed p = hidden[static_cast<size_t>(i)];
      if (pick(0, 1) == 0) {
        f.windows.ShowWindow(p.number);
      } else {
        f.windows.BringToFront(p.number);
      }
      hidden.erase(hidden.begin() + i);
      stack.push_back(p);
      what = "show " + std::to_string(p.number);
    } else if (action == 6 && virtual_number == 0 && open_windows < config.slots - 1) {
      Placed p = RandomWindow(rng, next_number++);
      p.options |= kWindowVirtual;
      OpenPlaced(f.windows, p, virtual_text);
      stack.push_back(p);
      virtual_number = p.number;
      what = "open virtual " + std::to_string(p.number) + " at " + std::to_string(p.row) + "," +
             std::to_string(p.col) + " " + std::to_string(p.height) + "x" +
             std::to_string(p.width) + " opt " + std::to_string(p.options);
    } else if (action == 7 && virtual_number != 0) {
      // Written whether the window shows, is covered or is hidden; the same length each time,
      // so that the new text covers the old.
      virtual_text = "virtual " + std::to_string(step % 10);
      f.windows.SelectVirtual(virtual_number);
      f.windows.WriteInWindow(1, 1, virtual_text);
      f.windows.RefreshVirtual();
      f.windows.SelectTop();
      what = "refresh virtual " + std::to_string(virtual_number);
    } else {
      continue;
    }
    history += what + "\n";
    ASSERT_EQ(f.windows.top_index(), static_cast<int>(stack.size())) << history;
    for (size_t k = 0; k < stack.size(); ++k) {
      ASSERT_EQ(f.windows.slot(static_cast<int>(k) + 1).number, stack[k].number) << what;
    }
    ASSERT_EQ(IndexOf(stack, f.windows.current().number), static_cast<int>(stack.size()) - 1)
        << what;
    ASSERT_EQ(FirstDifference(f.Page(), Fresh(config, stack, virtual_text)), "")
        << "seed " << seed << ", step " << step << ":\n"
        << history;
  }
  while (!stack.empty()) {
    f.windows.SelectTop();
    f.windows.CloseWindow();
    stack.pop_back();
  }
  EXPECT_EQ(f.Page(), background) << "seed " << seed;
  // Hidden windows keep their blocks until they are shown and closed.
  for (const Placed& p : hidden) {
    f.windows.ShowWindow(p.number);
    f.windows.CloseWindow();
  }
  EXPECT_EQ(f.Page(), background) << "seed " << seed;
  EXPECT_EQ(f.windows.heap().blocks(), 0u) << "seed " << seed;
}

TEST(ShuffledWindows, ThbRaisingAndMovingKeepEveryCell) {
  for (unsigned seed = 1; seed <= 20; ++seed) RunShuffle(WindowConfig::Thb(), seed, 60);
}

TEST(ShuffledWindows, InstallerRaisingHidingAndShowingKeepEveryCell) {
  for (unsigned seed = 1; seed <= 20; ++seed) RunShuffle(WindowConfig::Installer(), seed, 60);
}

}  // namespace
}  // namespace thb

// The bar pick over a scripted view: the order of the view's calls, key forms, case folding,
// aliases, picking letters and lists without lines.
#include "screen/bar_pick.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace thb {
namespace {

// Keys from a script; records every call of the pick as one word each.
class ScriptedView : public BarPickView {
 public:
  // Give at least one count: ItemCount reads the front of the queue without checking that there is
  // one.
  ScriptedView(std::vector<BarKeyPress> keys, std::vector<int> counts)
      : keys_(keys.begin(), keys.end()), counts_(counts.begin(), counts.end()) {}

  // Counts are used up one per call until the last, which then stays. {2, 5} answers 2 once and 5
  // from then on; {4} answers 4 throughout.
  int ItemCount() override {
    const int count = counts_.front();
    if (counts_.size() > 1) counts_.pop_front();
    return count;
  }
  void Repaint(int selection) override { calls.push_back("paint " + std::to_string(selection)); }
  BarKeyPress ReadKey() override {
    // A pick that fails to end on its last scripted key stops here with an exception instead of
    // looping or reading an empty queue.
    if (keys_.empty()) throw std::runtime_error("the pick wanted another key");
    const BarKeyPress key = keys_.front();
    keys_.pop_front();
    calls.push_back("read");
    return key;
  }
  void Help() override { calls.push_back("help"); }
  void Beep() override { calls.push_back("beep"); }
  void AfterKey(int selection, uint8_t code, bool ends) override {
    calls.push_back("after " + std::to_string(selection) + " " + std::to_string(code) +
                    (ends ? " ends" : ""));
  }

  std::vector<std::string> calls;

 private:
  std::deque<BarKeyPress> keys_;
  std::deque<int> counts_;
};

constexpr uint8_t kEnter = 13;
// Key codes share their numbers with letters: this one is 72, also a capital H, and F1 is 59, also
// a semicolon. The logs show these numbers.
constexpr uint8_t kUp = 'H';
constexpr uint8_t kF1 = ';';

// A row without a form matches the code whether typed or extended, which is why the tests can send
// Up either way. P has two rows because its forms are different keys: typed it goes to the first
// line and ends, extended it moves down.
constexpr BarKey kKeys[] = {
    {.code = kF1, .move = BarMove::kHelp},
    {.code = kEnter, .ends = true},
    {.code = kUp, .move = BarMove::kUp},
    {.code = 'P', .move = BarMove::kFirst, .ends = true, .form = KeyForm::kTyped},
    {.code = 'P', .move = BarMove::kDown, .form = KeyForm::kExtended},
    {.code = 'O', .move = BarMove::kLast, .form = KeyForm::kExtended},
};

BarKeyPress Typed(uint8_t code) {
  return {code, false};
}
BarKeyPress Extended(uint8_t code) {
  return {code, true};
}

TEST(BarPick, CallsTheViewInOrderForEveryKey) {
  ScriptedView view({Typed(kF1), Extended(kUp), Typed(kEnter)}, {4});
  int selection = 1;
  const BarPickEnd end = RunBarPick(view, {.keys = kKeys}, selection);
  EXPECT_EQ(selection, 4);
  EXPECT_EQ(end.code, kEnter);
  EXPECT_FALSE(end.extended);
  EXPECT_EQ(end.count, 4);
  const std::vector<std::string> expected = {
      "paint 1", "read", "help",       "after 1 59",  //
      "paint 1", "read", "after 4 72", "paint 4",    "read", "after 4 13 ends"};
  EXPECT_EQ(view.calls, expected);
}

TEST(BarPick, KeyFormsCaseFoldingAndAliasesAreData) {
  const KeyAlias aliases[] = {{'x', kEnter}};
  const struct {
    const char* what;
    bool fold_case;
    std::vector<BarKeyPress> keys;
    int from;
    int selection;
    uint8_t end_code;
  } cases[] = {
      {"the extended P moves down and wraps", false, {Extended('P'), Typed(kEnter)}, 3, 1, kEnter},
      {"the typed P goes to the first line and ends", false, {Typed('P')}, 3, 1, 'P'},
      {"a typed O is no key here", false, {Typed('O'), Typed(kEnter)}, 2, 2, kEnter},
      {"the extended O goes to the last", false, {Extended('O'), Typed(kEnter)}, 1, 3, kEnter},
      {"folded, a typed p is a P", true, {Typed('p')}, 2, 1, 'P'},
      {"folded, an extended h is Up", true, {Extended('h'), Typed(kEnter)}, 2, 1, kEnter},
      {"not folded, a typed p does nothing", false, {Typed('p'), Typed(kEnter)}, 2, 2, kEnter},
      {"an alias is looked up as what it means", false, {Typed('x')}, 2, 2, kEnter},
      {"up from past the list goes to the last", false, {Typed(kUp), Typed(kEnter)}, 0, 3, kEnter},
  };
  for (const auto& c : cases) {
    ScriptedView view(c.keys, {3});
    int selection = c.from;
    const BarPickEnd end =
        RunBarPick(view, {.keys = kKeys, .aliases = aliases, .fold_case = c.fold_case}, selection);
    EXPECT_EQ(selection, c.selection) << c.what;
    EXPECT_EQ(end.code, c.end_code) << c.what;
  }
}

// In the second row Down goes from 2 to 3 and stays there for the two further presses. In the
// third, Down at 3 changes nothing, so a single Up gives 2; a move stored up past the end would
// give 3.
TEST(BarPick, WithoutWrapUpAndDownStopAtTheEnds) {
  const struct {
    std::vector<BarKeyPress> keys;
    int from;
    int selection;
  } cases[] = {
      {{Typed(kUp), Typed(kUp), Typed(kEnter)}, 2, 1},
      {{Extended('P'), Extended('P'), Extended('P'), Typed(kEnter)}, 2, 3},
      {{Extended('P'), Typed(kUp), Typed(kEnter)}, 3, 2},
  };
  for (const auto& c : cases) {
    ScriptedView view(c.keys, {3});
    int selection = c.from;
    RunBarPick(view, {.keys = kKeys, .wrap = false}, selection);
    EXPECT_EQ(selection, c.selection) << "from " << c.from;
  }
}

TEST(BarPick, LettersPickTheirLineOrBeepPastTheList) {
  const BarPickKeys keys = {
      .keys = kKeys, .first_letter = 'A', .last_letter = 'D', .letter_ends_as = kEnter};
  {
    ScriptedView view({Typed('c')}, {3});
    int selection = 1;
    EXPECT_EQ(RunBarPick(view, keys, selection).code, kEnter);
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(view.calls.back(), "after 3 13 ends");
  }
  {
    ScriptedView view({Typed('D'), Extended('C'), Typed('E'), Typed(kEnter)}, {3});
    int selection = 2;
    RunBarPick(view, keys, selection);
    EXPECT_EQ(selection, 2) << "an extended key is no letter, E is past the letters";
    const std::vector<std::string> expected = {
        "paint 2", "read", "beep",       "after 2 68", "paint 2", "read",           "after 2 67",
        "paint 2", "read", "after 2 69", "paint 2",    "read",    "after 2 13 ends"};
    EXPECT_EQ(view.calls, expected);
  }
}

TEST(BarPick, ALineCountReadAfreshAndListsWithoutLines) {
  {
    // The list grows from 2 to 5 lines while the bar is on it: Up from line 1 goes to line 5.
    ScriptedView view({Typed(kUp), Typed(kUp), Typed(kEnter)}, {2, 5});
    int selection = 2;
    EXPECT_EQ(RunBarPick(view, {.keys = kKeys}, selection).count, 5);
    EXPECT_EQ(selection, 5);
  }
  {
    // No lines: moves leave the selection, help and the ending key still act.
    ScriptedView view({Typed(kUp), Extended('O'), Typed(kF1), Typed(kEnter)}, {-1});
    int selection = 1;
    const BarPickEnd end = RunBarPick(view, {.keys = kKeys}, selection);
    EXPECT_EQ(selection, 1);
    // A negative count is reported as 0, not passed through.
    EXPECT_EQ(end.count, 0);
    // Both moves take three calls each (paint, read, after), then comes a paint and a read, which
    // puts help at index 8. A beep for a move on the empty list would shift it.
    EXPECT_EQ(view.calls[8], "help");
  }
}

}  // namespace
}  // namespace thb

// thbinst under random keys: a few hundred runs of random key scripts (a fixed seed, so a
// failure repeats), each through every menu, form, list and window the keys reach, with and
// without a table file holding records. No run may end the program from inside (a fault of the
// window layer, a read error), and every table file a run writes must load whole. Under
// AddressSanitizer this also shows that no key order reaches memory it must not.
#include <gtest/gtest.h>

#include <random>

#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_state.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

class ThbinstRandomKeysTest : public ThbinstHarness {};

TEST_F(ThbinstRandomKeysTest, NoKeyOrderBreaksTheRunOrTheFile) {
  static constexpr const char* kKeys[] = {
      "Esc",       "Esc",       "Enter", "Enter", "Up",    "Down",  "Left",  "Right",  "Tab",
      "Shift-Tab", "F1",        "F2",    "F10",   "Alt-F", "Alt-C", "Alt-P", "Alt-Q",  "Alt-I",
      "Alt-1",     "Alt-2",     "Alt-3", "Home",  "End",   "PgUp",  "PgDn",  "Ctrl-Y", "Ctrl-U",
      "Del",       "Backspace", "a",     "c",     "d",     "m",     "u",     "e",      "s",
      "y",         "n",         "x",     "1",     "9",     "[",     "q",     "Alt-X"};
  constexpr int kRuns = 300;
  constexpr int kMostKeys = 80;
  std::mt19937 random(20261222);
  PutOnMaster("thb", "thb program");
  PutOnMaster("thbinst", "thbinst program");
  int written = 0;  // runs that ended and wrote a table file: the test reaches the end
  for (int run = 0; run < kRuns; ++run) {
    std::filesystem::remove_all(Work());
    std::filesystem::create_directories(Work());
    std::filesystem::remove_all(Home() / "THB");
    if (run % 2 == 0) WriteTable(DefaultTable(), static_cast<int>(random() % 30));
    std::vector<ScriptEntry> script;
    std::string keys;
    const int count = 5 + static_cast<int>(random() % kMostKeys);
    for (int i = 0; i < count; ++i) {
      const char* key = kKeys[random() % std::size(kKeys)];
      script.push_back(key);
      keys += std::string(key) + " ";
    }
    // Then out, as far as the state reached lets these keys lead.
    for (const char* key : {"Esc", "Esc", "Esc", "Esc", "Alt-X", "Y"}) script.push_back(key);
    SCOPED_TRACE(keys);
    const ThbinstOutcome out = Run(script);
    ASSERT_NE(out.end, ThbinstEnd::kProgramEnd) << out.exit_code << " " << out.note;
    if (out.end == ThbinstEnd::kFinished) ++written;
    for (const std::filesystem::path& dir : {Work(), Home() / "THB"}) {
      if (!std::filesystem::exists(dir / "THBTable.FIL")) continue;
      TableState state;
      LoadReport report;
      ASSERT_TRUE(LoadTable(files(), dir.string(), state, &report).ok()) << dir;
      EXPECT_FALSE(report.damaged()) << dir;
    }
  }
  EXPECT_GT(written, kRuns / 2);
}

}  // namespace
}  // namespace thb

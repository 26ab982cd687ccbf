// The list view of Household Inventory beside the data window, at 100 and 100,000 records (the
// records as a save leaves them, sorted): opening the list (its columns, the sums of its amount
// columns, the first screen) against opening the data window (the sort check, the totals, the
// first record); a browse key in the list at 100,000 records against the same key at 100; a
// filter keystroke (the first letter over every record, one more letter over the rows kept, a
// letter taken back); and the first sort by a column (its one O(n log n) sort).
// The goals: list open <= 2 x the data window's open, a key <= 2 x the same key in 100 records,
// a filter keystroke <= 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/household_table.h"
#include "bench/timed_console.h"
#include "main/base/thb_state.h"
#include "main/core/data_window.h"
#include "main/core/list_view.h"
#include "platform/posix_file_system.h"

namespace thb {
namespace {

using bench::kHouseholdInventory;

// Each timed key is measured in a list opened afresh: a fixed number of rounds, so that the
// openings around the keys (not counted) do not make a run of hundreds of them.
constexpr int kRounds = 20;

struct Session {
  explicit Session(size_t records) : thb(console, files, "/nonexistent-thb-bench") {
    thb.table = bench::HouseholdTable(records, true);
    thb.video.InitVideo();
    thb.windows.InitWindows(0x07, true);
  }
  bench::TimedConsole console;
  PosixFileSystem files;
  Thb thb;
};

void BM_DataWindowOpen(benchmark::State& st) {
  Session session(static_cast<size_t>(st.range(0)));
  for (auto _ : st) {
    session.console.Keys({"F10"});
    RunDataWindow(session.thb, kHouseholdInventory);
  }
}
BENCHMARK(BM_DataWindowOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListOpen(benchmark::State& st) {
  Session session(static_cast<size_t>(st.range(0)));
  for (auto _ : st) {
    session.console.Keys({"Esc"});
    benchmark::DoNotOptimize(RunListView(session.thb, kHouseholdInventory, 0));
  }
}
BENCHMARK(BM_ListOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// The mean time from each key of `keys` to its screen presented, in a list opened afresh for
// each iteration after `before` (not counted).
void ListKeys(benchmark::State& st, const std::vector<ScriptEntry>& before,
              const std::vector<ScriptEntry>& keys) {
  Session session(static_cast<size_t>(st.range(0)));
  std::vector<ScriptEntry> script = before;
  script.insert(script.end(), keys.begin(), keys.end());
  script.push_back("Esc");
  for (auto _ : st) {
    session.console.Keys(script);
    session.console.CountKeysFrom(before.size(), keys.size());
    RunListView(session.thb, kHouseholdInventory, 0);
    st.SetIterationTime(std::chrono::duration<double>(session.console.TakeKeyTime()).count() /
                        static_cast<double>(keys.size()));
  }
}

std::vector<ScriptEntry> Repeated(const std::vector<ScriptEntry>& keys, int times) {
  std::vector<ScriptEntry> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), keys.begin(), keys.end());
  return all;
}

void BM_ListDown(benchmark::State& st) {
  ListKeys(st, {}, Repeated({"Down"}, 200));
}
void BM_ListPgDnPgUp(benchmark::State& st) {
  ListKeys(st, {}, Repeated({"PgDn", "PgUp"}, 50));
}
void BM_ListRightLeft(benchmark::State& st) {
  ListKeys(st, {}, Repeated({"Right", "Right", "Left", "Left"}, 25));
}
void BM_ListFilterFirstLetter(benchmark::State& st) {
  ListKeys(st, {}, {"k"});
}
void BM_ListFilterOneMoreLetter(benchmark::State& st) {
  ListKeys(st, {"k"}, {"i"});
}
void BM_ListFilterLetterTakenBack(benchmark::State& st) {
  ListKeys(st, {"k", "i"}, {"Backspace"});
}
void BM_ListFirstSortByValue(benchmark::State& st) {
  ListKeys(st, Repeated({"Right"}, 7), {"F5"});
}
BENCHMARK(BM_ListDown)
    ->Arg(100)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPgDnPgUp)
    ->Arg(100)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRightLeft)
    ->Arg(100)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFilterFirstLetter)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFilterOneMoreLetter)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFilterLetterTakenBack)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFirstSortByValue)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

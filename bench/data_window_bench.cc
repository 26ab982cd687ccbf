// The data window of a subject of 100,000 records, from a headless run: opening it (sorting the
// list, drawing the window and the first record, closing again), and the time from a key (Down,
// PgDn) to the screen presented for it. Household Inventory shows two accumulators and two
// subtotals, each a walk over every record of the subject, so a key costs four walks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/timed_console.h"
#include "main/base/thb_state.h"
#include "main/core/data_window.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_state.h"

namespace thb {
namespace {

constexpr size_t kRecords = 100000;
constexpr int kHouseholdInventory = 2;
constexpr int kRooms = 20;

using Clock = std::chrono::steady_clock;

// Records as a household keeps them: a room of twenty, an item, an amount in cents, unsorted.
RecordList HouseholdRecords() {
  std::mt19937 generator(19881231);
  std::uniform_int_distribution<int> room(1, kRooms);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::uniform_int_distribution<int> cents(100, 9999999);
  RecordList records;
  records.Reserve(kRecords);
  for (size_t i = 0; i < kRecords; ++i) {
    std::string text(kRecordTextCapacity, ' ');
    const std::string location = "Room " + std::to_string(room(generator));
    text.replace(0, location.size(), location);  // Location: 1..15
    for (size_t c = 15; c < 35; ++c) text[c] = static_cast<char>(letter(generator));  // Item
    const std::string cost = std::to_string(cents(generator));
    text.replace(121 + 10 - cost.size(), cost.size(), cost);  // Cost: 122..131, right-aligned
    Record record;
    record.subject = kHouseholdInventory;
    record.text.Assign(text);
    records.Append(record);
  }
  return records;
}

using TimedConsole = bench::TimedConsole;

struct Session {
  Session() : thb(console, files, "/nonexistent-thb-bench") {
    thb.table.definitions = DefaultTable();
    PrepareListsAndRoutines(thb.table);
    thb.video.InitVideo();
    thb.windows.InitWindows(0x07, true);
  }
  RecordList& list() { return *thb.table.list(kHouseholdInventory); }

  TimedConsole console;
  PosixFileSystem files;
  Thb thb;
};

void BM_OpenSubjectOf100000Records(benchmark::State& st) {
  Session session;
  const RecordList unsorted = HouseholdRecords();
  for (auto _ : st) {
    st.PauseTiming();
    session.list() = unsorted;
    session.console.Keys({"F10"});
    st.ResumeTiming();
    RunDataWindow(session.thb, kHouseholdInventory);
  }
  st.counters["records"] = static_cast<double>(kRecords);
}
BENCHMARK(BM_OpenSubjectOf100000Records)->Unit(benchmark::kMillisecond);

// Runs the data window over `keys` repeated `rounds` times and reports the mean time from a key
// to its presented screen (the opening and its sort are not counted).
void KeyBench(benchmark::State& st, const std::vector<ScriptEntry>& keys, int rounds) {
  Session session;
  session.list() = HouseholdRecords();
  std::vector<ScriptEntry> script;
  for (int r = 0; r < rounds; ++r) script.insert(script.end(), keys.begin(), keys.end());
  const double presses = static_cast<double>(script.size());
  script.push_back("F10");
  for (auto _ : st) {
    session.console.Keys(script);
    RunDataWindow(session.thb, kHouseholdInventory);
    const Clock::duration spent = session.console.TakeKeyTime();
    st.SetIterationTime(std::chrono::duration<double>(spent).count() / presses);
  }
}

void BM_DownToPresentedScreen(benchmark::State& st) {
  KeyBench(st, {"Down"}, 200);
}
void BM_PgDnToPresentedScreen(benchmark::State& st) {
  KeyBench(st, {"PgDn", "PgUp"}, 100);
}
BENCHMARK(BM_DownToPresentedScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PgDnToPresentedScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

// Sorting one subject of 100,000 records, as opening its data window does: random texts, texts
// with few distinct keys (many equal ones, whose order the sort reverses), realistic household
// records as entered, and the same list already sorted (as every list is after a save).
#include <benchmark/benchmark.h>

#include <utility>

#include "bench/household_table.h"
#include "bench/table_bench_util.h"

namespace thb {
namespace {

void SortBench(benchmark::State& st, const RecordList& original) {
  for (auto _ : st) {
    st.PauseTiming();
    RecordList list = original;
    st.ResumeTiming();
    list.Sort();
    benchmark::DoNotOptimize(&std::as_const(list)[0]);
  }
}

void SortBench(benchmark::State& st, int distinct) {
  SortBench(st, *bench::ManyRecords(bench::kManyRecords, true, distinct).list(0));
}

void BM_SortRandomTexts(benchmark::State& st) {
  SortBench(st, 0);
}
void BM_SortManyEqualTexts(benchmark::State& st) {
  SortBench(st, 10);
}
void BM_SortAllEqualTexts(benchmark::State& st) {
  SortBench(st, 1);
}
void BM_SortHouseholdRecords(benchmark::State& st) {
  SortBench(st,
            *bench::HouseholdTable(bench::kManyRecords, false).list(bench::kHouseholdInventory));
}
void BM_SortSortedHouseholdRecords(benchmark::State& st) {
  SortBench(st, *bench::HouseholdTable(bench::kManyRecords, true).list(bench::kHouseholdInventory));
}
BENCHMARK(BM_SortRandomTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortManyEqualTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllEqualTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortHouseholdRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSortedHouseholdRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

// Sorting one subject of 100,000 records, as opening its data window does: random texts, and
// texts with few distinct keys (many equal ones, whose order the sort reverses).
#include <benchmark/benchmark.h>

#include "bench/table_bench_util.h"

namespace thb {
namespace {

void SortBench(benchmark::State& st, int distinct) {
  const TableState original = bench::ManyRecords(bench::kManyRecords, true, distinct);
  for (auto _ : st) {
    st.PauseTiming();
    RecordList list = *original.list(0);
    st.ResumeTiming();
    list.Sort();
    benchmark::DoNotOptimize(list.records().data());
  }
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
BENCHMARK(BM_SortRandomTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortManyEqualTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAllEqualTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

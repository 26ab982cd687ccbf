// Saving a table of 100,000 records: encoding alone, and the whole atomic save on disk
// (THBTable.NEW written, synced, renamed over THBTable.FIL, directory synced).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/table_bench_util.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"

namespace thb {
namespace {

void BM_EncodeTable(benchmark::State& st) {
  const TableState state = bench::ManyRecords(bench::kManyRecords, false);
  for (auto _ : st) benchmark::DoNotOptimize(EncodeTable(state).size());
}
BENCHMARK(BM_EncodeTable)->Unit(benchmark::kMillisecond);

void BM_SaveTable(benchmark::State& st) {
  const TableState state = bench::ManyRecords(bench::kManyRecords, false);
  const std::string dir = (std::filesystem::temp_directory_path() / "thb-save-bench").string();
  std::filesystem::create_directories(dir);
  PosixFileSystem fs;
  for (auto _ : st) {
    if (!SaveTable(fs, dir, state).ok()) {
      st.SkipWithError("save failed");
      break;
    }
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * TableFileSize(bench::kManyRecords)));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

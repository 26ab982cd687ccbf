// Loading a table file of 100,000 records spread over the subjects: from memory (the reader
// alone) and from a file on disk through the POSIX file system.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/table_bench_util.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"

namespace thb {
namespace {

void BM_LoadFromMemory(benchmark::State& st) {
  const std::vector<uint8_t> bytes = EncodeTable(bench::ManyRecords(bench::kManyRecords, false));
  for (auto _ : st) {
    MemoryReadableFile file(bytes.data(), bytes.size());
    TableState state;
    benchmark::DoNotOptimize(LoadTableFrom(file, state).ok());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);

void BM_LoadFromDisk(benchmark::State& st) {
  const std::string dir = (std::filesystem::temp_directory_path() / "thb-load-bench").string();
  std::filesystem::create_directories(dir);
  PosixFileSystem fs;
  if (!SaveTable(fs, dir, bench::ManyRecords(bench::kManyRecords, false)).ok()) {
    st.SkipWithError("could not write the table file");
    return;
  }
  for (auto _ : st) {
    TableState state;
    benchmark::DoNotOptimize(LoadTable(fs, dir, state).ok());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

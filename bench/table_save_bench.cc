// Saving a table of 100,000 records: encoding alone, the file's bytes made on several threads
// (the writing left out), and the whole atomic save on disk (THBTable.NEW written, synced,
// renamed over THBTable.FIL, directory synced).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/table_bench_util.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"
#include "table/table_file_parts.h"

namespace thb {
namespace {

void BM_EncodeTable(benchmark::State& st) {
  const TableState state = bench::ManyRecords(bench::kManyRecords, false);
  for (auto _ : st) benchmark::DoNotOptimize(EncodeTable(state).size());
}
BENCHMARK(BM_EncodeTable)->Unit(benchmark::kMillisecond);

// The bytes of a sorted table (its records anywhere in memory, as after an open) made in
// st.range(0) parts and handed to a file that takes them and does nothing: what the helpers
// take off the one thread that writes.
void BM_MakeTableInParts(benchmark::State& st) {
  TableState state = bench::ManyRecords(bench::kManyRecords, false);
  for (int subject = 0; subject < kSubjectCount; ++subject) {
    if (RecordList* list = state.list(subject)) list->Sort();
  }
  const table_file_parts::WriteSplit split{.parts = static_cast<size_t>(st.range(0)),
                                           .block = table_file_parts::kSplitWriteBlockSize,
                                           .ring = table_file_parts::kSplitWriteRing};
  const table_file_parts::Sink nowhere = [](const uint8_t*, size_t) { return Status::Ok(); };
  for (auto _ : st) {
    if (!table_file_parts::WriteTableInParts(state, nowhere, split).ok()) {
      st.SkipWithError("writing failed");
      break;
    }
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * TableFileSize(bench::kManyRecords)));
}
BENCHMARK(BM_MakeTableInParts)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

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

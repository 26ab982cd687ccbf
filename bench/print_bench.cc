// Printing 100,000 Household Inventory records (sorted by room, as the data window leaves them):
// BM_BuildReport builds the report's bytes in memory (the record, sub-total and total passes,
// page breaks and headers); BM_PrintReportToFile sends it through the printer sink into a file,
// as F8 "Print" does with THB_PRINTER naming a file (buffered writes, the file appended to);
// BM_WriteSameBytes writes the same bytes to a file in one write, the floor any printing to a
// file stands on. The counters give the report's size and, for the sink, its ratio to the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/household_table.h"
#include "main/print/print_stream.h"
#include "platform/printer.h"

namespace thb {
namespace {

constexpr size_t kRecords = 100000;

const TableState& Table() {
  static const TableState table = bench::HouseholdTable(kRecords, /*sorted=*/true);
  return table;
}

PrintSource Source() {
  const TableState& table = Table();
  return PrintSource{table.definitions, bench::kHouseholdInventory,
                     *table.list(bench::kHouseholdInventory)};
}

std::string PrinterFile() {
  return (std::filesystem::temp_directory_path() / ("thb-print-bench-" + std::to_string(getpid())))
      .string();
}

// The stream on its way into the printer sink, as printing sends it.
class SinkOutput final : public PrintOutput {
 public:
  explicit SinkOutput(PrinterOutput& out) : out_(out) {}
  void Send(std::string_view bytes) override {
    if (status_.ok()) status_ = out_.Write(bytes);
  }
  Status status_;

 private:
  PrinterOutput& out_;
};

void BM_BuildReport(benchmark::State& state) {
  const PrintSource source = Source();
  size_t bytes = 0;
  for (auto _ : state) {
    StringPrintOutput out;
    PrintReport(source, out);
    bytes = out.bytes().size();
    benchmark::DoNotOptimize(out.bytes().data());
  }
  state.counters["report_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);

void BM_PrintReportToFile(benchmark::State& state) {
  const PrintSource source = Source();
  const std::string path = PrinterFile();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    std::unique_ptr<Printer> printer = PrinterFromSetting(path.c_str(), "");
    std::unique_ptr<PrinterOutput> out;
    if (!printer->Open(&out).ok()) {
      state.SkipWithError("cannot open the printer file");
      break;
    }
    SinkOutput sink(*out);
    PrintReport(source, sink);
    PrintReset(source.codes(), sink);
    if (!sink.status_.ok() || !out->Close().ok()) {
      state.SkipWithError("the printer failed");
      break;
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintReportToFile)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytes(benchmark::State& state) {
  StringPrintOutput report;
  PrintReport(Source(), report);
  const std::string path = PrinterFile();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
      state.SkipWithError("cannot open the file");
      break;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::fwrite(report.bytes().data(), 1, report.bytes().size(), file);
    std::fclose(file);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

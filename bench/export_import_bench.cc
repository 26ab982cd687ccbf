// Export and import of 100,000 records of a subject with a field of every type (a formula
// reading a total among them): the values alone (records to CSV or JSON text and back), and
// the whole commands on disk (the table read, the file written; the file read, the records
// checked, the table saved).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "bench/table_bench_util.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"
#include "tests/tools/all_types_table.h"
#include "tools/commands.h"
#include "tools/import_input.h"
#include "tools/record_import.h"
#include "tools/subject_export.h"

namespace thb {
namespace {

using testing::kAllTypesSubject;

// Builds the table the benchmarks share. The definitions go in before PrepareListsAndRoutines, and
// the lists are prepared before the first record is appended.
TableState ManyAllTypesRecords() {
  TableState state;
  state.definitions = testing::AllTypesTable();
  PrepareListsAndRoutines(state);
  // AppendRecord is given no subject, so the one to fill is chosen here, once for the whole loop.
  state.context.subject = kAllTypesSubject;
  // A fixed seed gives the same random sequence on every run, so timings from separate runs
  // compare like with like.
  std::mt19937 random(20261222);
  for (size_t i = 0; i < bench::kManyRecords; ++i) {
    AppendRecord(state, testing::RandomAllTypesRecord(random, 6));
  }
  return state;
}

// The static local is built on the first call and kept until the program ends, so the benchmarks
// share one table and pay for its 100,000 records once. It is const because a change made by one
// benchmark would reach the others.
const TableState& Table() {
  static const TableState kTable = ManyAllTypesRecords();
  return kTable;
}

void BM_ExportCsv(benchmark::State& st) {
  Table();  // built before the clock runs
  for (auto _ : st) {
    benchmark::DoNotOptimize(FormatCsv(ExportSubject(Table(), kAllTypesSubject)).size());
  }
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * bench::kManyRecords));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportJson(benchmark::State& st) {
  for (auto _ : st) {
    const SubjectExport exported = ExportSubject(Table(), kAllTypesSubject);
    benchmark::DoNotOptimize(FormatJson(Table().definitions, exported).size());
  }
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * bench::kManyRecords));
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);

// The text is made once, before the loop, so only reading it and building the records is timed.
// The input and the problem list are new on each pass, which keeps one pass from adding to the
// next.
void Import(benchmark::State& st, InputFormat format) {
  const SubjectExport exported = ExportSubject(Table(), kAllTypesSubject);
  const std::string text =
      format == InputFormat::kCsv ? FormatCsv(exported) : FormatJson(Table().definitions, exported);
  for (auto _ : st) {
    ImportInput input;
    std::vector<ImportProblem> problems;
    ReadImportInput(format, text, "Everything & More", &input, &problems);
    const ImportedRecords imported =
        BuildImportedRecords(Table().definitions, kAllTypesSubject, input);
    // A fast reader that drops records must not pass for a good result: fewer than 100,000
    // records, or a single reported problem, fails the benchmark. SkipWithError does not leave the
    // loop by itself, hence the break.
    if (imported.records.size() != bench::kManyRecords || !problems.empty()) {
      st.SkipWithError("the records did not all read");
      break;
    }
  }
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * bench::kManyRecords));
  // The byte rate counts the text read, whose length depends on the format; to compare CSV with
  // JSON, use the item rate, which counts records.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * text.size()));
}
void BM_ImportCsv(benchmark::State& st) {
  Import(st, InputFormat::kCsv);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);
void BM_ImportJson(benchmark::State& st) {
  Import(st, InputFormat::kJson);
}
BENCHMARK(BM_ImportJson)->Unit(benchmark::kMillisecond);

// The commands as a user runs them, on a table file in a scratch directory.
class Scratch {
 public:
  // The directory has a fixed name, so whatever a run that ended before its destructor left there
  // is removed first.
  Scratch() : dir_((std::filesystem::temp_directory_path() / "thb-export-bench").string()) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // Runs on the early returns of the benchmarks too, so a failed setup also leaves no files
  // behind.
  ~Scratch() { std::filesystem::remove_all(dir_); }
  const std::string& dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// Runs a command inside this process and returns its exit code, which the callers take as success
// when it is 0. Both output streams are strings dropped on return, so no terminal output is timed.
int Tool(FileSystem& fs, const CommandArgs& args) {
  std::ostringstream out;
  std::ostringstream err;
  ToolContext context{fs, out, err, nullptr};
  return RunTool(args, context);
}

void BM_ExportCommand(benchmark::State& st) {
  Scratch scratch;
  PosixFileSystem fs;
  // SaveTable takes the directory while the command takes the path of the table file, so the path
  // below is built from the same directory and kTableFileName.
  if (!SaveTable(fs, scratch.dir(), Table()).ok()) return st.SkipWithError("no table");
  const std::string table = scratch.File(std::string(kTableFileName));
  for (auto _ : st) {
    if (Tool(fs, {"export", table, "--subject", "11", "--out", scratch.File("out.csv")}) != 0) {
      st.SkipWithError("export failed");
      break;
    }
  }
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * bench::kManyRecords));
}
BENCHMARK(BM_ExportCommand)->Unit(benchmark::kMillisecond);

void BM_ImportCommand(benchmark::State& st) {
  Scratch scratch;
  PosixFileSystem fs;
  const std::string table = scratch.File(std::string(kTableFileName));
  // A table with the same definitions as the exported one but no records, so the fields of the CSV
  // fit it.
  TableState empty;
  empty.definitions = Table().definitions;
  PrepareListsAndRoutines(empty);
  if (!SaveTable(fs, scratch.dir(), Table()).ok()) return st.SkipWithError("no table");
  if (Tool(fs, {"export", table, "--subject", "11", "--out", scratch.File("in.csv")}) != 0) {
    return st.SkipWithError("export failed");
  }
  for (auto _ : st) {
    st.PauseTiming();
    // Each import saves its records into the table file, so the empty table is put back before
    // every pass; otherwise the second pass would start from a table already filled. The pause
    // keeps this save out of the time.
    if (!SaveTable(fs, scratch.dir(), empty).ok()) return st.SkipWithError("no table");
    st.ResumeTiming();
    if (Tool(fs, {"import", table, "--subject", "11", scratch.File("in.csv")}) != 0) {
      st.SkipWithError("import failed");
      break;
    }
  }
  st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * bench::kManyRecords));
}
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

#include "tests/e2e/thbinst_harness.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <ostream>

#include "installer/thbinst_program.h"
#include "platform/program_end.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_state.h"

namespace thb {

std::ostream& operator<<(std::ostream& out, ThbinstEnd end) {
  switch (end) {
    case ThbinstEnd::kFinished:
      return out << "finished";
    case ThbinstEnd::kProgramEnd:
      return out << "ended from inside";
    case ThbinstEnd::kKeysRanOut:
      return out << "keys ran out";
  }
  return out;
}

ThbinstHarness::ThbinstHarness() {
  for (const auto& sub : {Work(), Master(), Home()}) std::filesystem::create_directories(sub);
}

ThbinstHarness::~ThbinstHarness() {
  // The session holds the console and the file system: it goes first.
  thbinst_.reset();
}

void ThbinstHarness::WriteTable(const TableDefinitions& definitions, int records,
                                const std::filesystem::path& dir, const std::string& name) {
  TableState state;
  state.definitions = definitions;
  PrepareListsAndRoutines(state);
  // Records go under subject 2 with numbered texts, so three records end in Toaster 0, Toaster 1
  // and Toaster 2.
  for (int i = 0; i < records; ++i) {
    Record record;
    record.subject = 2;
    record.text.Assign("Kitchen        Toaster " + std::to_string(i));
    state.lists[2]->Append(record);
  }
  const std::vector<uint8_t> bytes = EncodeTable(state);
  const std::filesystem::path where = dir.empty() ? Work() : dir;
  std::filesystem::create_directories(where);
  std::ofstream out(where / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A missing file gives an empty vector, not an error, so a comparison with real content simply
// fails.
std::vector<uint8_t> ThbinstHarness::Bytes(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ThbinstHarness::DefaultTableBytes() {
  TableState state;
  state.definitions = DefaultTable();
  return EncodeTable(state);
}

TableDefinitions ThbinstHarness::DefinitionsIn(const std::filesystem::path& path) {
  TableState state;
  const std::vector<uint8_t> bytes = Bytes(path);
  MemoryReadableFile file(bytes.data(), bytes.size());
  EXPECT_TRUE(LoadTableFrom(file, state).ok()) << path;
  return state.definitions;
}

void ThbinstHarness::PutOnMaster(const std::string& binary, const std::string& content) {
  const std::filesystem::path path = Master() / binary;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  ::chmod(path.c_str(), 0755);
}

ThbinstOutcome ThbinstHarness::Run(const KeyScript& keys) {
  thbinst_.reset();
  StartRun(keys);
  console().SetTime(time_);
  DriveMap drives;
  drives.Map('A', Master().string());
  drives.Map('B', Master().string());
  drives.Map('C', Home().string());
  thbinst_ = std::make_unique<Thbinst>(console(), files(), std::move(drives), Work().string());
  if (on_present_) console().SetPresentHook(on_present_);
  ThbinstOutcome outcome;
  try {
    outcome.exit_code = RunThbinst(*thbinst_);
    outcome.end = ThbinstEnd::kFinished;
    outcome.note = thbinst_->closing_note;
  } catch (const ProgramEnd& end) {
    outcome.end = ThbinstEnd::kProgramEnd;
    outcome.exit_code = end.exit_code;
    outcome.note = thbinst_->closing_note + end.note;
    outcome.signal = end.signal;
  } catch (const KeyScriptExhausted&) {
    outcome.end = ThbinstEnd::kKeysRanOut;
  }
  console().SetPresentHook(nullptr);
  return outcome;
}

// Rows are searched one at a time, so text that wraps onto a second row is not found.
bool ThbinstHarness::ScreenHas(std::string_view text) {
  for (int row = 1; row <= console().Screen().rows(); ++row) {
    if (RowBytes(row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace thb

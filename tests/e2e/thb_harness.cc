#include "tests/e2e/thb_harness.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>

#include "main/core/thb_program.h"
#include "platform/forwarding_file_system.h"
#include "platform/program_end.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_state.h"

namespace thb {
namespace {

// A file system whose files fail to read once a number of bytes has been read from each.
class ReadFailingFileSystem final : public ForwardingFileSystem {
 public:
  ReadFailingFileSystem(FileSystem& base, size_t limit)
      : ForwardingFileSystem(base), limit_(limit) {}

  Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    std::unique_ptr<ReadableFile> inner;
    Status status = base().OpenForReading(path, &inner);
    if (status.ok()) *file = std::make_unique<FailingFile>(std::move(inner), limit_);
    return status;
  }

 private:
  class FailingFile final : public ReadableFile {
   public:
    FailingFile(std::unique_ptr<ReadableFile> inner, size_t left)
        : inner_(std::move(inner)), left_(left) {}
    Status Read(uint8_t* buffer, size_t size, size_t* read) override {
      *read = 0;
      if (left_ == 0) return Status::IoError("read failed (test)");
      Status status = inner_->Read(buffer, std::min(size, left_), read);
      left_ -= *read;
      return status;
    }

   private:
    std::unique_ptr<ReadableFile> inner_;
    size_t left_;
  };

  size_t limit_;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, ThbEnd end) {
  switch (end) {
    case ThbEnd::kFinished:
      return out << "finished";
    case ThbEnd::kProgramEnd:
      return out << "ended from inside";
    case ThbEnd::kKeysRanOut:
      return out << "keys ran out";
  }
  return out;
}

ThbHarness::ThbHarness() {
  std::string pattern = (std::filesystem::temp_directory_path() / "thb-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  dir_ = pattern;
}

ThbHarness::~ThbHarness() {
  thb_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void ThbHarness::WriteDefaultTable() {
  WriteTable(DefaultTable());
}

void ThbHarness::WriteTable(const TableDefinitions& definitions,
                            const std::vector<std::pair<int, std::string>>& records) {
  TableState state;
  state.definitions = definitions;
  PrepareListsAndRoutines(state);
  for (const auto& [subject, text] : records) {
    Record record;
    record.subject = static_cast<uint8_t>(subject);
    record.text.Assign(text);
    state.context.subject = subject;
    AppendRecord(state, record);
  }
  WriteTableBytes(EncodeTable(state));
}

void ThbHarness::WriteTableBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the table file of the test");
}

std::vector<uint8_t> ThbHarness::FileBytes(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::file_time_type ThbHarness::FileTime(const std::string& name) const {
  return std::filesystem::last_write_time(dir_ / name);
}

ThbOutcome ThbHarness::Run(const std::vector<ScriptEntry>& keys) {
  thb_.reset();
  console_ = std::make_unique<HeadlessConsole>(profile_);
  console_->Keys(keys);
  console_->SignalWhenKeysRunOut(signal_);
  reads_.reset();
  FileSystem* base = &posix_;
  if (fail_reads_after_) {
    reads_ = std::make_unique<ReadFailingFileSystem>(posix_, *fail_reads_after_);
    base = reads_.get();
  }
  files_ = std::make_unique<FaultyFileSystem>(*base);
  for (const PlannedFault& f : faults_) files_->FailAt(f.op, f.nth, f.fault);
  thb_ = std::make_unique<Thb>(*console_, *files_, dir_.string());
  if (on_present_) {
    console_->SetPresentHook([this](const PcScreen& screen) { on_present_(*thb_, screen); });
  }
  ThbOutcome outcome;
  try {
    outcome.exit_code = RunThb(*thb_);
    outcome.end = ThbEnd::kFinished;
    outcome.note = thb_->closing_note;
  } catch (const ProgramEnd& end) {
    outcome.end = ThbEnd::kProgramEnd;
    outcome.exit_code = end.exit_code;
    outcome.note = thb_->closing_note + end.note;
    outcome.signal = end.signal;
  } catch (const KeyScriptExhausted&) {
    outcome.end = ThbEnd::kKeysRanOut;
  }
  console_->SetPresentHook(nullptr);
  return outcome;
}

std::string ThbHarness::AttrRow(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (int col = 1; col <= PcScreen::kColumns; ++col) {
    const uint8_t attr = console_->Attr(row, col);
    hex += kHex[attr >> 4];
    hex += kHex[attr & 0x0F];
  }
  return hex;
}

void ThbHarness::ExpectGoldenScreen(const std::string& name) const {
  const std::filesystem::path path =
      std::filesystem::path(THB_SOURCE_DIR) / "tests" / "e2e" / "golden" / (name + ".txt");
  const int rows = console_->Screen().rows();
  std::vector<std::string> lines;
  for (int r = 1; r <= rows; ++r) lines.push_back(console_->Row(r));
  lines.emplace_back("--");
  for (int r = 1; r <= rows; ++r) lines.push_back(AttrRow(r));

  if (std::getenv("THB_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : lines) out << line << "\n";
    ADD_FAILURE() << "wrote " << path << ": look at it, then run again without THB_UPDATE_GOLDEN";
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no golden screen " << path << " (THB_UPDATE_GOLDEN=1 writes it)";
  std::vector<std::string> golden;
  for (std::string line; std::getline(in, line);) golden.push_back(line);
  ASSERT_EQ(golden.size(), lines.size()) << path;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool attrs = i > static_cast<size_t>(rows);
    const size_t row = attrs ? i - static_cast<size_t>(rows) : i + 1;
    EXPECT_EQ(lines[i], golden[i])
        << (attrs ? "attributes of row " : "row ") << row << " of " << name;
  }
}

std::string ThbHarness::Cells(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length; ++c) text += static_cast<char>(console_->Screen().ch(row, c));
  return text;
}

}  // namespace thb

#include "tests/support/program_harness.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/forwarding_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_state.h"

namespace thb {
namespace {

// A file system whose files fail to read once a number of bytes has been read from each (no limit:
// they read), and on which a file of one name cannot be opened for reading at all, as a file
// without read permission cannot (the tests run as root, whom permissions do not stop).
class ReadFailingFileSystem final : public ForwardingFileSystem {
 public:
  ReadFailingFileSystem(FileSystem& base, std::optional<size_t> limit, std::string unopenable)
      : ForwardingFileSystem(base), limit_(limit), unopenable_(std::move(unopenable)) {}

  Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    if (!unopenable_.empty() && std::filesystem::path(path).filename() == unopenable_) {
      return Status::IoError("open " + path + ": Permission denied");
    }
    if (!limit_) return base().OpenForReading(path, file);
    std::unique_ptr<ReadableFile> inner;
    Status status = base().OpenForReading(path, &inner);
    if (status.ok()) *file = std::make_unique<FailingFile>(std::move(inner), *limit_);
    return status;
  }

 private:
  class FailingFile final : public ReadableFile {
   public:
    FailingFile(std::unique_ptr<ReadableFile> inner, size_t limit)
        : inner_(std::move(inner)), limit_(limit), left_(limit) {}
    Status Read(uint8_t* buffer, size_t size, size_t* read) override {
      *read = 0;
      if (left_ == 0) return Status::IoError("read failed (test)");
      Status status = inner_->Read(buffer, std::min(size, left_), read);
      left_ -= *read;
      return status;
    }
    // Tells no size, so a load never reads it at an offset; failing past the bytes allowed all
    // the same, should one ever do.
    Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
      *read = 0;
      if (offset >= limit_) return Status::IoError("read failed (test)");
      return inner_->ReadAt(offset, buffer,
                            static_cast<size_t>(std::min<uint64_t>(size, limit_ - offset)), read);
    }

   private:
    std::unique_ptr<ReadableFile> inner_;
    size_t limit_;
    size_t left_;
  };

  std::optional<size_t> limit_;
  std::string unopenable_;
};

}  // namespace

ProgramHarness::ProgramHarness() : temp_("e2e"), dir_(temp_.path()) {}

ProgramHarness::~ProgramHarness() = default;

void ProgramHarness::WriteDefaultTable() {
  WriteTable(DefaultTable());
}

void ProgramHarness::WriteTable(const TableDefinitions& definitions,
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

void ProgramHarness::WriteTableBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write the table file of the test");
}

std::vector<uint8_t> ProgramHarness::FileBytes(const std::string& name) const {
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::file_time_type ProgramHarness::FileTime(const std::string& name) const {
  return std::filesystem::last_write_time(dir_ / name);
}

void ProgramHarness::StartRun(const KeyScript& keys) {
  console_ = std::make_unique<HeadlessConsole>(profile_);
  console_->Keys(keys.entries());
  console_->SignalWhenKeysRunOut(signal_);
  console_->SetMonochromeByChoice(monochrome_by_choice_);
  if (terminal_) console_->SetTerminalSize(terminal_->first, terminal_->second);
  reads_.reset();
  FileSystem* base = &posix_;
  if (fail_reads_after_ || !unopenable_.empty()) {
    reads_ = std::make_unique<ReadFailingFileSystem>(posix_, fail_reads_after_, unopenable_);
    base = reads_.get();
  }
  files_ = std::make_unique<FaultyFileSystem>(*base);
  for (const PlannedFault& f : faults_) files_->FailAt(f.op, f.nth, f.fault);
}

void ProgramHarness::ExpectGoldenScreen(const std::string& name) const {
  ScreenImage image;
  if (console_->has_terminal()) {
    // What the terminal of the run's size shows: the screen folded or framed in it.
    image.columns = console_->view().terminal_columns();
    image.rows = console_->view().terminal_rows();
    for (int r = 1; r <= image.rows; ++r) {
      image.text.push_back(console_->TerminalRow(r));
      image.attrs.push_back(console_->TerminalAttrRow(r));
    }
  } else {
    image = ScreenImage::Of(console_->Screen());
  }
  EXPECT_TRUE(MatchesGolden(image, name));
}

}  // namespace thb

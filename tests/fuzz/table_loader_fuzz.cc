// Fuzzes the table file reader: whatever the bytes, loading never reads or writes out of
// bounds, and a loaded table written and loaded again gives the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "table/table_check.h"
#include "table/table_file.h"

namespace {

// The bytes as a file that tells its size, as a file on the disk does: its record part is read
// into one block, in stretches side by side where the load is asked to.
class SizedMemoryFile final : public thb::ReadableFile {
 public:
  SizedMemoryFile(const uint8_t* data, size_t size) : file_(data, size), size_(size) {}
  thb::Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    thb::Status status = file_.Read(buffer, size, read);
    offset_ += *read;
    return status;
  }
  thb::Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
    return file_.ReadAt(offset, buffer, size, read);
  }
  std::optional<uint64_t> MostLeft() const override { return size_ - offset_; }

 private:
  thb::MemoryReadableFile file_;
  size_t size_;
  size_t offset_ = 0;
};

bool SameReport(const thb::LoadReport& a, const thb::LoadReport& b) {
  if (a.records_loaded != b.records_loaded || a.file_size != b.file_size || a.counts != b.counts ||
      a.anomalies.size() != b.anomalies.size()) {
    return false;
  }
  for (size_t i = 0; i < a.anomalies.size(); ++i) {
    if (a.anomalies[i].kind != b.anomalies[i].kind ||
        a.anomalies[i].offset != b.anomalies[i].offset ||
        a.anomalies[i].detail != b.anomalies[i].detail) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  thb::MemoryReadableFile file(data, size);
  thb::TableState state;
  thb::LoadReport report;
  const thb::Status status = thb::LoadTableFrom(file, state, &report);

  // Read into one block, by one reader and in three stretches side by side, the same is loaded,
  // and reported, as when each record is copied as it comes.
  for (size_t parts : {size_t{1}, size_t{3}}) {
    SizedMemoryFile sized(data, size);
    thb::TableState in_block;
    thb::LoadReport block_report;
    const thb::Status block_status = thb::LoadTableFrom(sized, in_block, &block_report, parts);
    if (block_status.ok() != status.ok()) std::abort();
    if (!status.ok()) continue;
    if (thb::EncodeTable(in_block) != thb::EncodeTable(state)) std::abort();
    if (!SameReport(block_report, report)) std::abort();
  }
  if (!status.ok()) return 0;
  thb::FindOverlongTexts(state);
  for (const thb::SubjectDefinition& subject : state.definitions.subjects) {
    thb::FindLayoutProblems(subject);
  }

  // What the writer makes of it must read back as the same table, byte for byte.
  const std::vector<uint8_t> written = thb::EncodeTable(state);
  thb::MemoryReadableFile again(written.data(), written.size());
  thb::TableState reloaded;
  if (!thb::LoadTableFrom(again, reloaded).ok()) std::abort();
  if (thb::EncodeTable(reloaded) != written) std::abort();
  return 0;
}

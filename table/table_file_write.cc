// Writing a table's bytes: header blocks, record chunks with their filler slots as the system
// leaves them, and the end block, gathered into large writes.
#include <algorithm>
#include <array>
#include <vector>

#include "table/table_file.h"
#include "table/table_file_format.h"
#include "table/table_file_parts.h"

namespace thb {
namespace table_file_parts {
namespace {

// One header block behind its tag, in one write.
template <typename T>
Status WriteBlock(uint8_t tag, const T& value, const Sink& sink) {
  std::array<uint8_t, 1 + T::kSize> block;
  block[0] = tag;
  value.EncodeTo(block.data() + 1);
  return sink(block.data(), block.size());
}

constexpr size_t kWriteLookAhead = 16;

Status WriteRecords(const TableState& state, const Sink& sink) {
  // One buffer for all chunks, as the system has always written them: the filler slots of the
  // last chunk keep what the previous chunk left there, behind their first byte. A table read
  // and written again thus comes out byte for byte the same.
  std::array<uint8_t, kChunkSize> chunk{};
  size_t filled = 0;
  for (int subject = 0; subject < kSubjectCount; ++subject) {
    const RecordList* list = state.list(subject);
    if (list == nullptr) continue;
    for (size_t i = 0; i < list->size(); ++i) {
      // After a sort the records lie anywhere in memory: each is asked for a few ahead.
      list->Prefetch(i + kWriteLookAhead);
      (*list)[i].EncodeTo(chunk.data() + filled * Record::kSize);
      if (++filled == kSlotsPerChunk) {
        Status status = sink(chunk.data(), chunk.size());
        if (!status.ok()) return status;
        filled = 0;
      }
    }
  }
  if (filled == 0) return Status::Ok();
  for (size_t slot = filled; slot < kSlotsPerChunk; ++slot) {
    chunk[slot * Record::kSize] = kFillerSlot;
  }
  return sink(chunk.data(), chunk.size());
}

// Gathers what is written into blocks of about a mebibyte for the file: a table of a hundred
// thousand records goes out in some twenty-five writes, not eight thousand.
class BlockWriter {
 public:
  explicit BlockWriter(const Sink& file) : file_(file) { block_.reserve(kWriteBlockSize); }
  Sink sink() {
    return [this](const uint8_t* data, size_t size) {
      while (size > 0) {
        const size_t n = std::min(size, kWriteBlockSize - block_.size());
        block_.insert(block_.end(), data, data + n);
        data += n;
        size -= n;
        if (block_.size() == kWriteBlockSize) {
          Status status = Flush();
          if (!status.ok()) return status;
        }
      }
      return Status::Ok();
    };
  }
  Status Flush() {
    if (block_.empty()) return Status::Ok();
    Status status = file_(block_.data(), block_.size());
    block_.clear();
    return status;
  }

 private:
  const Sink& file_;
  std::vector<uint8_t> block_;
};

}  // namespace

Status WriteHeaders(const TableDefinitions& definitions, const Sink& sink) {
  std::array<uint8_t, 1 + kSubjectBlockSize> subjects;
  for (int block = 0; block < kSubjectBlockCount; ++block) {
    subjects[0] = kSubjectsTag;
    for (int i = 0; i < kSubjectsPerBlock; ++i) {
      definitions.subject(block * kSubjectsPerBlock + i)
          .EncodeTo(subjects.data() + 1 + static_cast<size_t>(i) * SubjectDefinition::kSize);
    }
    Status status = sink(subjects.data(), subjects.size());
    if (!status.ok()) return status;
  }
  Status status = WriteBlock(kWindowTag, definitions.window_setup, sink);
  if (status.ok()) status = WriteBlock(kChoiceTag, definitions.choice_table, sink);
  if (status.ok()) status = WriteBlock(kPrinterTag, definitions.printer_codes, sink);
  if (status.ok()) status = WriteBlock(kFormulaTag, definitions.formula_table, sink);
  return status;
}

Status WriteEndBlock(const Sink& sink) {
  std::array<uint8_t, kEndBlockSize> end;
  end[0] = kEndTag;
  end[1] = static_cast<uint8_t>(kEndMarkerText.size());
  std::copy(kEndMarkerText.begin(), kEndMarkerText.end(), end.begin() + 2);
  return sink(end.data(), end.size());
}

Status WriteTable(const TableState& state, const Sink& file) {
  BlockWriter writer(file);
  const Sink sink = writer.sink();
  Status status = WriteHeaders(state.definitions, sink);
  if (status.ok()) status = WriteRecords(state, sink);
  if (status.ok()) status = WriteEndBlock(sink);
  if (status.ok()) status = writer.Flush();
  return status;
}

}  // namespace table_file_parts

std::vector<uint8_t> EncodeTable(const TableState& state) {
  std::vector<uint8_t> bytes;
  table_file_parts::WriteTable(state, [&bytes](const uint8_t* data, size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return Status::Ok();
  }).IgnoreError();  // appending to memory cannot fail
  return bytes;
}

}  // namespace thb

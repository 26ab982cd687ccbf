// Writing a table's bytes: header blocks, record chunks with their filler slots as the system
// leaves them, and the end block, gathered into large writes. A big table's bytes are gathered
// on several processors at once, ahead of the one thread that writes them in order.
#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/parallel_work.h"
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

// Where each byte of the table file comes from, so that any stretch of it can be made on its
// own: the headers, then one 256-byte slot per record (every subject's list in turn, a chunk
// holding records of two subjects where one ends inside it), the filler slots that make the
// last chunk whole, then the end block. The file's bytes are the same whichever stretches
// they are made in.
class TableBytes {
 public:
  explicit TableBytes(const TableState& state) {
    headers_.reserve(kHeaderSize);
    WriteHeaders(state.definitions, [this](const uint8_t* data, size_t size) {
      headers_.insert(headers_.end(), data, data + size);
      return Status::Ok();
    }).IgnoreError();  // appending to memory cannot fail
    WriteEndBlock([this](const uint8_t* data, size_t size) {
      std::copy_n(data, size, end_.begin());
      return Status::Ok();
    }).IgnoreError();
    starts_.push_back(0);
    for (int subject = 0; subject < kSubjectCount; ++subject) {
      const RecordList* list = state.list(subject);
      if (list == nullptr || list->empty()) continue;
      lists_.push_back(list);
      starts_.push_back(starts_.back() + list->size());
    }
    records_ = starts_.back();
    slots_ = (records_ + kSlotsPerChunk - 1) / kSlotsPerChunk * kSlotsPerChunk;
    slots_end_ = headers_.size() + slots_ * Record::kSize;
  }

  size_t size() const { return slots_end_ + end_.size(); }

  // Puts the file's bytes from `begin` to `end` at `out`.
  void Encode(size_t begin, size_t end, uint8_t* out) const {
    size_t at = begin;
    if (at < headers_.size() && at < end) {
      const size_t n = std::min(end, headers_.size()) - at;
      std::copy_n(headers_.data() + at, n, out);
      at += n;
      out += n;
    }
    if (at < slots_end_ && at < end) {
      const size_t stop = std::min(end, slots_end_);
      EncodeSlots(at, stop, out);
      out += stop - at;
      at = stop;
    }
    if (at < end) std::copy_n(end_.begin() + (at - slots_end_), end - at, out);
  }

 private:
  // A place in the lists: the list a walk over the slots has come to.
  struct Cursor {
    size_t list = 0;
  };

  // The record in slot `slot` (< records_), the cursor moved on to its list.
  const Record& RecordAt(size_t slot, Cursor& cursor) const {
    while (slot >= starts_[cursor.list + 1]) ++cursor.list;
    return (*lists_[cursor.list])[slot - starts_[cursor.list]];
  }

  // Slot `slot`'s 256 bytes. The system writes every chunk from one buffer, so a filler slot
  // keeps, behind its first byte, what the slot held in the chunk before (nothing, where the
  // last chunk is the first).
  void SlotBytes(size_t slot, Cursor& cursor, uint8_t* out) const {
    if (slot < records_) {
      RecordAt(slot, cursor).EncodeTo(out);
      return;
    }
    if (slot >= kSlotsPerChunk) {
      Cursor before;
      RecordAt(slot - kSlotsPerChunk, before).EncodeTo(out);
    } else {
      std::fill_n(out, Record::kSize, uint8_t{0});
    }
    out[0] = kFillerSlot;
  }

  // The slots' bytes from `begin` to `end` (both inside the slots) at `out`: whole slots
  // straight into place, a slot cut by either end through a copy.
  void EncodeSlots(size_t begin, size_t end, uint8_t* out) const {
    size_t slot = (begin - headers_.size()) / Record::kSize;
    size_t within = (begin - headers_.size()) % Record::kSize;
    Cursor cursor;
    std::array<uint8_t, Record::kSize> cut;
    size_t at = begin;
    while (at < end) {
      const size_t n = std::min(Record::kSize - within, end - at);
      if (n == Record::kSize) {
        // After a sort the records lie anywhere in memory: each is asked for a few ahead.
        if (slot + kWriteLookAhead < records_) {
          Cursor ahead = cursor;
          const size_t next = slot + kWriteLookAhead;
          while (next >= starts_[ahead.list + 1]) ++ahead.list;
          lists_[ahead.list]->Prefetch(next - starts_[ahead.list]);
        }
        SlotBytes(slot, cursor, out);
      } else {
        SlotBytes(slot, cursor, cut.data());
        std::copy_n(cut.data() + within, n, out);
      }
      out += n;
      at += n;
      within = 0;
      ++slot;
    }
  }

  std::vector<uint8_t> headers_;
  std::array<uint8_t, kEndBlockSize> end_{};
  std::vector<const RecordList*> lists_;  // the lists that hold records, in subject order
  std::vector<size_t> starts_;            // the first slot of each, and the records' end
  size_t records_ = 0;
  size_t slots_ = 0;      // records_, made up to whole chunks
  size_t slots_end_ = 0;  // where the end block begins in the file
};

// The blocks of the file, made by the helpers ahead of the writer into a ring of buffers, and
// written by the writer in order. The writer makes a block itself where no helper has taken it
// yet, so the file is written whole even where no helper runs at all.
class BlockRing {
 public:
  BlockRing(const TableBytes& bytes, const WriteSplit& split)
      : bytes_(bytes),
        block_(split.block),
        blocks_((bytes.size() + split.block - 1) / split.block),
        ring_(std::max<size_t>(1, std::min(split.ring, blocks_))),
        room_(ring_ * block_),
        ready_(ring_, 0) {}

  // The writer: each block in turn, as soon as it is made. Stops at the first failure.
  Status WriteInOrder(const Sink& file) {
    // However the writer ends, no helper may wait for it any longer.
    struct Done {
      BlockRing& ring;
      ~Done() { ring.Stop(); }
    } done{*this};
    for (size_t block = 0; block < blocks_; ++block) {
      std::unique_lock lock(mutex_);
      if (taken_ == block) {
        ++taken_;
        lock.unlock();
        Make(block);
      } else {
        made_.wait(lock, [&] { return ready_[block % ring_] == block + 1 || stopped_; });
        // A helper that failed stops the writing; its exception is the one thrown.
        if (ready_[block % ring_] != block + 1) return Status::IoError("the table was not made");
        lock.unlock();
      }
      Status status = file(Buffer(block), Size(block));
      lock.lock();
      written_ = block + 1;
      freed_.notify_all();
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

  // A helper: takes the next block not yet taken, as soon as its buffer is free, and makes it.
  void MakeAhead() {
    try {
      for (;;) {
        std::unique_lock lock(mutex_);
        freed_.wait(lock,
                    [&] { return stopped_ || taken_ >= blocks_ || taken_ < written_ + ring_; });
        if (stopped_ || taken_ >= blocks_) return;
        const size_t block = taken_++;
        lock.unlock();
        Make(block);
        lock.lock();
        ready_[block % ring_] = block + 1;
        made_.notify_all();
      }
    } catch (...) {
      Stop();
      throw;
    }
  }

 private:
  uint8_t* Buffer(size_t block) { return room_.data() + block % ring_ * block_; }
  size_t Size(size_t block) const { return std::min(block_, bytes_.size() - block * block_); }
  void Make(size_t block) {
    bytes_.Encode(block * block_, block * block_ + Size(block), Buffer(block));
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    made_.notify_all();
    freed_.notify_all();
  }

  const TableBytes& bytes_;
  const size_t block_;
  const size_t blocks_;
  const size_t ring_;
  std::vector<uint8_t> room_;
  std::mutex mutex_;
  std::condition_variable made_;   // a block is ready, or the work stopped
  std::condition_variable freed_;  // a buffer was written, or the work stopped
  std::vector<size_t> ready_;      // per buffer: 1 + the block made in it, 0 for none yet
  size_t taken_ = 0;               // blocks taken to be made so far (they are taken in order)
  size_t written_ = 0;             // blocks written so far
  bool stopped_ = false;
};

}  // namespace

WriteSplit WriteSplitFor(const TableState& state) {
  size_t records = 0;
  for (int subject = 0; subject < kSubjectCount; ++subject) {
    if (const RecordList* list = state.list(subject)) records += list->size();
  }
  const size_t parts = PartsFor(records, kRecordsPerWritePart);
  if (parts == 1) return WriteSplit{.parts = 1, .block = kWriteBlockSize, .ring = 1};
  return WriteSplit{.parts = parts, .block = kSplitWriteBlockSize, .ring = kSplitWriteRing};
}

Status WriteTableInParts(const TableState& state, const Sink& file, const WriteSplit& split) {
  const TableBytes bytes(state);
  BlockRing ring(bytes, split);
  Status status;
  RunInParts(std::max<size_t>(1, split.parts), [&](size_t part) {
    if (part == 0) {
      status = ring.WriteInOrder(file);
    } else {
      ring.MakeAhead();
    }
  });
  return status;
}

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

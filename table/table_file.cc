// Reading the table file: the header blocks and record chunks, whatever their bytes, as the
// loading steps take them (the whole table, or only the definitions with the rest kept).
#include "table/table_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "platform/parallel_work.h"
#include "table/record_block.h"
#include "table/table_file_parts.h"

namespace thb {

namespace {

using table_file_parts::OpenTableFile;
using Kind = LoadAnomaly::Kind;

// Which header blocks a file held, for the report of missing ones.
struct BlocksSeen {
  int subject_blocks = 0;
  bool windows = false;
  bool choices = false;
  bool printer = false;
  bool formulas = false;
};

enum class HeaderEnd : uint8_t { kEndOfFile, kEndTag, kFormulaBlock };

// Reads a table file from its start, keeping the offset for the report. The file is read in
// blocks of a quarter mebibyte, whatever the pieces asked for: a table of a hundred thousand
// records is about a hundred reads, not eight thousand.
class TableReader {
 public:
  TableReader(ReadableFile& file, LoadReport* report)
      : file_(file),
        report_(report),
        buffer_(static_cast<uint8_t*>(::operator new(kReadBlockSize, kBufferAlignment))) {}

  Status ReadByte(uint8_t* byte, bool* got) {
    size_t read = 0;
    Status status = ReadBlock(byte, 1, &read);
    *got = read == 1;
    return status;
  }

  Status ReadBlock(uint8_t* buffer, size_t size, size_t* read) {
    *read = 0;
    while (*read < size) {
      if (begin_ == end_) {
        Status status = Refill();
        if (!status.ok()) return status;
        if (begin_ == end_) break;
      }
      const size_t n = std::min(size - *read, end_ - begin_);
      std::copy_n(buffer_.get() + begin_, n, buffer + *read);
      Take(n);
      *read += n;
    }
    return Status::Ok();
  }

  // The next `size` bytes (fewer only at the end of the file) where they lie in the block read,
  // without copying them; valid until the next read.
  Status ReadInPlace(size_t size, const uint8_t** data, size_t* read) {
    if (end_ - begin_ < size && !at_end_) {
      // Move what is left to the front and read on behind it. The move keeps each byte's place
      // within its cache line (see buffer_).
      const size_t shift = begin_ - begin_ % kBufferAlignmentBytes;
      std::copy(buffer_.get() + begin_, buffer_.get() + end_, buffer_.get() + begin_ - shift);
      end_ -= shift;
      begin_ -= shift;
      while (end_ - begin_ < size && !at_end_) {
        Status status = ReadMore();
        if (!status.ok()) return status;
      }
    }
    *data = buffer_.get() + begin_;
    *read = std::min(size, end_ - begin_);
    Take(*read);
    return Status::Ok();
  }

  // Reads to the end of the file, counting the bytes.
  Status Drain(size_t* count) {
    *count = 0;
    for (;;) {
      *count += end_ - begin_;
      Take(end_ - begin_);
      Status status = Refill();
      if (!status.ok()) return status;
      if (begin_ == end_) return Status::Ok();
    }
  }

  // The bytes read from the file ahead of those taken.
  size_t buffered() const { return end_ - begin_; }
  // Takes the bytes read ahead into `out` (room for buffered() bytes).
  void TakeBuffered(uint8_t* out) {
    std::copy(buffer_.get() + begin_, buffer_.get() + end_, out);
    Take(end_ - begin_);
  }
  // Reads on from the file straight into `out`, once nothing is buffered: *read is 0 only at the
  // end of the file.
  Status ReadDirect(uint8_t* out, size_t size, size_t* read) {
    *read = 0;
    if (at_end_ || size == 0) return Status::Ok();
    Status status = FileRead(out, size, read);
    if (!status.ok()) return status;
    if (*read == 0) at_end_ = true;
    offset_ += static_cast<long long>(*read);
    return Status::Ok();
  }

  // The file was read on, behind the bytes buffered (none), by reads at offsets: `taken` bytes
  // of it straight into the caller's memory, which count as taken. The reader reads on behind
  // them, at offsets too (the file's own reads never moved); `at_end`: the file ended there.
  void TakenAtOffsets(size_t taken, bool at_end) {
    next_at_ = file_offset() + taken;
    offset_ += static_cast<long long>(taken);
    at_end_ = at_end_ || at_end;
  }
  // Where in the file the next byte read from it lies.
  uint64_t file_offset() const {
    return next_at_.value_or(static_cast<uint64_t>(offset_) + buffered());
  }

  // Puts `size` bytes taken last back in front of what is read next, once nothing is buffered
  // (at most a read block).
  void PutBack(const uint8_t* bytes, size_t size) {
    std::copy_n(bytes, size, buffer_.get());
    begin_ = 0;
    end_ = size;
    offset_ -= static_cast<long long>(size);
  }

  // What was read from the file ahead of the bytes taken: handed on with the open file.
  std::vector<uint8_t> TakeReadAhead() {
    std::vector<uint8_t> ahead(buffer_.get() + begin_, buffer_.get() + end_);
    begin_ = end_ = 0;
    return ahead;
  }

  void Note(Kind kind, long long offset, std::string detail) {
    if (report_ == nullptr) return;
    ++report_->anomaly_count;
    ++report_->counts[static_cast<size_t>(kind)];
    if (report_->anomalies.size() < LoadReport::kMaxKeptAnomalies) {
      report_->anomalies.push_back({kind, offset, std::move(detail)});
    }
  }
  bool reporting() const { return report_ != nullptr; }
  long long offset() const { return offset_; }

 private:
  void Take(size_t n) {
    begin_ += n;
    offset_ += static_cast<long long>(n);
  }
  Status Refill() {
    begin_ = end_ = 0;
    return at_end_ ? Status::Ok() : ReadMore();
  }
  // One read into the free end of the block.
  Status ReadMore() {
    size_t got = 0;
    Status status = FileRead(buffer_.get() + end_, kReadBlockSize - end_, &got);
    if (!status.ok()) return status;
    if (got == 0) at_end_ = true;
    end_ += got;
    return Status::Ok();
  }

  // The file's next bytes: by its own reads, or at offsets once the reader reads that way.
  Status FileRead(uint8_t* buffer, size_t size, size_t* read) {
    if (!next_at_.has_value()) return file_.Read(buffer, size, read);
    *read = 0;
    Status status = file_.ReadAt(*next_at_, buffer, size, read);
    if (status.ok()) *next_at_ += *read;
    return status;
  }

  ReadableFile& file_;
  LoadReport* report_;
  long long offset_ = 0;  // of the next byte taken
  // Set once the file is read at offsets: where the next read begins.
  std::optional<uint64_t> next_at_;
  static constexpr size_t kBufferAlignmentBytes = 64;
  static constexpr std::align_val_t kBufferAlignment{kBufferAlignmentBytes};
  struct FreeBuffer {
    void operator()(uint8_t* p) const { ::operator delete(p, kBufferAlignment); }
  };
  // Left as it comes from the heap, not cleared: only the part a small file fills is ever
  // touched. Its start lines up with a cache line, and each byte of the file keeps the place
  // within a line it has in the file's pages: the kernel copies into such a buffer several
  // times faster than into one a few bytes off.
  std::unique_ptr<uint8_t, FreeBuffer> buffer_;
  size_t begin_ = 0;  // the bytes read and not yet taken: buffer_[begin_, end_)
  size_t end_ = 0;
  bool at_end_ = false;
};

// Reads one header block over the current contents of its target: a block cut short by the
// end of the file overwrites only as far as it goes, the rest keeps what it held.
template <typename T, size_t kSize>
Status ReadBlockOver(TableReader& reader, T& target, uint8_t tag) {
  std::array<uint8_t, kSize> bytes;
  target.EncodeTo(bytes.data());
  long long start = reader.offset();
  size_t read = 0;
  Status status = reader.ReadBlock(bytes.data(), bytes.size(), &read);
  if (!status.ok()) return status;
  if (read < bytes.size()) {
    reader.Note(Kind::kTruncatedBlock, start,
                "block of tag " + std::to_string(tag) + " has " + std::to_string(read) + " of " +
                    std::to_string(bytes.size()) + " bytes");
  }
  target = T::DecodeFrom(bytes.data());
  return Status::Ok();
}

// *read tells how many bytes of the block the file held.
Status ReadSubjectBlock(TableReader& reader, TableDefinitions& definitions, BlocksSeen& seen,
                        size_t* read) {
  long long start = reader.offset() - 1;
  std::array<uint8_t, kSubjectBlockSize> bytes;
  *read = 0;
  if (seen.subject_blocks >= kSubjectBlockCount) {
    // All eighteen slots are filled already; a further block has nowhere to go.
    Status status = reader.ReadBlock(bytes.data(), bytes.size(), read);
    if (!status.ok()) return status;
    reader.Note(Kind::kExtraSubjectBlock, start, "subject block beyond the eighteen subjects");
    return Status::Ok();
  }
  size_t first = static_cast<size_t>(seen.subject_blocks) * kSubjectsPerBlock;
  for (size_t i = 0; i < kSubjectsPerBlock; ++i) {
    definitions.subjects[first + i].EncodeTo(bytes.data() + i * SubjectDefinition::kSize);
  }
  Status status = reader.ReadBlock(bytes.data(), bytes.size(), read);
  if (!status.ok()) return status;
  if (*read < bytes.size()) {
    reader.Note(Kind::kTruncatedBlock, start + 1,
                "subject block has " + std::to_string(*read) + " of " +
                    std::to_string(bytes.size()) + " bytes");
  }
  for (size_t i = 0; i < kSubjectsPerBlock; ++i) {
    definitions.subjects[first + i] =
        SubjectDefinition::DecodeFrom(bytes.data() + i * SubjectDefinition::kSize);
  }
  ++seen.subject_blocks;
  return Status::Ok();
}

void NoteMissingBlocks(TableReader& reader, const BlocksSeen& seen) {
  if (!reader.reporting()) return;
  long long at = reader.offset();
  if (seen.subject_blocks < kSubjectBlockCount) {
    reader.Note(Kind::kMissingBlock, at,
                "only " + std::to_string(seen.subject_blocks) + " of " +
                    std::to_string(kSubjectBlockCount) + " subject blocks");
  }
  if (!seen.windows) reader.Note(Kind::kMissingBlock, at, "no window set-up block");
  if (!seen.choices) reader.Note(Kind::kMissingBlock, at, "no choice table block");
  if (!seen.printer) reader.Note(Kind::kMissingBlock, at, "no printer codes block");
  if (!seen.formulas) reader.Note(Kind::kMissingBlock, at, "no formula block");
}

// Every file the programs ever wrote begins with a whole subject block. One that does not (an
// empty file, another program's file, a file cut short at its start) is no table: taking it
// for one would show a blank screen and let the next save replace it for good.
Status ReadFirstSubjectBlock(TableReader& reader, TableDefinitions& definitions, BlocksSeen& seen) {
  uint8_t tag = 0;
  bool got = false;
  Status status = reader.ReadByte(&tag, &got);
  if (!status.ok()) return status;
  if (!got) return Status::Corruption("the file is empty");
  if (tag != kSubjectsTag) {
    return Status::Corruption("the file begins with byte " + std::to_string(tag) +
                              ", not with a subject block");
  }
  size_t read = 0;
  status = ReadSubjectBlock(reader, definitions, seen, &read);
  if (!status.ok()) return status;
  if (read < kSubjectBlockSize) {
    return Status::Corruption("the file ends inside its first subject block, after " +
                              std::to_string(read + 1) + " bytes");
  }
  return Status::Ok();
}

// The header loop both programs share: tags and blocks in any order behind the first subject
// block, stray bytes skipped, up to the formula block, the end tag or the end of the file.
Status ReadHeaders(TableReader& reader, TableDefinitions& definitions, HeaderEnd* end) {
  BlocksSeen seen;
  Status status = ReadFirstSubjectBlock(reader, definitions, seen);
  if (!status.ok()) return status;
  for (;;) {
    uint8_t tag = 0;
    bool got = false;
    status = reader.ReadByte(&tag, &got);
    if (!status.ok()) return status;
    if (!got) {
      *end = HeaderEnd::kEndOfFile;
      break;
    }
    if (tag == kEndTag) {
      *end = HeaderEnd::kEndTag;
      break;
    }
    size_t read = 0;
    // A block that comes again is read over the first, whose bytes a save then no longer holds.
    const auto note_repeated = [&reader](bool before, const char* what) {
      if (before) {
        reader.Note(Kind::kRepeatedBlock, reader.offset() - 1,
                    std::string("a second ") + what + " block, read over the first");
      }
    };
    switch (tag) {
      case kSubjectsTag:
        status = ReadSubjectBlock(reader, definitions, seen, &read);
        break;
      case kWindowTag:
        note_repeated(seen.windows, "window set-up");
        status =
            ReadBlockOver<WindowSetup, WindowSetup::kSize>(reader, definitions.window_setup, tag);
        seen.windows = true;
        break;
      case kChoiceTag:
        note_repeated(seen.choices, "choice table");
        status =
            ReadBlockOver<ChoiceTable, ChoiceTable::kSize>(reader, definitions.choice_table, tag);
        seen.choices = true;
        break;
      case kPrinterTag:
        note_repeated(seen.printer, "printer codes");
        status = ReadBlockOver<PrinterCodes, PrinterCodes::kSize>(reader, definitions.printer_codes,
                                                                  tag);
        seen.printer = true;
        break;
      case kFormulaTag:
        status = ReadBlockOver<FormulaTable, FormulaTable::kSize>(reader, definitions.formula_table,
                                                                  tag);
        seen.formulas = true;
        break;
      default:
        reader.Note(Kind::kStrayTag, reader.offset() - 1,
                    "byte " + std::to_string(tag) + " where a tag belongs");
        break;
    }
    if (!status.ok()) return status;
    if (tag == kFormulaTag) {
      *end = HeaderEnd::kFormulaBlock;
      break;
    }
  }
  NoteMissingBlocks(reader, seen);
  return Status::Ok();
}

// The end tag at `tag_offset` has `behind` bytes of the file behind it: tells the report whether
// the marker is whole and whether anything comes after it.
void NoteEndBlock(TableReader& reader, long long tag_offset, size_t behind) {
  constexpr size_t kMarkerBytes = kEndBlockSize - 1;
  if (behind < kMarkerBytes) {
    reader.Note(Kind::kShortEndBlock, tag_offset,
                "end block has " + std::to_string(behind + 1) + " of " +
                    std::to_string(kEndBlockSize) + " bytes");
  } else if (behind > kMarkerBytes) {
    reader.Note(Kind::kBytesAfterEnd, tag_offset + static_cast<long long>(kEndBlockSize),
                std::to_string(behind - kMarkerBytes) +
                    (behind - kMarkerBytes == 1 ? " byte" : " bytes") + " after the end block");
  }
}

// The end tag was read at `tag_offset`, with `following` bytes of the buffer behind it; tells
// the report whether the marker is whole and whether anything comes after it.
Status CheckEndBlock(TableReader& reader, long long tag_offset, size_t following) {
  if (!reader.reporting()) return Status::Ok();
  size_t rest = 0;
  Status status = reader.Drain(&rest);
  if (!status.ok()) return status;
  NoteEndBlock(reader, tag_offset, following + rest);
  return Status::Ok();
}

std::string DropReason(uint8_t first) {
  if (first < kSubjectCount) return "names free subject " + std::to_string(first);
  return "first byte " + std::to_string(first) + " names no subject";
}

// The record loop: chunks of twelve slots up to the end tag or the end of the file. Each slot
// that names a subject in use goes to `take` (subject, the slot's bytes where they were read,
// the slot's offset in the file); the rest are noted and dropped.
template <typename Take>
Status ReadRecords(TableReader& reader, const TableState& state, LoadReport* report, Take&& take) {
  for (;;) {
    long long chunk_offset = reader.offset();
    size_t read = 0;
    const uint8_t* chunk = nullptr;
    Status status = reader.ReadInPlace(kChunkSize, &chunk, &read);
    if (!status.ok()) return status;
    if (read == 0) {
      reader.Note(Kind::kMissingEndBlock, chunk_offset, "the file ends without an end block");
      return Status::Ok();
    }
    for (size_t slot = 0; slot * Record::kSize < read; ++slot) {
      size_t start = slot * Record::kSize;
      long long slot_offset = chunk_offset + static_cast<long long>(start);
      uint8_t first = chunk[start];
      if (first == kEndTag) return CheckEndBlock(reader, slot_offset, read - start - 1);
      if (start + Record::kSize > read) {
        // Writers never cut a chunk short; only its complete slots are taken.
        reader.Note(Kind::kIncompleteChunk, slot_offset,
                    "last chunk has " + std::to_string(read) + " of " + std::to_string(kChunkSize) +
                        " bytes");
        break;
      }
      if (first == kFillerSlot) continue;
      if (first < kSubjectCount && state.list(first) != nullptr) {
        take(first, chunk + start, slot_offset);
        if (report != nullptr) ++report->records_loaded;
      } else {
        reader.Note(Kind::kDroppedSlot, slot_offset, DropReason(first));
      }
    }
    if (read < kChunkSize) {
      reader.Note(Kind::kMissingEndBlock, reader.offset(), "the file ends without an end block");
      return Status::Ok();
    }
  }
}

using RecordCounts = std::array<size_t, kSubjectCount>;

// The first of the two passes over a file: how many record slots name each subject. Only a hint
// for the room each list is given: a file that changed between the passes is still loaded
// exactly as the second pass finds it.
RecordCounts CountRecords(ReadableFile& file) {
  RecordCounts counts{};
  TableReader reader(file, nullptr);
  auto scratch = std::make_unique<TableDefinitions>();
  HeaderEnd end = HeaderEnd::kEndOfFile;
  if (!ReadHeaders(reader, *scratch, &end).ok() || end != HeaderEnd::kFormulaBlock) return counts;
  for (;;) {
    const uint8_t* chunk = nullptr;
    size_t read = 0;
    if (!reader.ReadInPlace(kChunkSize, &chunk, &read).ok()) return counts;
    for (size_t start = 0; start + Record::kSize <= read; start += Record::kSize) {
      if (chunk[start] == kEndTag) return counts;
      if (chunk[start] < kSubjectCount) ++counts[chunk[start]];
    }
    if (read < kChunkSize) return counts;
  }
}

Status LoadFrom(ReadableFile& file, TableState& state, LoadReport* report,
                const RecordCounts* counts, size_t parts = 0);

// Loads the file at `path`, of which `first` is open, each subject's list given its room once.
// Where the file tells its size, one pass does: each list, at its first record, is given room
// for every slot left in the file (room never written costs no memory). Otherwise the records
// are counted first, and the file read again to load them.
Status LoadCounted(FileSystem& fs, const std::string& path, std::unique_ptr<ReadableFile> first,
                   TableState& state, LoadReport* report) {
  if (first->MostLeft().has_value()) return LoadFrom(*first, state, report, nullptr);
  const RecordCounts counts = CountRecords(*first);
  first.reset();
  std::unique_ptr<ReadableFile> file;
  Status status = fs.OpenForReading(path, &file);
  if (!status.ok()) return status;
  return LoadFrom(*file, state, report, &counts);
}

void ResetDefinitionsForLoad(TableDefinitions& definitions) {
  for (SubjectDefinition& subject : definitions.subjects) {
    subject.title.Assign("");
    subject.free_flag = SubjectDefinition::kFree;
    subject.fields.fill(FieldDefinition::Blank());
  }
  definitions.formula_table.count = 0;
}

}  // namespace

namespace {

// Reads the whole file: definitions into `state`, its lists prepared (given their room where
// `counts` tells it), and the record part read by `read_records` (from the reader behind the
// formula block).
template <typename ReadRecordPart>
Status ReadTableWith(ReadableFile& file, TableState& state, LoadReport* report,
                     const RecordCounts* counts, ReadRecordPart&& read_records) {
  ResetDefinitionsForLoad(state.definitions);
  TableReader reader(file, report);
  HeaderEnd end = HeaderEnd::kEndOfFile;
  Status status = ReadHeaders(reader, state.definitions, &end);
  if (!status.ok()) return status;
  PrepareListsAndRoutines(state);
  for (int s = 0; counts != nullptr && s < kSubjectCount; ++s) {
    if (RecordList* list = state.list(s)) list->Reserve((*counts)[static_cast<size_t>(s)]);
  }
  if (end == HeaderEnd::kFormulaBlock) {
    status = read_records(reader);
  } else if (end == HeaderEnd::kEndTag) {
    status = CheckEndBlock(reader, reader.offset() - 1, 0);
  } else {
    reader.Note(Kind::kMissingEndBlock, reader.offset(), "the file ends without an end block");
  }
  if (report != nullptr) report->file_size = static_cast<size_t>(reader.offset());
  return status;
}

// The same, each record handed to `take`.
template <typename Take>
Status ReadTable(ReadableFile& file, TableState& state, LoadReport* report,
                 const RecordCounts* counts, Take&& take) {
  return ReadTableWith(file, state, report, counts, [&](TableReader& reader) {
    return ReadRecords(reader, state, report, take);
  });
}

// How much of the file is read into the block at a time: the slots of each piece are taken while
// they are still in the cache.
constexpr size_t kBlockPiece = size_t{1} << 22;
// A big file's record part is read in stretches side by side, on as many processors as it has
// stretches of this many bytes (up to kMostParts): the system readies the block's fresh memory for
// each stretch on the processor that reads it, where one reader waits for every page in turn. A
// smaller file is read by one.
constexpr size_t kLeastStretch = size_t{4} << 20;
// The stretches are at most this long (whole chunks), and each processor reads the next one not yet
// taken until none is left: one held up by other programs holds up little. Each is counted while
// it is still in the cache.
constexpr size_t kLongestStretch = kChunkSize * 341;
static_assert(kLongestStretch <= size_t{1} << 20);

// What the first byte of a slot makes of it where stretches are counted side by side.
enum class SlotKind : uint8_t {
  kRecord,  // a record of a subject in use
  kFiller,
  kOther,  // the end tag, or a slot dropped and noted: taken one by one, in the file's order
};
using SlotKinds = std::array<SlotKind, 256>;

SlotKinds KindsOfSlots(const TableState& state) {
  SlotKinds kinds;
  kinds.fill(SlotKind::kOther);
  for (int s = 0; s < kSubjectCount; ++s) {
    if (state.list(s) != nullptr) kinds[static_cast<size_t>(s)] = SlotKind::kRecord;
  }
  kinds[kFillerSlot] = SlotKind::kFiller;
  return kinds;
}

// One stretch of the block, read from the file by whichever processor took it, and its records.
struct Stretch {
  size_t begin = 0;  // its place in the block: [begin, end), whole chunks but for the block's last
  size_t end = 0;
  size_t filled = 0;  // it holds the file's bytes up to here: end, unless the file ended sooner
  Status status;      // of a read that failed
  // Its chunks in front of this place are counted. Counting stops at a chunk holding a slot of
  // another kind, and leaves the bytes behind the last whole chunk.
  size_t counted = 0;
  bool stopped = false;
  std::array<size_t, kSubjectCount> records{};        // of each subject, in the chunks counted
  int last_subject = -1;                              // of the last of them
  std::array<RecordEntry*, kSubjectCount> entries{};  // where its first record of each goes
  bool whole() const { return status.ok() && filled == end; }
};

// The block of `size` bytes in stretches of whole chunks, at least `parts` of them (the last takes
// the rest), the first `buffered` bytes already in it.
std::vector<Stretch> StretchesOf(size_t size, size_t parts, size_t buffered) {
  const size_t even = ((size + parts - 1) / parts + kChunkSize - 1) / kChunkSize * kChunkSize;
  const size_t each = std::clamp(even, kChunkSize, kLongestStretch);
  std::vector<Stretch> stretches;
  stretches.reserve((size + each - 1) / each);
  for (size_t begin = 0; begin < size; begin += each) {
    Stretch& stretch = stretches.emplace_back();
    stretch.begin = stretch.counted = begin;
    stretch.end = std::min(size, begin + each);
    stretch.filled = std::clamp(buffered, begin, stretch.end);
  }
  return stretches;
}

// The first byte of each slot of the block, by slot, as the counting finds them: naming the
// records afterwards reads them here, side by side, instead of a slot's worth of memory each.
using FirstBytes = std::unique_ptr<uint8_t[]>;

// Counts the records of the whole chunks read into the stretch and not yet counted.
void CountChunks(const uint8_t* block, const SlotKinds& kinds, Stretch& stretch,
                 uint8_t* first_bytes) {
  while (!stretch.stopped && stretch.filled - stretch.counted >= kChunkSize) {
    const uint8_t* chunk = block + stretch.counted;
    uint8_t* firsts = first_bytes + stretch.counted / Record::kSize;
    bool plain = true;
    for (size_t slot = 0; slot < kSlotsPerChunk; ++slot) {
      firsts[slot] = chunk[slot * Record::kSize];
      plain = plain && kinds[firsts[slot]] != SlotKind::kOther;
    }
    if (!plain) {
      stretch.stopped = true;
      return;
    }
    for (size_t slot = 0; slot < kSlotsPerChunk; ++slot) {
      if (kinds[firsts[slot]] != SlotKind::kRecord) continue;
      ++stretch.records[firsts[slot]];
      stretch.last_subject = firsts[slot];
    }
    stretch.counted += kChunkSize;
  }
}

// Reads the stretch from the file, whose bytes from `file_offset` on the block holds, and counts
// it. A read that yields nothing ends it: the file ended there.
void ReadStretch(ReadableFile& file, uint64_t file_offset, RecordBlock& block,
                 const SlotKinds& kinds, Stretch& stretch, uint8_t* first_bytes) {
  while (stretch.filled < stretch.end) {
    const size_t want = stretch.end - stretch.filled;
    size_t got = 0;
    stretch.status =
        file.ReadAt(file_offset + stretch.filled, block.room_at(stretch.filled), want, &got);
    if (!stretch.status.ok() || got == 0) break;
    stretch.filled += std::min(got, want);
  }
  CountChunks(block.data(), kinds, stretch, first_bytes);
}

// Takes back the counting of the stretch's chunks from the one `at` lies in on: the file no longer
// holds them.
void Uncount(const uint8_t* first_bytes, const SlotKinds& kinds, size_t at, Stretch& stretch) {
  const size_t from = std::max(stretch.begin, at - at % kChunkSize);
  for (size_t slot = from / Record::kSize; slot < stretch.counted / Record::kSize; ++slot) {
    if (kinds[first_bytes[slot]] == SlotKind::kRecord) --stretch.records[first_bytes[slot]];
  }
  stretch.counted = from;
  stretch.last_subject = -1;
  for (size_t slot = from / Record::kSize; slot > stretch.begin / Record::kSize;) {
    --slot;
    if (kinds[first_bytes[slot]] == SlotKind::kRecord) {
      stretch.last_subject = first_bytes[slot];
      break;
    }
  }
}

// Puts the slot of each record of the stretch's counted chunks in its list, in the file's order.
void NameEntries(const uint8_t* first_bytes, const SlotKinds& kinds, const Stretch& stretch) {
  std::array<RecordEntry*, kSubjectCount> next = stretch.entries;
  const size_t end = stretch.counted / Record::kSize;
  for (size_t slot = stretch.begin / Record::kSize; slot < end; ++slot) {
    const uint8_t first = first_bytes[slot];
    if (kinds[first] == SlotKind::kRecord) *next[first]++ = static_cast<RecordEntry>(slot);
  }
}

// How much of the block's first `filled` bytes the file still holds, the first `buffered` taken as
// read: a file cut short while it was read can have handed a read under way the system's zeros for
// the bytes it no longer holds, where a later read would have yielded less. A file that still
// holds the last byte read was not cut short below it; one that does not is searched for its end,
// a byte read at a time. *failure tells of a read that failed meanwhile.
size_t StillHeld(ReadableFile& file, uint64_t file_offset, size_t buffered, size_t filled,
                 Status* failure) {
  const auto holds = [&](size_t at) {
    uint8_t byte = 0;
    size_t got = 0;
    Status status = file.ReadAt(file_offset + at, &byte, 1, &got);
    if (!status.ok() && failure->ok()) *failure = status;
    return status.ok() && got == 1;
  };
  if (filled <= buffered || holds(filled - 1)) return filled;
  // The file holds every byte in front of `low` and not the one at `high`.
  size_t low = buffered;
  size_t high = filled - 1;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// What reading the record part in stretches side by side leaves to the slots taken one by one.
struct ReadSideBySide {
  size_t taken = 0;     // the records in front of this place of the block are in their lists
  bool at_end = false;  // the file ended inside the block
  Status failure;       // the first read that failed, behind the bytes read before it
};

// Fills the block, which holds the reader's buffered bytes, with the rest of the file in stretches
// read on `parts` processors side by side, and puts the records of their plain chunks in their
// lists. The block then holds what one reader from the file's start would have read: up to the
// first stretch the file did not fill, as far as it filled it; a failed read stops it there, to be
// reported once the slots before it are taken. Every list's records stay in the file's order.
ReadSideBySide ReadInStretches(TableReader& reader, ReadableFile& file, RecordBlock& block,
                               size_t parts, TableState& state, LoadReport* report) {
  const size_t buffered = block.filled();
  const uint64_t file_offset = reader.file_offset() - buffered;
  const SlotKinds kinds = KindsOfSlots(state);
  std::vector<Stretch> stretches = StretchesOf(block.capacity(), parts, buffered);
  // Left as it comes: each byte is written by the counting before it is read.
  const FirstBytes first_bytes(new uint8_t[block.capacity() / Record::kSize + 1]);
  RunEachInParts(parts, stretches.size(), [&](size_t i) {
    ReadStretch(file, file_offset, block, kinds, stretches[i], first_bytes.get());
  });

  ReadSideBySide result;
  size_t filled = buffered;
  for (const Stretch& stretch : stretches) {
    filled = stretch.filled;
    if (stretch.whole()) continue;
    if (stretch.status.ok()) {
      result.at_end = true;
    } else {
      result.failure = stretch.status;
    }
    break;
  }
  const size_t held = StillHeld(file, file_offset, buffered, filled, &result.failure);
  if (held < filled) {
    filled = held;
    result.at_end = true;
  }
  // A read that failed fails the load, whatever else the file did: it is no end of the file.
  if (!result.failure.ok()) result.at_end = false;
  block.Filled(filled - buffered);
  reader.TakenAtOffsets(filled - buffered, result.at_end);

  // The stretches counted to their ends, and the one where counting stopped, within the bytes the
  // block keeps.
  size_t counted_stretches = 0;
  std::array<size_t, kSubjectCount> totals{};
  for (Stretch& stretch : stretches) {
    if (stretch.counted > filled) Uncount(first_bytes.get(), kinds, filled, stretch);
    ++counted_stretches;
    for (size_t s = 0; s < totals.size(); ++s) totals[s] += stretch.records[s];
    result.taken = stretch.counted;
    if (stretch.counted != stretch.end) break;
  }
  for (int s = 0; s < kSubjectCount; ++s) {
    const auto index = static_cast<size_t>(s);
    if (totals[index] == 0) continue;
    RecordEntry* next = state.list(s)->AppendViewedSlots(totals[index]);
    for (size_t i = 0; i < counted_stretches; ++i) {
      stretches[i].entries[index] = next;
      next += stretches[i].records[index];
    }
    if (report != nullptr) report->records_loaded += totals[index];
  }
  RunEachInParts(parts, counted_stretches,
                 [&](size_t i) { NameEntries(first_bytes.get(), kinds, stretches[i]); });
  for (size_t i = counted_stretches; i-- > 0;) {
    if (stretches[i].last_subject >= 0) {
      state.context.subject = stretches[i].last_subject;
      break;
    }
  }
  return result;
}

// The record part as a load keeps it: the rest of the file read into one block, at most the
// `most_left` bytes the file can still yield (its size at open less what was read: a file that
// grows meanwhile adds nothing, one cut short gives what it still has), and each record that names
// a subject in use viewed where it lies. The same slots are taken, dropped and noted as
// ReadRecords takes them. A big file is read in `parts` stretches side by side (0: as many as its
// size and the machine make worth it), its records put in their lists in the file's order all the
// same; the slots the stretches leave (an end tag, a slot dropped) are taken one by one.
Status ReadRecordsInBlock(TableReader& reader, ReadableFile& file, uint64_t most_left, size_t parts,
                          TableState& state, LoadReport* report) {
  const long long start = reader.offset();
  const size_t buffered = reader.buffered();
  auto block = std::make_shared<RecordBlock>(buffered + static_cast<size_t>(most_left),
                                             static_cast<uint64_t>(start));
  reader.TakeBuffered(block->free_space());
  block->Filled(buffered);
  for (int s = 0; s < kSubjectCount; ++s) {
    if (RecordList* list = state.list(s)) list->ViewIn(block);
  }
  std::array<bool, kSubjectCount> given_room{};
  size_t scanned = 0;  // the chunks in front of this place of the block are taken
  bool at_end = false;
  Status failure;  // of a stretch read side by side: met once the slots in front of it are taken
  if (parts == 0) parts = PartsFor(static_cast<size_t>(most_left), kLeastStretch);
  if (parts > 1 && block->capacity() / Record::kSize < kMostEntries) {
    const ReadSideBySide side = ReadInStretches(reader, file, *block, parts, state, report);
    scanned = side.taken;
    at_end = side.at_end;
    failure = side.failure;
  }
  for (;;) {
    while (block->filled() - scanned >= kChunkSize || (at_end && scanned < block->filled())) {
      const size_t read = std::min(kChunkSize, block->filled() - scanned);
      const uint8_t* chunk = block->data() + scanned;
      const long long chunk_offset = start + static_cast<long long>(scanned);
      for (size_t at = 0; at < read; at += Record::kSize) {
        const long long slot_offset = chunk_offset + static_cast<long long>(at);
        const uint8_t first = chunk[at];
        if (first == kEndTag) {
          const size_t following = block->filled() - (scanned + at) - 1;
          block->CutTo(scanned + at);
          return CheckEndBlock(reader, slot_offset, following);
        }
        if (at + Record::kSize > read) {
          // Writers never cut a chunk short; only its complete slots are taken.
          reader.Note(Kind::kIncompleteChunk, slot_offset,
                      "last chunk has " + std::to_string(read) + " of " +
                          std::to_string(kChunkSize) + " bytes");
          break;
        }
        if (first == kFillerSlot) continue;
        RecordList* list = first < kSubjectCount ? state.list(first) : nullptr;
        if (list == nullptr) {
          reader.Note(Kind::kDroppedSlot, slot_offset, DropReason(first));
          continue;
        }
        if (!given_room[first]) {
          // Room for every slot left in the file: room never written costs no memory.
          given_room[first] = true;
          list->Reserve((block->capacity() - scanned - at) / Record::kSize);
        }
        state.context.subject = first;
        list->AppendViewed(scanned + at);
        if (report != nullptr) ++report->records_loaded;
      }
      if (read < kChunkSize) {
        reader.Note(Kind::kMissingEndBlock, reader.offset(), "the file ends without an end block");
        return Status::Ok();
      }
      scanned += kChunkSize;
    }
    if (at_end) {
      reader.Note(Kind::kMissingEndBlock, reader.offset(), "the file ends without an end block");
      return Status::Ok();
    }
    if (!failure.ok()) return failure;
    if (block->free_bytes() == 0) {
      // The block is full and the file may still yield more than it told (a file system that
      // tells its sizes wrongly): the rest is read as it comes, each record copied.
      const size_t pending = block->filled() - scanned;
      reader.PutBack(block->data() + scanned, pending);
      block->CutTo(scanned);
      return ReadRecords(reader, state, report, [&](int subject, const uint8_t* slot, long long) {
        state.context.subject = subject;
        state.list(subject)->AppendDecoded(slot);
      });
    }
    size_t got = 0;
    Status status =
        reader.ReadDirect(block->free_space(), std::min(kBlockPiece, block->free_bytes()), &got);
    if (!status.ok()) return status;
    block->Filled(got);
    at_end = got == 0;
  }
}

Status LoadFrom(ReadableFile& file, TableState& state, LoadReport* report,
                const RecordCounts* counts, size_t parts) {
  if (file.MostLeft().has_value()) {
    return ReadTableWith(file, state, report, nullptr, [&](TableReader& reader) {
      return ReadRecordsInBlock(reader, file, file.MostLeft().value_or(0), parts, state, report);
    });
  }
  // A file that does not tell its size: each record copied as it is read.
  return ReadTable(file, state, report, counts,
                   [&](int subject, const uint8_t* slot, long long /*offset*/) {
                     state.context.subject = subject;
                     state.list(subject)->AppendDecoded(slot);
                   });
}

}  // namespace

Status LoadTableFrom(ReadableFile& file, TableState& state, LoadReport* report) {
  return LoadFrom(file, state, report, nullptr);
}

Status LoadTableFrom(ReadableFile& file, TableState& state, LoadReport* report, size_t parts) {
  return LoadFrom(file, state, report, nullptr, parts);
}

Status LoadTableFile(FileSystem& fs, const std::string& path, TableState& state,
                     LoadReport* report) {
  try {
    std::unique_ptr<ReadableFile> file;
    Status status = fs.OpenForReading(path, &file);
    if (!status.ok()) return status;
    return LoadCounted(fs, path, std::move(file), state, report);
  } catch (const std::bad_alloc&) {
    return Status::IoError(std::string(kNoMemoryToLoad));
  }
}

Status ScanTableFile(FileSystem& fs, const std::string& path, TableState& state,
                     const RecordVisitor& visit, LoadReport* report) {
  std::unique_ptr<ReadableFile> file;
  Status status = fs.OpenForReading(path, &file);
  if (!status.ok()) return status;
  return ReadTable(*file, state, report, nullptr,
                   [&visit](int subject, const uint8_t* slot, long long) { visit(subject, slot); });
}

Status LoadTable(FileSystem& fs, const std::string& dir, TableState& state, LoadReport* report) {
  // A table larger than the memory at hand is an answer, not an end: the caller says so and
  // the file is only ever read.
  try {
    ResetDefinitionsForLoad(state.definitions);
    std::string name;
    std::unique_ptr<ReadableFile> file;
    Status status = OpenTableFile(fs, dir, &name, &file);
    if (!status.ok()) return status;
    return LoadCounted(fs, JoinPath(dir, name), std::move(file), state, report);
  } catch (const std::bad_alloc&) {
    return Status::IoError(std::string(kNoMemoryToLoad));
  }
}

TableRemainder::TableRemainder(std::unique_ptr<ReadableFile> file, std::vector<uint8_t> pending,
                               std::string name)
    : file_(std::move(file)), pending_(std::move(pending)), name_(std::move(name)) {}

Status TableRemainder::Read(uint8_t* buffer, size_t size, size_t* read) {
  if (pending_used_ < pending_.size()) {
    size_t n = std::min(size, pending_.size() - pending_used_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pending_used_), n, buffer);
    pending_used_ += n;
    *read = n;
    return Status::Ok();
  }
  return file_->Read(buffer, size, read);
}

Status LoadDefinitions(FileSystem& fs, const std::string& dir, TableDefinitions& definitions,
                       std::unique_ptr<TableRemainder>* remainder, LoadReport* report) {
  std::string name;
  std::unique_ptr<ReadableFile> file;
  Status status = OpenTableFile(fs, dir, &name, &file);
  if (!status.ok()) return status;
  for (SubjectDefinition& subject : definitions.subjects) {
    subject.title.Assign("");
    subject.free_flag = SubjectDefinition::kFree;
  }
  TableReader reader(*file, report);
  HeaderEnd end = HeaderEnd::kEndOfFile;
  status = ReadHeaders(reader, definitions, &end);
  if (!status.ok()) return status;
  // Stopped at an end tag, the tag itself belongs to what is copied, or the new file would
  // carry the marker without its tag.
  std::vector<uint8_t> pending;
  if (end == HeaderEnd::kEndTag) pending.push_back(kEndTag);
  // The reader read ahead in blocks: what it holds behind the headers comes first.
  const std::vector<uint8_t> ahead = reader.TakeReadAhead();
  pending.insert(pending.end(), ahead.begin(), ahead.end());
  *remainder = std::make_unique<TableRemainder>(std::move(file), std::move(pending), name);
  return Status::Ok();
}

}  // namespace thb

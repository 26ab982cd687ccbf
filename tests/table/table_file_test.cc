// The table file: sizes, round trips, what the loader takes and drops, the installer's update
// and backup, the name-case lookup, and saves that fail part way.
#include "table/table_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

using testing::FileExists;
using testing::MakeRecord;
using testing::ReadBytes;
using testing::WriteBytes;

// The default table with `count` records spread over the first three subjects, each record's
// text carrying bytes behind its used length.
TableState StateWithRecords(size_t count) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  for (size_t i = 0; i < count; ++i) {
    // AppendRecord files a record by the context's subject and stamps it with that number, so the
    // 0 given to MakeRecord does not matter. With count 5 the subjects run 0, 1, 2, 0, 1, which
    // gives lists of two, two and one records.
    state.context.subject = static_cast<int>(i % 3);
    Record record = MakeRecord(0, "record " + std::to_string(i) + " with a tail");
    // The second, shorter Assign is what leaves the tail behind: the text now ends after the
    // number, while the bytes of " with a tail" stay in the field. Round trips that compare whole
    // files therefore also show whether those unused bytes survive.
    record.text.Assign("record " + std::to_string(i));
    AppendRecord(state, record);
  }
  return state;
}

// Pieces of a table file, put together by hand.
class FileBuilder {
 public:
  FileBuilder& Byte(uint8_t b) {
    bytes_.push_back(b);
    return *this;
  }
  // Writes one tagged block of consecutive subjects. The first one is block times
  // kSubjectsPerBlock, so with three to a block, block 5 holds subjects 15, 16 and 17. The block
  // carries no number of its own; its place in the file is all a loader has to go by.
  FileBuilder& Subjects(const TableDefinitions& d, int block) {
    Byte(kSubjectsTag);
    std::vector<uint8_t> body(kSubjectBlockSize);
    for (int i = 0; i < kSubjectsPerBlock; ++i) {
      d.subject(block * kSubjectsPerBlock + i)
          .EncodeTo(body.data() + static_cast<size_t>(i) * SubjectDefinition::kSize);
    }
    return Append(body);
  }
  FileBuilder& AllSubjects(const TableDefinitions& d) {
    for (int block = 0; block < kSubjectBlockCount; ++block) Subjects(d, block);
    return *this;
  }
  FileBuilder& Windows(const TableDefinitions& d) { return Block(kWindowTag, d.window_setup); }
  FileBuilder& Choices(const TableDefinitions& d) { return Block(kChoiceTag, d.choice_table); }
  FileBuilder& Printer(const TableDefinitions& d) { return Block(kPrinterTag, d.printer_codes); }
  FileBuilder& Formulas(const TableDefinitions& d) { return Block(kFormulaTag, d.formula_table); }
  // The formula block has to stay last. The loader takes it as the end of the headers and looks
  // for record chunks right behind it, so a header block put after it would be read as records.
  FileBuilder& Headers(const TableDefinitions& d) {
    return AllSubjects(d).Windows(d).Choices(d).Printer(d).Formulas(d);
  }
  // One chunk of twelve slots: the given first bytes and texts, then filler.
  FileBuilder& Chunk(const std::vector<std::pair<uint8_t, std::string>>& slots) {
    std::vector<uint8_t> chunk(kChunkSize, 0);
    for (size_t i = 0; i < kSlotsPerChunk; ++i) {
      uint8_t* slot = chunk.data() + i * Record::kSize;
      // Slots past the given ones become filler, and entries past the twelfth would be left out
      // without notice, so a test needing more records has to add a second Chunk.
      if (i < slots.size()) {
        MakeRecord(0, slots[i].second).EncodeTo(slot);
        // The first byte of a slot is its subject index. It is set after encoding so that a test
        // can put in values that name no subject, such as 18 or 255.
        slot[0] = slots[i].first;
      } else {
        slot[0] = kFillerSlot;
      }
    }
    return Append(chunk);
  }
  // The end block is a tag, a length byte and the marker text. A test that wants another marker
  // writes the same three parts by hand, with the length matching its own text.
  FileBuilder& End() {
    Byte(kEndTag).Byte(32);
    for (char c : kEndMarkerText) Byte(static_cast<uint8_t>(c));
    return *this;
  }
  // Adds raw bytes without a tag. Besides serving the other methods it lets a test take the bytes
  // built so far, change one of them, and go on building in a new FileBuilder.
  FileBuilder& Append(const std::vector<uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  // Returns a copy, because most tests call this at the end of a chain on a temporary builder that
  // is gone once the statement ends.
  std::vector<uint8_t> bytes() const { return bytes_; }

 private:
  template <typename T>
  FileBuilder& Block(uint8_t tag, const T& value) {
    Byte(tag);
    std::vector<uint8_t> body(T::kSize);
    value.EncodeTo(body.data());
    return Append(body);
  }
  std::vector<uint8_t> bytes_;
};

// GoogleTest makes a new fixture object for each test, so each one starts in its own empty
// directory. The three name helpers give the table file, the new file a save writes first, and the
// installer's backup.
class TableFileTest : public ::testing::Test {
 protected:
  std::string Fil() const { return dir_.File(kTableFileName); }
  std::string New() const { return dir_.File(kNewTableFileName); }
  std::string Bak() const { return dir_.File(kBackupTableFileName); }

  // Loads `bytes` as THB would.
  TableState LoadBytes(const std::vector<uint8_t>& bytes, LoadReport* report = nullptr) {
    // Goes through a real file under the table's usual name, so opening and looking up the name
    // are exercised too. The check below is an EXPECT because ASSERT macros can only be used in
    // functions returning void; after a failed load the caller gets whatever state there is.
    WriteBytes(Fil(), bytes);
    TableState state;
    EXPECT_TRUE(LoadTable(posix_, dir_.path(), state, report).ok());
    return state;
  }

  size_t RecordCount(const TableState& state) {
    size_t n = 0;
    // Subjects that are not in use have no list at all, so a null pointer counts as no records.
    for (int s = 0; s < kSubjectCount; ++s) n += state.list(s) ? state.list(s)->size() : 0;
    return n;
  }

  testing::TempDir dir_;
  PosixFileSystem posix_;
};

TEST_F(TableFileTest, SizeGrowsByOneChunkPerTwelveRecords) {
  // The size is 15156 plus 3072 for each chunk begun, a chunk being twelve slots of 256 bytes.
  // Thirteen records need two chunks: 15156 + 2 * 3072 = 21300. An empty table gets no chunk, not
  // one full of filler.
  const std::vector<std::pair<size_t, size_t>> cases = {{0, 15156},  {1, 18228},  {12, 18228},
                                                        {13, 21300}, {24, 21300}, {25, 24372}};
  for (auto [records, size] : cases) {
    ASSERT_TRUE(SaveTable(posix_, dir_.path(), StateWithRecords(records)).ok());
    EXPECT_EQ(ReadBytes(Fil()).size(), size) << records << " records";
  }
}

TEST_F(TableFileTest, ThirteenRecordsLeaveElevenFillerSlotsInTheSecondChunk) {
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), StateWithRecords(13)).ok());
  const std::vector<uint8_t> bytes = ReadBytes(Fil());
  const size_t second_chunk = kHeaderSize + kChunkSize;
  // The thirteenth record is alone in the second chunk. Any value below kSubjectCount will do
  // here, because which subject it belongs to depends on how StateWithRecords spreads the records.
  EXPECT_LT(bytes[second_chunk], kSubjectCount);
  for (size_t slot = 1; slot < kSlotsPerChunk; ++slot) {
    EXPECT_EQ(bytes[second_chunk + slot * Record::kSize], kFillerSlot) << "slot " << slot;
  }
  // The end tag comes straight after a full chunk, which shows that the last chunk is padded to
  // its whole size and not cut off behind its last record.
  EXPECT_EQ(bytes[second_chunk + kChunkSize], kEndTag);
}

TEST_F(TableFileTest, RecordsGoOutSubjectBySubjectInListOrder) {
  TableState state = StateWithRecords(0);
  // Subject 4 is filled before subject 1, and its texts are in reverse alphabetical order. The
  // expected slots 1, 4, 4 with "z" before "a" can then come neither from the order of the appends
  // nor from sorting by text.
  state.context.subject = 4;
  AppendRecord(state, MakeRecord(0, "z first of four"));
  AppendRecord(state, MakeRecord(0, "a second of four"));
  state.context.subject = 1;
  AppendRecord(state, MakeRecord(0, "one"));
  const std::vector<uint8_t> bytes = EncodeTable(state);
  auto slot = [&](size_t i) { return Record::DecodeFrom(bytes.data() + kHeaderSize + i * 256); };
  EXPECT_EQ(slot(0).subject, 1);
  EXPECT_EQ(slot(1).text.str(), "z first of four");
  EXPECT_EQ(slot(2).text.str(), "a second of four");
}

TEST_F(TableFileTest, LoadedAndSavedUnchangedIsByteIdentical) {
  TableState state = StateWithRecords(30);
  // Bytes the programs never look at must come back too.
  state.definitions.subject(0).title.set_length_byte(200);
  state.definitions.subject(17).title.Assign("left in a free slot");
  state.definitions.window_setup.window(2).reserved10 = 0xAB;
  state.definitions.formula_table.count = 3;
  state.definitions.formula_table.slot(24).text.Assign("F1+F2");
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
  const std::vector<uint8_t> first = ReadBytes(Fil());

  TableState loaded;
  ASSERT_TRUE(LoadTable(posix_, dir_.path(), loaded).ok());
  EXPECT_EQ(loaded.definitions, state.definitions);
  for (int s = 0; s < kSubjectCount; ++s) {
    ASSERT_EQ(loaded.list(s) != nullptr, state.list(s) != nullptr) << s;
    if (loaded.list(s)) {
      EXPECT_EQ(loaded.list(s)->ToVector(), state.list(s)->ToVector()) << s;
    }
  }
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), loaded).ok());
  EXPECT_EQ(ReadBytes(Fil()), first);
  EXPECT_FALSE(FileExists(New()));
}

// A file handed out at most `piece` bytes a read, as a pipe or a slow disk may.
class PiecewiseFile final : public ReadableFile {
 public:
  PiecewiseFile(const std::vector<uint8_t>& bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    *read = std::min({size, piece_, bytes_.size() - offset_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), *read, buffer);
    offset_ += *read;
    return Status::Ok();
  }
  Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
    const size_t at = std::min(bytes_.size(), static_cast<size_t>(offset));
    *read = std::min({size, piece_, bytes_.size() - at});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), *read, buffer);
    return Status::Ok();
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t piece_;
  size_t offset_ = 0;
};

TEST_F(TableFileTest, TablesOfManyReadBlocksLoadAndSaveByteIdentical) {
  // 9,000 records: 2.3 MB, chunks lying across the blocks the reader reads.
  const std::vector<uint8_t> bytes = EncodeTable(StateWithRecords(9000));
  ASSERT_GT(bytes.size(), 2 * kReadBlockSize);
  for (size_t piece : {SIZE_MAX, size_t{3071}, size_t{1000}}) {
    PiecewiseFile file(bytes, piece);
    TableState loaded;
    ASSERT_TRUE(LoadTableFrom(file, loaded).ok()) << piece;
    EXPECT_EQ(EncodeTable(loaded), bytes) << "read in pieces of " << piece;
  }
  // From the disk, read into one block and the records viewed in it.
  const TableState loaded = LoadBytes(bytes);
  EXPECT_EQ(EncodeTable(loaded), bytes);
}

// A file that tells a size it does not keep to: grown behind the reader's back (it yields more
// than it said), or cut short (it yields less). The load takes exactly what the reads yield.
class SizedFile final : public ReadableFile {
 public:
  SizedFile(const std::vector<uint8_t>& bytes, uint64_t told) : bytes_(bytes), told_(told) {}
  Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    *read = std::min(size, bytes_.size() - offset_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), *read, buffer);
    offset_ += *read;
    return Status::Ok();
  }
  // As wrong about its size as the reads above: it yields what it holds.
  Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
    const size_t at = std::min(bytes_.size(), static_cast<size_t>(offset));
    *read = std::min(size, bytes_.size() - at);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), *read, buffer);
    return Status::Ok();
  }
  std::optional<uint64_t> MostLeft() const override {
    return told_ > offset_ ? told_ - offset_ : 0;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  uint64_t told_;
  size_t offset_ = 0;
};

TEST_F(TableFileTest, ASizeToldWronglyOnlyChangesTheRoomGiven) {
  const std::vector<uint8_t> bytes = EncodeTable(StateWithRecords(2000));
  for (uint64_t told : {uint64_t{0}, uint64_t{100}, uint64_t{bytes.size() / 2},
                        uint64_t{bytes.size()}, uint64_t{bytes.size() * 3}}) {
    // Read one stretch after another, and in stretches side by side.
    for (size_t parts : {size_t{1}, size_t{3}}) {
      SizedFile file(bytes, told);
      TableState loaded;
      ASSERT_TRUE(LoadTableFrom(file, loaded, nullptr, parts).ok()) << told;
      EXPECT_EQ(EncodeTable(loaded), bytes) << "told " << told << ", " << parts << " parts";
    }
  }
}

// What a load tells of a file, anomaly by anomaly.
std::vector<std::string> Described(const LoadReport& report) {
  std::vector<std::string> lines = {"records " + std::to_string(report.records_loaded),
                                    "size " + std::to_string(report.file_size),
                                    "anomalies " + std::to_string(report.anomaly_count)};
  for (const LoadAnomaly& a : report.anomalies) {
    lines.push_back(std::to_string(static_cast<int>(a.kind)) + " at " + std::to_string(a.offset) +
                    ": " + a.detail);
  }
  return lines;
}

// A file's record part read in stretches side by side loads exactly what one reader from its start
// loads, whatever the number of stretches and wherever their bounds fall: every record in its
// list in the file's order, the same slots dropped and noted, the same end.
TEST_F(TableFileTest, ReadInStretchesSideBySideLoadsWhatOneReaderLoads) {
  const TableDefinitions d = DefaultTable();
  // 400 chunks (1.2 MB) of records taking turns over three subjects; `middle` is put half way.
  const auto chunks = [&d](const std::vector<std::pair<uint8_t, std::string>>& middle) {
    FileBuilder file;
    file.Headers(d);
    for (size_t c = 0; c < 400; ++c) {
      if (c == 200 && !middle.empty()) {
        file.Chunk(middle);
        continue;
      }
      std::vector<std::pair<uint8_t, std::string>> slots;
      // The last chunk is partly filler.
      for (size_t i = 0; i < (c == 399 ? 5 : kSlotsPerChunk); ++i) {
        const size_t n = c * kSlotsPerChunk + i;
        slots.emplace_back(static_cast<uint8_t>(n % 3), "record " + std::to_string(n));
      }
      file.Chunk(slots);
    }
    return file;
  };
  std::vector<uint8_t> cut = chunks({}).bytes();
  cut.resize(cut.size() - 1000);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool saved_as_read;  // a save writes the same bytes again
  } files[] = {
      // 2.3 MB: more stretches than processors reading them.
      {"a table as saved", EncodeTable(StateWithRecords(9000)), true},
      {"records taking turns and an end block", chunks({}).End().bytes(), false},
      {"slots dropped half way, bytes after the end",
       chunks({{1, "kept"}, {11, "free subject"}, {2, "kept too"}, {255, "x"}})
           .End()
           .Byte(7)
           .bytes(),
       false},
      {"an end tag half way", chunks({{0, "last"}, {kEndTag, "behind the end"}}).bytes(), false},
      {"cut inside a chunk", cut, false},
      {"no end block behind whole chunks", chunks({}).bytes(), false},
  };
  for (const auto& f : files) {
    WriteBytes(Fil(), f.bytes);
    const auto load = [this](size_t parts, TableState& state, LoadReport& report) {
      std::unique_ptr<ReadableFile> file;
      ASSERT_TRUE(posix_.OpenForReading(Fil(), &file).ok());
      ASSERT_TRUE(LoadTableFrom(*file, state, &report, parts).ok()) << parts << " parts";
    };
    TableState one;
    LoadReport one_report;
    load(1, one, one_report);
    ASSERT_GT(RecordCount(one), 2000u) << f.name;
    for (size_t parts : {size_t{2}, size_t{3}, size_t{7}}) {
      SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(parts) + " parts");
      TableState state;
      LoadReport report;
      load(parts, state, report);
      for (int s = 0; s < kSubjectCount; ++s) {
        ASSERT_EQ(state.list(s) != nullptr, one.list(s) != nullptr) << s;
        if (state.list(s) != nullptr) {
          EXPECT_TRUE(*state.list(s) == *one.list(s)) << s;
        }
      }
      EXPECT_EQ(Described(report), Described(one_report));
      EXPECT_EQ(report.counts, one_report.counts);
      EXPECT_EQ(state.context.subject, one.context.subject);
      if (f.saved_as_read) {
        ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
        EXPECT_TRUE(ReadBytes(Fil()) == f.bytes);
        WriteBytes(Fil(), f.bytes);
      }
    }
  }
}

// A file whose `nth` read at an offset fails (0: none does), whichever thread asks it.
class NthReadAtFails final : public ReadableFile {
 public:
  NthReadAtFails(std::unique_ptr<ReadableFile> file, int nth) : file_(std::move(file)), nth_(nth) {}
  Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    return file_->Read(buffer, size, read);
  }
  Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
    if (++calls_ == nth_) {
      *read = 0;
      return Status::IoError("read at an offset (planned)");
    }
    return file_->ReadAt(offset, buffer, size, read);
  }
  std::optional<uint64_t> MostLeft() const override { return file_->MostLeft(); }
  int calls() const { return calls_; }

 private:
  std::unique_ptr<ReadableFile> file_;
  int nth_;
  std::atomic<int> calls_{0};
};

// Whichever read at an offset fails, the load fails: none is taken for the end of the file.
TEST_F(TableFileTest, EveryReadAtAnOffsetThatFailsFailsTheLoad) {
  WriteBytes(Fil(), EncodeTable(StateWithRecords(4000)));
  const auto load = [this](int nth, int* calls) {
    std::unique_ptr<ReadableFile> opened;
    EXPECT_TRUE(posix_.OpenForReading(Fil(), &opened).ok());
    NthReadAtFails file(std::move(opened), nth);
    TableState state;
    const Status status = LoadTableFrom(file, state, nullptr, 3);
    *calls = file.calls();
    return status;
  };
  int calls = 0;
  ASSERT_TRUE(load(0, &calls).ok());
  ASSERT_GE(calls, 3);
  for (int nth = 1; nth <= calls; ++nth) {
    int made = 0;
    const Status status = load(nth, &made);
    EXPECT_EQ(status.code(), Status::Code::kIoError) << "read " << nth << " of " << calls;
    EXPECT_EQ(status.message(), "read at an offset (planned)") << "read " << nth;
  }
}

// A read that fails in any stretch, the first or one in the middle, fails the load with its
// message, however many stretches are read side by side.
TEST_F(TableFileTest, AReadFailingInAStretchFailsTheLoad) {
  const std::vector<uint8_t> bytes = EncodeTable(StateWithRecords(4000));
  WriteBytes(Fil(), bytes);
  FaultyFileSystem faulty(posix_);
  for (uint64_t unreadable :
       {uint64_t{bytes.size() / 2}, uint64_t{300000}, uint64_t{bytes.size() - 1}}) {
    faulty.FailReadingAt(unreadable);
    const std::string message = "at byte " + std::to_string(unreadable) + " (planned)";
    {
      TableState state;
      const Status status = LoadTable(faulty, dir_.path(), state);
      EXPECT_FALSE(status.ok());
      EXPECT_NE(status.message().find(message), std::string::npos) << status.ToString();
    }
    for (size_t parts : {size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
      std::unique_ptr<ReadableFile> file;
      ASSERT_TRUE(faulty.OpenForReading(Fil(), &file).ok());
      TableState state;
      const Status status = LoadTableFrom(*file, state, nullptr, parts);
      EXPECT_EQ(status.code(), Status::Code::kIoError) << parts << " parts";
      EXPECT_NE(status.message().find(message), std::string::npos)
          << parts << " parts: " << status.ToString();
    }
  }
}

// A scan hands on exactly the records a load keeps, in the same order, and reports the same;
// it keeps none itself.
TEST_F(TableFileTest, ScanSeesWhatALoadKeeps) {
  const TableDefinitions d = DefaultTable();
  std::vector<uint8_t> cut = EncodeTable(StateWithRecords(40));
  cut.resize(cut.size() - 1000);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"many read blocks", EncodeTable(StateWithRecords(9000))},
      {"dropped slots",
       FileBuilder()
           .Headers(d)
           .Chunk({{3, "kept"}, {11, "free subject"}, {22, "filler"}, {255, "x"}, {10, "too"}})
           .End()
           .Byte(7)
           .bytes()},
      {"cut inside a chunk", cut},
      {"no formula block", FileBuilder().AllSubjects(d).Windows(d).bytes()},
  };
  for (const auto& f : files) {
    LoadReport loaded_report;
    const TableState loaded = LoadBytes(f.bytes, &loaded_report);
    std::vector<std::vector<Record>> seen(kSubjectCount);
    TableState scanned;
    LoadReport scanned_report;
    ASSERT_TRUE(ScanTableFile(
                    posix_, Fil(), scanned,
                    [&seen](int subject, const uint8_t* slot) {
                      seen[static_cast<size_t>(subject)].push_back(Record::DecodeFrom(slot));
                    },
                    &scanned_report)
                    .ok())
        << f.name;
    EXPECT_EQ(scanned.definitions, loaded.definitions) << f.name;
    for (int s = 0; s < kSubjectCount; ++s) {
      const RecordList* list = loaded.list(s);
      ASSERT_EQ(scanned.list(s) != nullptr, list != nullptr) << f.name << " subject " << s;
      if (list == nullptr) continue;
      EXPECT_TRUE(scanned.list(s)->empty()) << f.name;
      EXPECT_TRUE(seen[static_cast<size_t>(s)] == list->ToVector()) << f.name << " subject " << s;
    }
    EXPECT_EQ(scanned_report.records_loaded, loaded_report.records_loaded) << f.name;
    EXPECT_EQ(scanned_report.file_size, loaded_report.file_size) << f.name;
    EXPECT_EQ(scanned_report.counts, loaded_report.counts) << f.name;
    EXPECT_EQ(scanned_report.anomaly_count, loaded_report.anomaly_count) << f.name;
  }
}

TEST_F(TableFileTest, SlotsNamingNoSubjectInUseAreDropped) {
  const TableDefinitions d = DefaultTable();  // subjects 0..10 in use
  LoadReport report;
  TableState state = LoadBytes(FileBuilder()
                                   .Headers(d)
                                   .Chunk({{3, "kept"},
                                           {11, "free subject"},
                                           {17, "free subject"},
                                           {18, "x"},
                                           {19, "x"},
                                           {20, "x"},
                                           {22, "filler"},
                                           {23, "x"},
                                           {255, "x"},
                                           {10, "kept too"}})
                                   .End()
                                   .bytes(),
                               &report);
  EXPECT_EQ(RecordCount(state), 2u);
  EXPECT_EQ((*state.list(3))[0].text.str(), "kept");
  EXPECT_EQ((*state.list(10))[0].text.str(), "kept too");
  // The seven are 11, 17, 18, 19, 20, 23 and 255. Subjects 11 and 17 exist but are free, the
  // others are no subject at all. The slot with 22 and the two slots that pad the chunk are
  // filler, which is normal and not reported.
  EXPECT_EQ(report.Count(LoadAnomaly::Kind::kDroppedSlot), 7u);
  EXPECT_TRUE(report.anomalies.size() == 7u) << report.anomalies.front().detail;
}

TEST_F(TableFileTest, RecordsEnterTheirListsInFileOrderUnsorted) {
  const TableDefinitions d = DefaultTable();
  TableState state = LoadBytes(
      FileBuilder().Headers(d).Chunk({{0, "c"}, {1, "x"}, {0, "a"}, {0, "b"}}).End().bytes());
  ASSERT_EQ(state.list(0)->size(), 3u);
  // The order c, a, b is that of the file, with the record of subject 1 between them left out. The
  // loader neither sorts nor checks the order, so a table saved unsorted comes back unsorted.
  EXPECT_EQ((*state.list(0))[0].text.str(), "c");
  EXPECT_EQ((*state.list(0))[1].text.str(), "a");
  EXPECT_EQ((*state.list(0))[2].text.str(), "b");
}

TEST_F(TableFileTest, WithoutAFormulaBlockListsArePreparedButNoRecordsRead) {
  const TableDefinitions d = DefaultTable();
  LoadReport report;
  TableState state = LoadBytes(
      FileBuilder().AllSubjects(d).Windows(d).Choices(d).Printer(d).Chunk({{0, "never"}}).bytes(),
      &report);
  for (int s = 0; s < kSubjectCount; ++s) {
    // Lists depend on the subject blocks alone. Those were read, so the default subjects in use
    // get their lists, although the chunk behind the printer block is not taken as records.
    EXPECT_EQ(state.list(s) != nullptr, s < kDefaultSubjectCount);
    if (state.list(s)) {
      EXPECT_TRUE(state.list(s)->empty());
    }
  }
  EXPECT_EQ(state.definitions.subject(10).title.str(), "Investment Portfolio");
  EXPECT_GE(report.Count(LoadAnomaly::Kind::kMissingBlock), 1u);
}

TEST_F(TableFileTest, HeaderBlocksInAnyOrderWithStrayBytesBetween) {
  TableDefinitions d = DefaultTable();
  d.printer_codes.lines_per_page = 66;
  d.window_setup.window(1).top = 2;
  FileBuilder file;
  // The last subject block goes first and the loop below adds the others downwards. The bytes 0,
  // 200 and 15, with the 23 added later, stand where a tag belongs and make up the four stray tags
  // counted at the end.
  file.Subjects(d, kSubjectBlockCount - 1).Byte(0).Byte(200).Printer(d).Byte(15).Windows(d);
  file.Choices(d);
  for (int block = kSubjectBlockCount - 2; block >= 0; --block) file.Subjects(d, block);
  // Blocks are taken in the order they come: this file holds the subjects reversed by three.
  LoadReport report;
  TableState state = LoadBytes(file.Byte(23).Formulas(d).Chunk({{0, "r"}}).End().bytes(), &report);
  EXPECT_EQ(state.definitions.printer_codes.lines_per_page, 66);
  EXPECT_EQ(state.definitions.window_setup.window(1).top, 2);
  // The block with subjects 15 to 17 came first and so filled places 0 to 2. That leaves place 0
  // with a free subject, which is why the test looks at the definitions and not at the one record
  // in the file.
  EXPECT_EQ(state.definitions.subject(0).title, d.subject(15).title);
  EXPECT_EQ(state.definitions.subject(15).title, d.subject(0).title);
  EXPECT_EQ(report.Count(LoadAnomaly::Kind::kStrayTag), 4u);
}

TEST_F(TableFileTest, SeventhSubjectBlockIsIgnored) {
  TableDefinitions d = DefaultTable();
  TableDefinitions other = d;
  // The extra block differs from the first in this title. If the loader started again at subject 0
  // once its blocks were full, the title would come back as "Intruder".
  other.subject(0).title.Assign("Intruder");
  LoadReport report;
  TableState state = LoadBytes(FileBuilder()
                                   .AllSubjects(d)
                                   .Subjects(other, 0)
                                   .Windows(d)
                                   .Choices(d)
                                   .Printer(d)
                                   .Formulas(d)
                                   .End()
                                   .bytes(),
                               &report);
  EXPECT_EQ(state.definitions.subject(0).title.str(), "Insurance Policies");
  EXPECT_EQ(report.Count(LoadAnomaly::Kind::kExtraSubjectBlock), 1u);
}

TEST_F(TableFileTest, ABlockThatComesAgainReplacesTheFirstAndIsReported) {
  const TableDefinitions d = DefaultTable();
  TableDefinitions other = d;
  other.printer_codes.lines_per_page = 66;
  other.window_setup.window(1).top = 2;
  other.choice_table.name(1).Assign("Second");
  LoadReport report;
  TableState state = LoadBytes(FileBuilder()
                                   .AllSubjects(d)
                                   .Windows(d)
                                   .Choices(d)
                                   .Printer(d)
                                   .Printer(other)
                                   .Windows(other)
                                   .Choices(other)
                                   .Formulas(d)
                                   .End()
                                   .bytes(),
                               &report);
  // Read as the system reads them, each block over the one before ...
  EXPECT_EQ(state.definitions.printer_codes.lines_per_page, 66);
  EXPECT_EQ(state.definitions.window_setup.window(1).top, 2);
  EXPECT_EQ(state.definitions.choice_table.name(1).str(), "Second");
  // ... and told, since a save keeps only the second.
  EXPECT_EQ(report.Count(LoadAnomaly::Kind::kRepeatedBlock), 3u);
  EXPECT_TRUE(report.damaged());
  // Stops the test here if the list is empty, since the lines below read its first element.
  ASSERT_FALSE(report.anomalies.empty());
  EXPECT_EQ(report.anomalies[0].detail, "a second printer codes block, read over the first");
  // The place of the second printer block's tag: six subject blocks of 1801 bytes, then the
  // window, choice and first printer blocks with 677, 2653 and 48, each length including the tag.
  // Together 10806 + 3378 = 14184. It is the first anomaly because this block is the first to be
  // repeated in the file.
  EXPECT_EQ(report.anomalies[0].offset,
            static_cast<long long>(kSubjectBlockCount * (1 + kSubjectBlockSize) + 677 + 2653 + 48));
}

TEST_F(TableFileTest, FileEndingEarlyIsReadAsFarAsItGoes) {
  const TableDefinitions d = DefaultTable();
  const std::vector<uint8_t> whole =
      FileBuilder().Headers(d).Chunk({{0, "one"}, {1, "two"}, {2, "three"}}).End().bytes();
  struct Cut {
    size_t size;
    size_t records;
    LoadAnomaly::Kind anomaly;
  };
  // The first cut leaves 100 bytes of the third slot, so two whole records count and the third is
  // lost. The next two end right before the end block and ten bytes into it, with all three
  // records kept. The last, at 3000, falls in the second subject block, which spans bytes 1801 to
  // 3601.
  const std::vector<Cut> cuts = {
      {kHeaderSize + 2 * Record::kSize + 100, 2, LoadAnomaly::Kind::kIncompleteChunk},
      {kHeaderSize + kChunkSize, 3, LoadAnomaly::Kind::kMissingEndBlock},
      {kHeaderSize + kChunkSize + 10, 3, LoadAnomaly::Kind::kShortEndBlock},
      {kHeaderSize, 0, LoadAnomaly::Kind::kMissingEndBlock},
      {3000, 0, LoadAnomaly::Kind::kTruncatedBlock},
  };
  for (const Cut& cut : cuts) {
    LoadReport report;
    TableState state =
        LoadBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + cut.size), &report);
    EXPECT_EQ(RecordCount(state), cut.records) << cut.size;
    EXPECT_EQ(report.Count(cut.anomaly), 1u) << cut.size;
  }
}

TEST_F(TableFileTest, TruncatedHeaderBlockTakesWhatCame) {
  TableDefinitions d = DefaultTable();
  std::vector<uint8_t> bytes = FileBuilder().Subjects(d, 0).Subjects(d, 1).bytes();
  bytes.resize(1 + kSubjectBlockSize + 1 + 700);  // subject 3 whole, 4 cut in its fields
  TableState state = LoadBytes(bytes);
  EXPECT_EQ(state.definitions.subject(3), d.subject(3));
  // Of the 700 bytes left in the second block, 600 belong to subject 3 and 100 to subject 4. The
  // title lies within those 100, so it is complete although the fields behind it are not.
  EXPECT_EQ(state.definitions.subject(4).title, d.subject(4).title);
  // Subject 5 is in use in the default table but free here, because a load into a new TableState
  // fills in nothing from the defaults for what the file lacks.
  EXPECT_FALSE(state.definitions.subject(5).in_use());
}

TEST_F(TableFileTest, BytesAfterTheEndBlockAreReported) {
  LoadReport report;
  LoadBytes(FileBuilder().Headers(DefaultTable()).End().Byte(1).Byte(2).bytes(), &report);
  ASSERT_EQ(report.Count(LoadAnomaly::Kind::kBytesAfterEnd), 1u);
  EXPECT_TRUE(report.anomalies.back().detail.find("2 bytes") != std::string::npos);
}

TEST_F(TableFileTest, MissingFileIsNotFoundAndPreparesNoLists) {
  TableState state;
  EXPECT_TRUE(CheckTableFile(posix_, dir_.path()).IsNotFound());
  EXPECT_TRUE(LoadTable(posix_, dir_.path(), state).IsNotFound());
  // A file that exists but lacks its formula block still gets its lists prepared. Null pointers
  // throughout mean that no table was loaded at all.
  for (int s = 0; s < kSubjectCount; ++s) EXPECT_EQ(state.list(s), nullptr);
}

TEST_F(TableFileTest, NameDifferingInCaseIsFoundAndSavedBackUnderIt) {
  const std::string upper = dir_.File("THBTABLE.FIL");
  WriteBytes(upper, EncodeTable(StateWithRecords(2)));
  EXPECT_TRUE(CheckTableFile(posix_, dir_.path()).ok());
  TableState state;
  ASSERT_TRUE(LoadTable(posix_, dir_.path(), state).ok());
  EXPECT_EQ(RecordCount(state), 2u);
  state.context.subject = 0;
  AppendRecord(state, MakeRecord(0, "new"));
  // The save has to find the existing name just as the load did. Were it to write under the usual
  // spelling, the directory would hold two tables and the upper-case one would be out of date.
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), state).ok());
  EXPECT_EQ(ReadBytes(upper), EncodeTable(state));
  EXPECT_FALSE(FileExists(Fil()));
}

// --- saves that fail ---

// Every call of a save failed in turn, with each kind of failure, is the sweep of
// tests/tools/fault_sweep_test.cc.

// A planned failure of the installer's save.
struct SaveFault {
  const char* name;
  FileOp op;
  // Which call of this operation fails, counted from 1. Earlier calls go through, so a write fault
  // with 2 strikes when part of the new file is already on disk.
  int nth;
  Fault fault;
};

TEST_F(TableFileTest, ShortWriteThatRecoversStillSavesEverything) {
  const TableState state = StateWithRecords(10000);
  FaultyFileSystem faulty(posix_);
  // Unlike kShortWrite, the fault is over after one call. The writer must go on with the rest of
  // the block from where the short write stopped; the byte comparison would show a gap or a part
  // written twice.
  faulty.FailAt(FileOp::kWrite, 2, Fault::kShortWriteOnce);
  ASSERT_TRUE(SaveTable(faulty, dir_.path(), state).ok());
  EXPECT_EQ(ReadBytes(Fil()), EncodeTable(state));
}

TEST_F(TableFileTest, FailingDirectorySyncIsReported) {
  FaultyFileSystem faulty(posix_);
  // On POSIX systems a rename is sure to outlast a crash only once the directory is synced. The
  // test asks just that the failure reaches the caller, and says nothing about which contents the
  // table file then has.
  faulty.FailAt(FileOp::kSyncDirectory, 1);
  EXPECT_FALSE(SaveTable(faulty, dir_.path(), StateWithRecords(1)).ok());
}

TEST_F(TableFileTest, SaveReplacesByRenameWithoutRemovingTheTableFileFirst) {
  // Saved once through the plain file system, so that the counted save has an old table to
  // replace.
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), StateWithRecords(1)).ok());
  FaultyFileSystem counting(posix_);
  ASSERT_TRUE(SaveTable(counting, dir_.path(), StateWithRecords(2)).ok());
  EXPECT_EQ(counting.Calls(FileOp::kRemove), 1);  // a stale THBTable.NEW only
  EXPECT_EQ(counting.Calls(FileOp::kRename), 1);
  EXPECT_EQ(counting.Calls(FileOp::kSync), 1);
  EXPECT_EQ(counting.Calls(FileOp::kSyncDirectory), 1);
}

// --- the installer ---

class InstallerFileTest : public TableFileTest {
 protected:
  // One installer run: update the existing file (when asked) and quit.
  Status Run(FileSystem& fs, bool update, TableDefinitions* definitions = nullptr) {
    TableDefinitions table = DefaultTable();
    std::unique_ptr<TableRemainder> remainder;
    if (update) {
      // The definitions are read over the default table, and the remainder stands for the rest of
      // the old file behind its headers. It has to live until SaveDefinitions has copied from it.
      Status status = LoadDefinitions(fs, dir_.path(), table, &remainder);
      if (!status.ok()) return status;
    }
    if (definitions != nullptr) *definitions = table;
    // Without an update the remainder is still null, and the new file gets no records. The
    // definitions were handed out before this call, so a test has them even when the save fails.
    return SaveDefinitions(fs, dir_.path(), table, remainder.get());
  }
};

TEST_F(InstallerFileTest, NewFileIsTheDefaultTableWithoutRecords) {
  ASSERT_TRUE(Run(posix_, false).ok());
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  EXPECT_EQ(ReadBytes(Fil()), EncodeTable(state));
  EXPECT_EQ(ReadBytes(Fil()).size(), kEmptyTableFileSize);
  EXPECT_FALSE(FileExists(Bak()));
}

TEST_F(InstallerFileTest, UpdateCarriesRecordsOverByteForByteAndKeepsTheOldFileAsBackup) {
  // Records, filler slots with odd bytes and an end block with a different marker.
  const TableDefinitions d = DefaultTable();
  std::vector<uint8_t> old = FileBuilder().Headers(d).Chunk({{0, "a"}, {5, "b"}}).bytes();
  // Slots 0 and 1 hold records, so slot 5 is filler. A save that built the filler anew would lose
  // this byte, and the three-letter marker on the next line would likewise show an end block
  // written from the program's own text.
  old[kHeaderSize + 5 * Record::kSize + 7] = 0x99;  // inside a filler slot
  old = FileBuilder().Append(old).Byte(kEndTag).Byte(3).Byte('x').Byte('y').Byte('z').bytes();
  WriteBytes(Fil(), old);

  TableDefinitions loaded;
  ASSERT_TRUE(Run(posix_, true, &loaded).ok());
  EXPECT_EQ(loaded, d);
  EXPECT_EQ(ReadBytes(Fil()), old);
  EXPECT_EQ(ReadBytes(Bak()), old);
}

TEST_F(InstallerFileTest, UpdateCarriesTheRecordsOfALargeFileOverByteForByte) {
  // More records than the loader reads ahead in one block.
  const std::vector<uint8_t> old = EncodeTable(StateWithRecords(9000));
  WriteBytes(Fil(), old);
  ASSERT_TRUE(Run(posix_, true).ok());
  EXPECT_EQ(ReadBytes(Fil()), old);
}

TEST_F(InstallerFileTest, SecondRunLeavesTheFirstRunsFileAsBackup) {
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), StateWithRecords(3)).ok());
  const std::vector<uint8_t> original = ReadBytes(Fil());
  ASSERT_TRUE(Run(posix_, true).ok());
  const std::vector<uint8_t> first_run = ReadBytes(Fil());
  EXPECT_EQ(first_run, original);
  // The second run changes a printer code, so its file differs from the first run's.
  TableDefinitions table = DefaultTable();
  std::unique_ptr<TableRemainder> remainder;
  ASSERT_TRUE(LoadDefinitions(posix_, dir_.path(), table, &remainder).ok());
  table.printer_codes.lines_per_page = 60;
  ASSERT_TRUE(SaveDefinitions(posix_, dir_.path(), table, remainder.get()).ok());
  // The backup is the file as it stood just before this run, including for a second run: it is
  // replaced each time and does not stay at the first one made.
  EXPECT_EQ(ReadBytes(Bak()), first_run);
  EXPECT_NE(ReadBytes(Fil()), first_run);
  TableState reread;
  ASSERT_TRUE(LoadTable(posix_, dir_.path(), reread).ok());
  EXPECT_EQ(RecordCount(reread), 3u);
  EXPECT_EQ(reread.definitions.printer_codes.lines_per_page, 60);
}

TEST_F(InstallerFileTest, LoadStopsBehindTheFormulaBlockKeepingInstallerFieldsUntilOverwritten) {
  TableDefinitions d = DefaultTable();
  // A file with only the first subject block: subjects 3..17 keep the installer's fields but
  // lose their titles and are marked free.
  WriteBytes(Fil(), FileBuilder().Subjects(d, 0).Formulas(d).Chunk({{0, "r"}}).End().bytes());
  // Starts from the full defaults, so the checks below tell apart what the load clears for
  // subjects missing from the file, their title and use, from what it leaves alone, their fields.
  TableDefinitions table = DefaultTable();
  std::unique_ptr<TableRemainder> remainder;
  ASSERT_TRUE(LoadDefinitions(posix_, dir_.path(), table, &remainder).ok());
  EXPECT_EQ(table.subject(0), d.subject(0));
  EXPECT_TRUE(table.subject(4).title.empty());
  EXPECT_FALSE(table.subject(4).in_use());
  EXPECT_EQ(table.subject(4).fields, d.subject(4).fields);
  uint8_t first = 0;
  size_t read = 0;
  ASSERT_TRUE(remainder->Read(&first, 1, &read).ok());
  // The count has to be checked as well: first was set to 0 beforehand and 0 is also the value
  // expected, so a read that returned nothing would otherwise pass.
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(first, 0);  // the first record slot's subject index
}

TEST_F(InstallerFileTest, EndTagAmongTheHeadersIsCopiedWithItsMarker) {
  const TableDefinitions d = DefaultTable();
  // The file ends after its subject blocks, with no window, choice, printer or formula block. The
  // installer writes these from its own table and then carries the end block over, which gives the
  // size of an empty table.
  WriteBytes(Fil(), FileBuilder().AllSubjects(d).End().bytes());
  ASSERT_TRUE(Run(posix_, true).ok());
  const std::vector<uint8_t> written = ReadBytes(Fil());
  ASSERT_EQ(written.size(), kEmptyTableFileSize);
  EXPECT_EQ(written[kHeaderSize], kEndTag);
}

TEST_F(InstallerFileTest, FailedSaveLeavesTableAndBackupInPlace) {
  ASSERT_TRUE(SaveTable(posix_, dir_.path(), StateWithRecords(30)).ok());
  // This run makes the backup that the loop looks for afterwards. The definitions do not change,
  // so the table read here equals the one saved above.
  ASSERT_TRUE(Run(posix_, true).ok());
  const std::vector<uint8_t> table = ReadBytes(Fil());
  const std::vector<SaveFault> faults = {
      {"create", FileOp::kCreate, 1, Fault::kIoError},
      {"header write", FileOp::kWrite, 3, Fault::kNoSpace},
      {"copying the records", FileOp::kWrite, 12, Fault::kShortWrite},
      {"sync", FileOp::kSync, 1, Fault::kIoError},
      {"link to the backup", FileOp::kLink, 1, Fault::kIoError},
      {"rename", FileOp::kRename, 1, Fault::kIoError},
  };
  for (const SaveFault& f : faults) {
    FaultyFileSystem faulty(posix_);
    faulty.FailAt(f.op, f.nth, f.fault);
    EXPECT_FALSE(Run(faulty, true).ok()) << f.name;
    EXPECT_EQ(ReadBytes(Fil()), table) << f.name;
    EXPECT_FALSE(FileExists(New())) << f.name;
    EXPECT_TRUE(FileExists(Bak()) || f.op == FileOp::kLink) << f.name;
  }
}

TEST_F(InstallerFileTest, MissingFileIsNotFound) {
  TableDefinitions table = DefaultTable();
  std::unique_ptr<TableRemainder> remainder;
  EXPECT_TRUE(LoadDefinitions(posix_, dir_.path(), table, &remainder).IsNotFound());
  // The defaults must be untouched, so that the caller can go on and create a new table from them.
  EXPECT_EQ(table, DefaultTable());
}

}  // namespace
}  // namespace thb

namespace thb {
namespace {

// A real full disk: a 64 KiB tmpfs holds the old table but not the new one.
TEST(TableFileOnFullDiskTest, SaveThatDoesNotFitLeavesTheOldFile) {
  // GTEST_SKIP leaves the test at once, so on a machine without the rights to mount it counts as
  // skipped, not failed.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
  testing::TempDir dir;
  if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  PosixFileSystem fs;
  ASSERT_TRUE(SaveTable(fs, dir.path(), StateWithRecords(1)).ok());
  const std::vector<uint8_t> before = ReadBytes(dir.File(kTableFileName));
  // 400 records need 34 chunks: 15156 + 34 * 3072 = 119,604 bytes, more than the 65,536 of the
  // whole file system. The old table with its 18,228 bytes fits and stays in place meanwhile.
  Status status = SaveTable(fs, dir.path(), StateWithRecords(400));  // about 100 KiB
  EXPECT_TRUE(status.IsNoSpace()) << status.ToString();
  EXPECT_EQ(ReadBytes(dir.File(kTableFileName)), before);
  EXPECT_FALSE(FileExists(dir.File(kNewTableFileName)));
  ::umount(dir.path().c_str());
}

}  // namespace
}  // namespace thb

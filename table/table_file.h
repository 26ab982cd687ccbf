// The table file THBTable.FIL: THB's Check / Load / Save and THBINST's Load the definitions /
// Save, all through the FileSystem seam. Failures come back as a Status; the programs decide
// what to show ("THBTABLE.FIL not found", "Disk Write Error") and whether to end.
//
// Saving never leaves a moment without a complete THBTable.FIL: the new file is written to
// THBTable.NEW, synced, and renamed over the old one in one step; any failure before that
// rename removes THBTable.NEW and leaves THBTable.FIL exactly as it was. THBTable.NEW is made
// afresh (a stale one is removed first, a link of that name is removed, never followed) with
// the old file's permissions and group, before a byte is written. A THBTable.FIL that is a
// symbolic link stays one: the file it stands for is the one replaced, its THBTable.NEW written
// beside it. Only one program may save a directory's table at a time: whoever saves holds the
// table lock (table/table_lock.h) for the whole run.
//
// Reading never trusts the file: whatever its bytes, nothing is read or written out of bounds,
// and bytes the reader does not interpret are kept as they were. Only regular files are read,
// never beyond the size they had when opened; a file that does not begin with a subject block
// is no table at all and is refused (Corruption) before anything is taken from it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "table/table_definitions.h"
#include "table/table_file_format.h"
#include "table/table_state.h"

namespace thb {

// Something a reader met that a file written by the programs never holds, or a record slot it
// dropped. `check` lists them; the programs go on as the system always has.
struct LoadAnomaly {
  enum class Kind : uint8_t {
    kStrayTag,           // a byte that is no tag, skipped in the header part
    kExtraSubjectBlock,  // a seventh or later subject block, read and ignored
    kRepeatedBlock,      // a window, choice or printer block that came again and replaced the first
    kTruncatedBlock,     // the file ended inside a header block; what came was taken
    kMissingBlock,       // a header block never came; its data kept what it held
    kDroppedSlot,        // a record slot naming a free subject or no subject at all
    kIncompleteChunk,    // the last chunk was cut short; only its complete slots were taken
    kMissingEndBlock,    // the file ended before an end block
    kShortEndBlock,      // the end block was cut short
    kBytesAfterEnd,      // bytes behind the end block
  };
  static constexpr size_t kKindCount = 10;
  Kind kind;
  long long offset;  // byte offset in the file where it was met
  std::string detail;
};
static_assert(static_cast<size_t>(LoadAnomaly::Kind::kBytesAfterEnd) + 1 ==
              LoadAnomaly::kKindCount);

// What a load met. Only the first kMaxKeptAnomalies anomalies are kept with their details (a
// file of stray bytes has one per byte); anomaly_count and Count tell them all.
struct LoadReport {
  static constexpr size_t kMaxKeptAnomalies = 100;
  std::vector<LoadAnomaly> anomalies;
  size_t anomaly_count = 0;
  std::array<size_t, LoadAnomaly::kKindCount> counts{};
  size_t records_loaded = 0;
  size_t file_size = 0;
  // All anomalies of that kind, kept or not.
  size_t Count(LoadAnomaly::Kind kind) const { return counts[static_cast<size_t>(kind)]; }
  // Something no writer leaves: the file is kept (KeepDamagedTable) before a save replaces it.
  bool damaged() const { return anomaly_count > 0; }
};

// The name the table file has in `dir`: "THBTable.FIL" when it exists, else the first name
// that matches it ignoring case (a file copied from an old disk, "THBTABLE.FIL"). NotFound
// when there is none; *name is then "THBTable.FIL".
Status FindTableFile(FileSystem& fs, const std::string& dir, std::string* name);

// --- THB ---

// Check for the table file: ok when it can be opened for reading. NotRegularFile when the name
// stands for a directory, FIFO or device (nothing is read from it); NotFound only when there is
// no such file; any other failure to open it (no permission, no descriptor left) as it came,
// with the system's reason.
Status CheckTableFile(FileSystem& fs, const std::string& dir);

// Load the table: resets the definitions (empty titles, free flags set, blank fields, formula
// count 0), reads the header blocks, prepares the lists and routines, and appends every
// record to its subject's list in file order. NotFound when there is no table file (no
// lists prepared), NotRegularFile as CheckTableFile, Corruption when the file is no table at
// all (it does not begin with a whole subject block); an I/O error stops the load and is
// returned. Memory that runs out while the table is read is an IoError saying so
// (kNoMemoryToLoad), never an exception out of the load.
Status LoadTable(FileSystem& fs, const std::string& dir, TableState& state,
                 LoadReport* report = nullptr);
// The same from an open file (tests, the fuzzer).
Status LoadTableFrom(ReadableFile& file, TableState& state, LoadReport* report = nullptr);
// The same, the record part of a file that tells its size read in `parts` stretches side by side
// (1: one after another; 0: as many as the file's size and the machine make worth it, as the
// loads above read it). What is loaded is the same whatever the number.
Status LoadTableFrom(ReadableFile& file, TableState& state, LoadReport* report, size_t parts);
// The same from the file at `path` (the tool). LoadTable and this read the file twice: first to
// count each subject's records, so that every list is given its room once and no list is ever
// held twice while it grows; then to load.
Status LoadTableFile(FileSystem& fs, const std::string& path, TableState& state,
                     LoadReport* report = nullptr);

// What a scan does with each record slot that names a subject in use: `slot` is the record's
// 256 bytes as stored (subject index, length byte, text), valid only during the call.
using RecordVisitor = std::function<void(int subject, const uint8_t* slot)>;
// Reads the file at `path` as LoadTableFile does (the definitions, the lists prepared, every
// anomaly in the report, the records counted in it) but keeps no record: each is handed to
// `visit` and let go. A scan holds one read block of the file at a time, whatever its size:
// checking a table needs no room for its records.
Status ScanTableFile(FileSystem& fs, const std::string& path, TableState& state,
                     const RecordVisitor& visit, LoadReport* report = nullptr);

// Called by a save once its new file is complete and synced, just before it replaces the table
// file: with the path of the file about to be replaced (the file a link stands for) and the
// directory it is in. Only where there is a file to replace. Nothing it does can fail the save.
using BeforeReplace = std::function<void(const std::string& replaced, const std::string& dir)>;

// Save the table: the header blocks, the records of subjects 0..17 in list order twelve to a
// chunk, the end block; written under the name the table file has (FindTableFile). NotDurable
// (SaveDefinitions too) when the new file replaced the old one but the directory's sync failed:
// the table file holds the new contents, which may not yet be lasting on the disk. Memory that
// runs out during the save is NoSpace saying so (kNoMemoryToSave): THBTable.NEW is removed and
// the table file is as it was.
Status SaveTable(FileSystem& fs, const std::string& dir, const TableState& state,
                 const BeforeReplace& before_replace = {});
// The messages of a load and of a save that ran out of memory.
inline constexpr std::string_view kNoMemoryToLoad =
    "not enough memory to hold the table; the file is as it was";
inline constexpr std::string_view kNoMemoryToSave =
    "not enough memory to write the table; the file is as it was";

// The bytes SaveTable writes.
std::vector<uint8_t> EncodeTable(const TableState& state);

// Whether a save could begin in `dir` (where the table file, or the file a link of its name stands
// for, lies): THBTable.NEW is made there empty and removed again. The failure a save would meet
// at its start (a read-only directory or mount), told before anything is typed; a save can still
// fail later (a disk that fills).
Status ProbeSave(FileSystem& fs, const std::string& dir);

// Keeps the table file as it is now as THBTable.DMG (a second name, or a copy with the same
// permissions, made under THBTable.TMP and then given its name in one step, replacing an older
// THBTable.DMG). For a table that loaded with anomalies, before its first save replaces it.
// Ok, doing nothing, when there is no table file.
Status KeepDamagedTable(FileSystem& fs, const std::string& dir);

// --- THBINST ---

// The old table file left open behind its formula block: what the installer copies unread.
class TableRemainder {
 public:
  TableRemainder(std::unique_ptr<ReadableFile> file, std::vector<uint8_t> pending,
                 std::string name);
  // Reads on: first what the loader had read ahead, then the rest of the file.
  Status Read(uint8_t* buffer, size_t size, size_t* read);
  // The name the old file was found under; the new file is saved under it.
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::vector<uint8_t> pending_;
  size_t pending_used_ = 0;
  std::string name_;
};

// Load the definitions: empties the subject titles and sets the free flags (field definitions
// keep what they hold until a block overwrites them), reads header blocks up to and including
// the formula block (or to the end block), and hands back the open rest of the file.
Status LoadDefinitions(FileSystem& fs, const std::string& dir, TableDefinitions& definitions,
                       std::unique_ptr<TableRemainder>* remainder, LoadReport* report = nullptr);

// Save (THBINST): the header blocks, then the remainder copied unread (the old records and end
// block) or, without one, an end block. The previous THBTable.FIL is kept as THBTable.BAK
// (linked or copied under THBTable.TMP and renamed over the old backup, before the new file
// replaces the table file: a failure at any step leaves the old backup and the table file as
// they were, and THBTable.FIL never goes missing). Without `keep_backup` the old backup stays as
// it is: a table that could not be read is kept aside as THBTable.DMG instead, and must not
// push out the last good backup.
Status SaveDefinitions(FileSystem& fs, const std::string& dir, const TableDefinitions& definitions,
                       TableRemainder* remainder, bool keep_backup = true);

}  // namespace thb

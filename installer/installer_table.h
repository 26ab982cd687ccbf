// InstallerTable: the one complete table the installer keeps in memory (every block of the
// table file but the records), its new-file and loaded marks, and the old table file left open
// behind its formula block after "Update existing file", whose records are carried into the
// file written at the end byte for byte, unread.
//
// The steps here never touch the screen: they return what happened, and the installer shows
// the system's messages for it. Records are never lost: before a file holding records is
// replaced by one without them, RecordsAtRisk says how many, so the installer can ask.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "table/table_definitions.h"
#include "table/table_file.h"

namespace thb {

struct InstallerTable {
  // The built-in default table until an existing file is loaded.
  TableDefinitions definitions;
  // Set at start; cleared once an existing table file has been loaded. While it is set the
  // file written at the end is a new one without records.
  bool new_file_mark = true;
  // Set when a table file has been loaded, or is present where "Create new file" or the copy
  // to the hard disk looked; the status display follows it.
  bool loaded_mark = false;
  // The old file after a load, open behind its formula block, which file it is and the
  // directory it was loaded from.
  std::unique_ptr<TableRemainder> remainder;
  FileInfo loaded_file;
  std::string loaded_directory;
  // A write has read from the remainder: the next one opens the old file afresh.
  bool remainder_read = false;

  InstallerTable();
};

// "Update existing file": replaces the parameters in memory with those of the table file in
// `dir`. On failure nothing in memory changes: NotFound when there is none, NotRegularFile or
// Corruption when it is no table file; any other failure is a read error, which ends the run.
Status UpdateExistingFile(FileSystem& fs, const std::string& dir, InstallerTable& table);

// "Create new file": the loaded mark tells whether a table file is present in `dir`; the table
// in memory and the new-file mark stay as they are.
void CreateNewFile(FileSystem& fs, const std::string& dir, InstallerTable& table);

// True when the file written at the end carries the records of a loaded file.
bool CarriesRecords(const InstallerTable& table);

// What writing the table would do to the table file present in `dir`.
struct PresentTable {
  enum class Kind : uint8_t {
    kNone,        // no table file there: nothing to lose
    kCarried,     // the loaded one, whose records the new file carries over
    kTable,       // a table; the new file would drop its `records`
    kUnreadable,  // a file that cannot be read through; `reason` says why
    kDamaged,     // a file of that name that is no table (its first block is not one)
    kForeign,     // a link to a file that is no table: not the installer's to replace
  };
  Kind kind = Kind::kNone;
  size_t records = 0;
  std::string reason;
  // Only the user may decide that such a file is replaced: it is kept aside first.
  bool at_risk() const {
    return (kind == Kind::kTable && records > 0) || kind == Kind::kUnreadable ||
           kind == Kind::kDamaged;
  }
};
PresentTable AssessPresentTable(FileSystem& fs, const std::string& dir,
                                const InstallerTable& table);

// The records of the table file in `dir` that writing the table would drop: those of a file
// present there, unless it is the loaded one whose records are carried over. 0 when there is no
// file, or it holds no records.
size_t RecordsAtRisk(FileSystem& fs, const std::string& dir, const InstallerTable& table);

// Writes the table file in `dir` from memory: THBTable.NEW, the previous file kept as
// THBTable.BAK (unless `keep_backup` is false), then the new file in its place. On failure the old
// table file is untouched.
Status WriteTableFile(FileSystem& fs, const std::string& dir, InstallerTable& table,
                      bool keep_backup = true);

}  // namespace thb

#include "installer/installer_table.h"

#include "table/default_table.h"
#include "table/table_state.h"

namespace thb {

InstallerTable::InstallerTable() : definitions(DefaultTable()) {}

Status UpdateExistingFile(FileSystem& fs, const std::string& dir, InstallerTable& table) {
  std::string name;
  if (!FindTableFile(fs, dir, &name).ok()) return Status::NotFound("no table file in " + dir);
  std::unique_ptr<TableRemainder> remainder;
  // Read into a copy: a file that is no table leaves the parameters in memory as they were.
  TableDefinitions loaded = table.definitions;
  Status status = LoadDefinitions(fs, dir, loaded, &remainder);
  if (!status.ok()) return status;
  table.definitions = loaded;
  table.remainder = std::move(remainder);
  table.loaded_file = FileInfo{};
  fs.Inspect(JoinPath(dir, table.remainder->name()), &table.loaded_file).IgnoreError();
  table.loaded_directory = dir;
  table.remainder_read = false;
  table.new_file_mark = false;
  table.loaded_mark = true;
  return Status::Ok();
}

void CreateNewFile(FileSystem& fs, const std::string& dir, InstallerTable& table) {
  std::string name;
  table.loaded_mark = FindTableFile(fs, dir, &name).ok();
}

bool CarriesRecords(const InstallerTable& table) {
  return !table.new_file_mark && table.remainder != nullptr;
}

PresentTable AssessPresentTable(FileSystem& fs, const std::string& dir,
                                const InstallerTable& table) {
  using Kind = PresentTable::Kind;
  PresentTable present;
  std::string name;
  if (!FindTableFile(fs, dir, &name).ok()) return present;
  const std::string path = JoinPath(dir, name);
  // The loaded file's records go into the new file: replacing it loses none of them, whatever
  // name its directory is reached by.
  FileInfo info;
  if (CarriesRecords(table) && fs.Inspect(path, &info).ok() && info.same_file(table.loaded_file)) {
    present.kind = Kind::kCarried;
    return present;
  }
  TableState held;
  LoadReport report;
  const Status loaded = LoadTable(fs, dir, held, &report);
  // What could be read of it still counts.
  present.records = report.records_loaded;
  if (loaded.ok()) {
    present.kind = Kind::kTable;
  } else if (loaded.IsNotFound()) {
    present.kind = Kind::kNone;
  } else if (loaded.IsNotRegularFile()) {
    // A save refuses it by itself (and says so); nothing of it is at risk.
    present.kind = Kind::kTable;
    present.records = 0;
  } else if (loaded.IsCorruption()) {
    std::string resolved;
    const bool link = fs.ResolveLinks(path, &resolved).ok() && resolved != path;
    present.kind = link ? Kind::kForeign : Kind::kDamaged;
    present.reason = link ? resolved : loaded.message();
  } else {
    present.kind = Kind::kUnreadable;
    present.reason = loaded.message();
  }
  return present;
}

size_t RecordsAtRisk(FileSystem& fs, const std::string& dir, const InstallerTable& table) {
  const PresentTable present = AssessPresentTable(fs, dir, table);
  return present.kind == PresentTable::Kind::kTable ? present.records : 0;
}

namespace {

// The loaded file open again behind its headers, for a write after one that read some of it
// and failed (a failed write leaves the file as it was): every try carries every record.
Status ReopenRemainder(FileSystem& fs, InstallerTable& table) {
  TableDefinitions scratch = table.definitions;
  std::unique_ptr<TableRemainder> remainder;
  Status status = LoadDefinitions(fs, table.loaded_directory, scratch, &remainder);
  FileInfo info;
  if (status.ok() &&
      (!fs.Inspect(JoinPath(table.loaded_directory, remainder->name()), &info).ok() ||
       !info.same_file(table.loaded_file))) {
    status = Status::IoError(
        "THBTABLE.FIL is no longer the file loaded; its records were not "
        "carried");
  }
  if (!status.ok()) return status;
  table.remainder = std::move(remainder);
  return Status::Ok();
}

}  // namespace

Status WriteTableFile(FileSystem& fs, const std::string& dir, InstallerTable& table,
                      bool keep_backup) {
  const bool carries = CarriesRecords(table);
  if (carries && table.remainder_read) {
    if (Status reopened = ReopenRemainder(fs, table); !reopened.ok()) return reopened;
  }
  table.remainder_read = carries;
  return SaveDefinitions(fs, dir, table.definitions, carries ? table.remainder.get() : nullptr,
                         keep_backup);
}

}  // namespace thb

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
  table.definitions = std::move(loaded);
  table.remainder = std::move(remainder);
  table.loaded_file = FileInfo{};
  fs.Inspect(JoinPath(dir, table.remainder->name()), &table.loaded_file);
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

size_t RecordsAtRisk(FileSystem& fs, const std::string& dir, const InstallerTable& table) {
  std::string name;
  if (!FindTableFile(fs, dir, &name).ok()) return 0;
  // The loaded file's records go into the new file: replacing it loses none of them, whatever
  // name its directory is reached by.
  FileInfo present;
  if (CarriesRecords(table) && fs.Inspect(JoinPath(dir, name), &present).ok() &&
      present.same_file(table.loaded_file)) {
    return 0;
  }
  TableState held;
  LoadReport report;
  // A file that cannot be read through still counts what could be read of it.
  LoadTable(fs, dir, held, &report);
  return report.records_loaded;
}

Status WriteTableFile(FileSystem& fs, const std::string& dir, InstallerTable& table) {
  return SaveDefinitions(fs, dir, table.definitions,
                         CarriesRecords(table) ? table.remainder.get() : nullptr);
}

}  // namespace thb

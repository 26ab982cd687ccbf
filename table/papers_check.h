// What `thbtool check` finds wrong with a table's papers: papers whose record is no longer in
// the table (its text changed by a program that does not keep the index), papers the index
// names whose file is missing, files in the papers folder the index does not know, and an index
// that does not read. Papers kept for a deleted record are no fault: they are counted. Learns the
// records as a scan passes them, keeping only a mark per paper, so a check of any size of table
// keeps its small memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "table/papers_index.h"

namespace thb {

class PapersCheck {
 public:
  // Reads the index of the papers beside `table_path`; nothing to check where there is none.
  PapersCheck(FileSystem& fs, const std::string& table_path);
  // Checks the index a link loaded (`folder` its folder), or tells `problem` where it could not.
  PapersCheck(std::string folder, PapersIndex index, std::string problem);

  // A record of the table, as the scan meets it.
  void Visit(int subject, std::string_view text);

  // Every anomaly, one line each.
  std::vector<std::string> Anomalies(FileSystem& fs) const;
  size_t paper_count() const { return index_.entries.size(); }
  // Papers of deleted records that no record of the table has taken back.
  size_t KeptForDeletedRecords() const;

 private:
  std::string folder_;
  std::string problem_;  // the index could not be read
  PapersIndex index_;
  std::vector<bool> record_found_;
};

}  // namespace thb

#include "table/papers_check.h"

#include <set>
#include <utility>

#include "table/paper_names.h"
#include "table/papers_link.h"
#include "table/record_papers.h"

namespace thb {

PapersCheck::PapersCheck(FileSystem& fs, const std::string& table_path) {
  Status status = PapersFolderOf(fs, table_path, &folder_);
  if (status.ok()) status = ReadPapersIndex(fs, folder_, &index_);
  if (!status.ok()) problem_ = "the papers index cannot be read: " + status.message();
  record_found_.assign(index_.entries.size(), false);
}

PapersCheck::PapersCheck(std::string folder, PapersIndex index, std::string problem)
    : folder_(std::move(folder)), problem_(std::move(problem)), index_(std::move(index)) {
  record_found_.assign(index_.entries.size(), false);
}

size_t PapersCheck::KeptForDeletedRecords() const {
  size_t kept = 0;
  for (size_t i = 0; i < index_.entries.size(); ++i) {
    if (!record_found_[i] && index_.entries[i].of_deleted_record) ++kept;
  }
  return kept;
}

void PapersCheck::Visit(int subject, std::string_view text) {
  for (size_t i = 0; i < index_.entries.size(); ++i) {
    if (index_.entries[i].BelongsTo(subject, text)) record_found_[i] = true;
  }
}

std::vector<std::string> PapersCheck::Anomalies(FileSystem& fs) const {
  std::vector<std::string> anomalies;
  if (!problem_.empty()) {
    anomalies.push_back(problem_);
    return anomalies;
  }
  std::set<std::string> known;
  for (size_t i = 0; i < index_.entries.size(); ++i) {
    const PaperEntry& entry = index_.entries[i];
    known.insert(entry.stored);
    const std::string paper = "paper \"" + entry.shown + "\" (" + std::string(kPapersFolderName) +
                              "/" + entry.stored + ") of subject " + std::to_string(entry.subject);
    if (!record_found_[i] && !entry.of_deleted_record) {
      anomalies.push_back(paper + " belongs to no record of the table");
    }
    FileInfo info;
    if (!fs.Inspect(JoinPath(folder_, entry.stored), &info).ok() ||
        info.kind != FileInfo::Kind::kRegular) {
      anomalies.push_back(paper + " is named by a record but its file is missing");
    }
  }
  std::vector<std::string> names;
  if (fs.ListDirectory(folder_, &names).ok()) {
    for (const std::string& name : names) {
      // A pending index is the check's own finding (check_command.cc).
      if (known.count(name) > 0 || name == kPapersIndexName || name == kPendingPapersIndexName) {
        continue;
      }
      anomalies.push_back(std::string(kPapersFolderName) + "/" + name +
                          " is a file the papers index does not know");
    }
  }
  return anomalies;
}

}  // namespace thb

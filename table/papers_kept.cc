#include "table/papers_kept.h"

#include "table/record_papers.h"

namespace thb {

std::string KeptPapers::KeyOf(int subject, std::string_view text) {
  std::string key(1, static_cast<char>(subject));
  key.append(PaperIdentity(text));
  return key;
}

void KeptPapers::Take(const PapersLink& link) {
  read_ = true;
  taken_ = link.changes();
  problem_ = link.loaded() ? std::string() : link.problem();
  folder_ = link.folder();
  index_ = link.index();
  counts_.clear();
  for (const PaperEntry& entry : index_.entries) ++counts_[KeyOf(entry.subject, entry.record_text)];
}

void KeptPapers::Read(FileSystem& fs, const std::string& table_path) {
  read_ = true;
  problem_.clear();
  index_.entries.clear();
  counts_.clear();
  Status status = PapersFolderOf(fs, table_path, &folder_);
  if (status.ok()) status = ReadPapersIndex(fs, folder_, &index_);
  if (!status.ok()) {
    problem_ = status.message();
    index_.entries.clear();
    return;
  }
  for (const PaperEntry& entry : index_.entries) ++counts_[KeyOf(entry.subject, entry.record_text)];
}

size_t KeptPapers::CountOf(int subject, std::string_view text) const {
  const auto found = counts_.find(KeyOf(subject, text));
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace thb

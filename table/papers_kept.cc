#include "table/papers_kept.h"

#include "table/record_papers.h"

namespace thb {

std::string KeptPapers::KeyOf(int subject, std::string_view text) {
  std::string key(1, static_cast<char>(subject));
  key.append(PaperIdentity(text));
  return key;
}

size_t KeptPapers::CountOf(const PapersLink& link, int subject, std::string_view text) {
  if (!counted_ || taken_ != link.changes()) {
    counted_ = true;
    taken_ = link.changes();
    counts_.clear();
    for (const PaperEntry& entry : link.index().entries) {
      ++counts_[KeyOf(entry.subject, entry.record_text)];
    }
  }
  const auto found = counts_.find(KeyOf(subject, text));
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace thb

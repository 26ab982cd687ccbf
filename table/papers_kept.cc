#include "table/papers_kept.h"

#include "table/record_papers.h"

namespace thb {

size_t KeptPapers::CountOf(const PapersLink& link, int subject, std::string_view text) {
  if (!counted_ || taken_ != link.changes()) {
    counted_ = true;
    taken_ = link.changes();
    counts_.clear();
    for (const PaperEntry& entry : link.index().entries) {
      const OwnerView owner{entry.subject, PaperIdentity(entry.record_text)};
      const auto found = counts_.find(owner);
      if (found != counts_.end()) {
        ++found->second;
      } else {
        counts_.emplace(Owner{owner.subject, std::string(owner.identity)}, 1);
      }
    }
  }
  const auto found = counts_.find(OwnerView{subject, PaperIdentity(text)});
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace thb

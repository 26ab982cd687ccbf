// KeptPapers: how many papers each record has, as a running program asks at every record shown.
// Browsing a subject of a hundred thousand records must not walk the papers index at each key:
// the counts are kept by subject and record text in a hash table, made from the table's papers
// link (papers_link.h, which follows every change of the run before it is saved) and made again
// only when the link has changed since, so each question costs one look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "table/papers_link.h"

namespace thb {

class KeptPapers {
 public:
  // How many papers the record of `subject` with `text` (its used characters, or its identity)
  // has in `link`, counted anew where the link changed since the last question.
  size_t CountOf(const PapersLink& link, int subject, std::string_view text);

 private:
  static std::string KeyOf(int subject, std::string_view text);

  bool counted_ = false;
  uint64_t taken_ = 0;
  std::unordered_map<std::string, size_t> counts_;
};

}  // namespace thb

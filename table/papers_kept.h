// KeptPapers: how many papers each record has, as a running program asks at every record shown.
// Browsing a subject of a hundred thousand records must not walk the papers index at each key:
// the counts are kept by subject and record text in a hash table, made from the table's papers
// link (papers_link.h, which follows every change of the run before it is saved) and made again
// only when the link has changed since, so each question costs one look-up, and makes no copy of
// the record's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  // A record as its papers name it: its subject and its identity (papers_index.h).
  struct Owner {
    int subject = 0;
    std::string identity;
  };
  // An owner as asked for, looked up without a copy.
  struct OwnerView {
    int subject = 0;
    std::string_view identity;
  };
  struct OwnerHash {
    using is_transparent = void;
    size_t operator()(const OwnerView& owner) const {
      return std::hash<std::string_view>{}(owner.identity) ^ static_cast<size_t>(owner.subject);
    }
    size_t operator()(const Owner& owner) const {
      return (*this)(OwnerView{owner.subject, owner.identity});
    }
  };
  struct SameOwner {
    using is_transparent = void;
    static OwnerView ViewOf(const Owner& owner) { return {owner.subject, owner.identity}; }
    static OwnerView ViewOf(const OwnerView& owner) { return owner; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const OwnerView x = ViewOf(a);
      const OwnerView y = ViewOf(b);
      return x.subject == y.subject && x.identity == y.identity;
    }
  };

  bool counted_ = false;
  uint64_t taken_ = 0;
  std::unordered_map<Owner, size_t, OwnerHash, SameOwner> counts_;
};

}  // namespace thb

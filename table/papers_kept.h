// KeptPapers: a table's papers index as a program keeps it while it runs, read once and asked
// at every record shown how many papers the record has. Browsing a subject of a hundred
// thousand records must not read the index again at each key, nor walk it: the counts are kept
// by subject and record text in a hash table, so each question costs one look-up.
// The program that changes the papers (or a record's text, which the index follows) reads the
// index again with Read, or lets it be read at the next question with Forget.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_system.h"
#include "table/papers_index.h"
#include "table/papers_link.h"

namespace thb {

class KeptPapers {
 public:
  // Reads the index of the papers beside the table file `table_path`. An index that does not
  // read leaves none kept and says why in problem().
  void Read(FileSystem& fs, const std::string& table_path);
  // Takes the index a running program's papers link holds (papers_link.h), which follows the
  // changes of the run before they are saved; again whenever the link's changes() moved.
  void Take(const PapersLink& link);
  bool Follows(const PapersLink& link) const { return read_ && taken_ == link.changes(); }
  // The next question reads the index again.
  void Forget() { read_ = false; }
  bool read() const { return read_; }

  // How many papers the record of `subject` with `text` (its used characters, or its identity)
  // has.
  size_t CountOf(int subject, std::string_view text) const;

  const PapersIndex& index() const { return index_; }
  // THBPapers beside the table file, where the papers are kept.
  const std::string& folder() const { return folder_; }
  const std::string& problem() const { return problem_; }

 private:
  static std::string KeyOf(int subject, std::string_view text);

  bool read_ = false;
  uint64_t taken_ = 0;
  std::string folder_;
  std::string problem_;
  PapersIndex index_;
  std::unordered_map<std::string, size_t> counts_;
};

}  // namespace thb

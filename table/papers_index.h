// The papers index: which record each paper in the papers folder belongs to. The table file
// has no room for a link that the described system would keep, so the index lives beside the
// papers (THBPapers/THBPapers.IDX) and names a record by its subject and its whole text, the
// only identity a record has that its place in the list (sorting), the program (thb, thbinst)
// and the table's own bytes all leave alone. Two records of one subject with the same text
// share their papers.
//
// One line per paper, every field that can hold any byte written as hexadecimal digits, so
// that a record text or a user's file name with blanks, line ends or code-page characters
// reads back exactly:
//   THB papers 1
//   <subject> <record text, hex> <stored name> <size> <shown name, hex>
// Pure: parsing and writing text; never touches a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

inline constexpr std::string_view kPapersFolderName = "THBPapers";
inline constexpr std::string_view kPapersIndexName = "THBPapers.IDX";
inline constexpr std::string_view kPapersIndexNewName = "THBPapers.NEW";
inline constexpr std::string_view kPaperTemporaryName = "THBPaper.TMP";

struct PaperEntry {
  int subject = 0;
  std::string record_text;  // the record's text, its used characters
  std::string stored;       // the file's name in the papers folder
  uint64_t size = 0;
  std::string shown;  // the name the user knows it by

  bool BelongsTo(int s, std::string_view text) const { return subject == s && record_text == text; }
  friend bool operator==(const PaperEntry&, const PaperEntry&) = default;
};

struct PapersIndex {
  std::vector<PaperEntry> entries;

  // The papers of one record, in the order they were added.
  std::vector<const PaperEntry*> PapersOf(int subject, std::string_view text) const;
  // The number the next paper's stored name gets: above every one in use.
  int NextNumber() const;
};

std::string FormatPapersIndex(const PapersIndex& index);
// Reads an index; false, with *error saying which line and why, for text that is not one.
bool ParsePapersIndex(std::string_view text, PapersIndex* index, std::string* error);

}  // namespace thb

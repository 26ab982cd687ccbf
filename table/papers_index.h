// The papers index: which record each paper in the papers folder belongs to. The table file
// has no room for a link that the described system would keep, so the index lives beside the
// papers (THBPapers/THBPapers.IDX) and names a record by its subject and its whole text, the
// only identity a record has that its place in the list (sorting), the program (thb, thbinst)
// and the table's own bytes all leave alone. Two records of one subject with the same text
// share their papers.
//
// A record is known by its identity: its used characters without the blanks (and zero bytes) at
// their end, as the sort may lengthen a text over the blanks behind it and a widened last text
// field adds blanks; neither makes it another record.
//
// One line per paper, every field that can hold any byte written as hexadecimal digits, so
// that a record text or a user's file name with blanks, line ends or code-page characters
// reads back exactly; a paper whose record was deleted (kept for undo and for the backups,
// which still hold the record) ends with "deleted":
//   THB papers 1
//   [table <fingerprint of the records it was saved with, hex>]
//   <subject> <record identity, hex> <stored name> <size> <shown name, hex> [deleted]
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

// The identity of a record text (its used characters): without the blanks and zero bytes at
// its end.
std::string_view PaperIdentity(std::string_view text);

struct PaperEntry {
  int subject = 0;
  std::string record_text;  // the record's identity (an older index: its used characters)
  std::string stored;       // the file's name in the papers folder
  uint64_t size = 0;
  std::string shown;  // the name the user knows it by
  // The record was deleted in thb or by an import: no record of the table names the paper
  // now, and none is missing; a record of that text coming back (undo, a backup restored)
  // takes it again.
  bool of_deleted_record = false;

  bool BelongsTo(int s, std::string_view text) const {
    return subject == s && PaperIdentity(record_text) == PaperIdentity(text);
  }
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

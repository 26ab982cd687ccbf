// PapersLink: the papers index as a run holds it, kept in step with the record texts. A paper
// belongs to a record by the record's identity (papers_index.h), so every change of a record's
// text must tell the link, and does so through the table layer: the layout operations
// (field_layout.h) and subject deletion (subjects.h) tell it themselves, and the record writers
// of table_state.h (ReplaceRecordAt, DeleteRecordAt, InsertRecordAt) are the only way thb and
// thbtool change, delete or put back one record. A program that never loads the link (one that
// only reads) leaves the papers alone.
//
// Nothing of the link is written until the table is: the save (SaveTableKeepingBackup) writes
// the link's new index as THBPapers.PND, naming the records it belongs to by a fingerprint of
// them, then replaces the table file, then renames THBPapers.PND over THBPapers.IDX. A save cut
// short anywhere leaves a table and an index that agree once the next Load (or `thbtool check
// --repair`) has looked at THBPapers.PND: where the table file holds the records it names, the
// save got that far and the pending index is made the index; otherwise the table is the old one
// and the pending index is dropped.
//
// Two records of one subject with the same identity share their papers: a change of one of them
// leaves the papers with the other and gives the changed one the same papers as well (an entry
// of its own naming the same stored file), so neither loses them. A deleted record's papers stay
// in the index, marked, so that undo and a backup restored give them back; `thbtool check` tells
// them apart from papers left behind. A deleted subject's papers go to THBBackups/papers.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "table/papers_index.h"
#include "table/record_list.h"
#include "table/record_papers.h"

namespace thb {

struct TableState;

inline constexpr std::string_view kPendingPapersIndexName = "THBPapers.PND";

// A fingerprint of the records as a save writes them (every record of subjects 0..17 in list
// order, all 256 bytes): what names the table a pending index belongs to.
class RecordsFingerprint {
 public:
  void Add(const uint8_t* slot);  // one record's 256 bytes as stored
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ULL;  // FNV-1a's offset basis
};
uint64_t FingerprintOf(const TableState& state);

// What Load found of a save cut short.
enum class PendingPapers : uint8_t {
  kNone,      // no THBPapers.PND
  kFinished,  // the table held its records: it became the index
  kDropped,   // the table is the older one: it was removed
};

class PapersLink {
 public:
  // Reads the index of the papers beside the table file at `table_path`, first settling a
  // THBPapers.PND left by a save cut short (against `fingerprint`, of the table as loaded, asked
  // only then; `settle` false only looks, for a check that must not write: the index is then
  // the one settling would give). Ok with no papers where there is no folder. The link is then
  // loaded: it follows every change, and the save writes it.
  Status Load(FileSystem& fs, const std::string& table_path,
              const std::function<uint64_t()>& fingerprint, bool settle = true,
              PendingPapers* pending = nullptr);
  bool loaded() const { return loaded_; }
  // Why the last Load failed ("" when it did not).
  const std::string& problem() const { return problem_; }
  // Counts every change of the papers or of whom they belong to: what is worked out from the
  // index (thb's counts per record) is worked out again when it moved.
  uint64_t changes() const { return changes_; }
  // Changes not yet written.
  bool dirty() const { return dirty_; }
  const PapersIndex& index() const { return index_; }
  const std::string& folder() const { return folder_; }
  const std::string& table_path() const { return table_path_; }

  bool HasPapers(int subject) const;
  std::vector<const PaperEntry*> PapersOf(int subject, std::string_view text) const {
    return index_.PapersOf(subject, text);
  }

  // One record of `subject` changed from `before` to `after`; `list` holds the subject's records
  // after the change.
  void Changed(int subject, std::string_view before, std::string_view after,
               const RecordList& list);
  // A record of `text` left `subject`; `list` holds the rest.
  void Deleted(int subject, std::string_view text, const RecordList& list);
  // A record of `text` came (back) into `subject`: papers kept for a deleted one are its again.
  void Returned(int subject, std::string_view text);
  // Every record of a subject changed at once, in place and in their order (the layout
  // operations): `before` is Identities() of the list taken before, `list` the list after.
  std::vector<std::string> Identities(int subject, const RecordList* list) const;
  void Reshaped(int subject, const std::vector<std::string>& before, const RecordList* list);
  // The subject was deleted: its papers leave the index, their files kept in THBBackups/papers
  // once the save is done (a subject's number goes to the one behind it, so no mark could say
  // whose they were). The subjects behind it move down one by one: their papers go along.
  void SubjectGone(int subject);
  void SubjectMoved(int from, int to);
  // The paper stored as `stored` now belongs to the record `text` of `subject` alone (an
  // import's papers column), or with `shared` to it as well as to those it belongs to; false
  // where the index has no such paper.
  bool MovePaper(std::string_view stored, int subject, std::string_view text, bool shared = false);
  // Every paper of `subject` but those stored as `named` is now one of a deleted record.
  void DeletedExcept(int subject, const std::set<std::string, std::less<>>& named);
  // Adds an entry (its file already in the folder under entry.stored) or takes one away; a
  // stored file no other entry names is moved into THBBackups/papers once the save is done.
  void AddEntry(PaperEntry entry);
  bool RemoveEntry(int subject, std::string_view text, std::string_view name);

  // A paper added or removed while the program runs (thb's papers window): the file is copied in,
  // or moved to THBBackups/papers, and the index on the disk written at once (AddPaper and
  // RemovePaper of record_papers.h, with the record named as the index on the disk knows it);
  // the link follows. Refused (Corruption, saying why) where the index could not be loaded.
  // A paper that another record shares since their texts were told apart in this run stays in
  // the folder for it.
  Status AddPaper(FileSystem& fs, const PaperOwner& owner, const std::string& source,
                  uint64_t most_bytes, PaperEntry* added);
  Status RemovePaper(FileSystem& fs, const PaperOwner& owner, std::string_view name,
                     std::string* kept_as);

  // The save's three steps (table_backups.h runs them around the table's own save): whether
  // this save writes the papers (the link loaded and changed, and the table saved where it was
  // loaded from), the pending index written and synced, then made the index, or dropped.
  bool SavesWith(FileSystem& fs, const std::string& dir) const;
  Status WritePending(FileSystem& fs, uint64_t fingerprint) const;
  Status FinishPending(FileSystem& fs);
  void DropPending(FileSystem& fs) const;

 private:
  void Touch() {
    dirty_ = true;
    ++changes_;
  }

  bool loaded_ = false;
  bool dirty_ = false;
  uint64_t changes_ = 0;
  std::string problem_;
  // The index as it stands on the disk: what the run's additions and removals are written
  // against before the table is saved.
  PapersIndex on_disk_;
  std::string table_path_;
  std::string folder_;
  PapersIndex index_;
  std::vector<std::string> removed_;  // stored files to move to the backups after the save
};

}  // namespace thb

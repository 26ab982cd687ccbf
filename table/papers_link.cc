#include "table/papers_link.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "table/record_papers.h"
#include "table/table_backups.h"
#include "table/table_file.h"
#include "table/table_state.h"

namespace thb {

namespace {

constexpr std::string_view kTableLine = "table ";
constexpr uint64_t kFnvPrime = 1099511628211ULL;
constexpr size_t kReadBlock = 64 * 1024;
constexpr int kFingerprintDigits = 16;

std::string FingerprintText(uint64_t value) {
  std::array<char, kFingerprintDigits> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return std::string(digits.data(), result.ptr);
}

Status ReadWhole(FileSystem& fs, const std::string& path, std::string* text) {
  text->clear();
  std::unique_ptr<ReadableFile> in;
  Status status = fs.OpenForReading(path, &in);
  if (!status.ok()) return status;
  std::array<uint8_t, kReadBlock> block;
  for (;;) {
    size_t read = 0;
    if (status = in->Read(block.data(), block.size(), &read); !status.ok()) return status;
    if (read == 0) return Status::Ok();
    text->append(reinterpret_cast<const char*>(block.data()), read);
  }
}

// A pending index is an index whose second line names the records' fingerprint, so that making
// it the index is one rename.
std::string PendingText(const PapersIndex& index, uint64_t fingerprint) {
  std::string text = FormatPapersIndex(index);
  const size_t header_end = text.find('\n') + 1;
  text.insert(header_end, std::string(kTableLine) + FingerprintText(fingerprint) + "\n");
  return text;
}

bool ParsePending(std::string_view text, uint64_t* fingerprint, PapersIndex* index) {
  const size_t header_end = text.find('\n');
  if (header_end == std::string_view::npos) return false;
  const std::string_view rest = text.substr(header_end + 1);
  const size_t end = rest.find('\n');
  if (end == std::string_view::npos || !rest.starts_with(kTableLine)) return false;
  const std::string_view digits = rest.substr(kTableLine.size(), end - kTableLine.size());
  const auto [at, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), *fingerprint, 16);
  if (error != std::errc() || at != digits.data() + digits.size()) return false;
  std::string problem;
  return ParsePapersIndex(text, index, &problem);
}

bool AnyRecordIs(const RecordList& list, std::string_view identity) {
  return std::any_of(list.begin(), list.end(), [identity](const Record& record) {
    return PaperIdentity(record.text.view()) == identity;
  });
}

}  // namespace

void RecordsFingerprint::Add(const uint8_t* slot) {
  for (size_t i = 0; i < Record::kSize; ++i) {
    hash_ ^= slot[i];
    hash_ *= kFnvPrime;
  }
}

uint64_t FingerprintOf(const TableState& state) {
  RecordsFingerprint fingerprint;
  std::array<uint8_t, Record::kSize> slot{};
  for (int subject = 0; subject < kSubjectCount; ++subject) {
    const RecordList* list = state.list(subject);
    if (list == nullptr) continue;
    for (const Record& record : *list) {
      record.EncodeTo(slot.data());
      fingerprint.Add(slot.data());
    }
  }
  return fingerprint.value();
}

Status PapersLink::Load(FileSystem& fs, const std::string& table_path,
                        const std::function<uint64_t()>& fingerprint, bool settle,
                        PendingPapers* pending) {
  const uint64_t changes = changes_;
  *this = PapersLink{};
  changes_ = changes + 1;
  table_path_ = table_path;
  Status status = PapersFolderOf(fs, table_path, &folder_);
  if (!status.ok()) {
    problem_ = status.message();
    return status;
  }
  PendingPapers found = PendingPapers::kNone;
  const std::string pending_path = JoinPath(folder_, kPendingPapersIndexName);
  std::optional<PapersIndex> from_pending;
  if (fs.Exists(pending_path)) {
    std::string text;
    uint64_t named = 0;
    PapersIndex index;
    // One that does not read was cut short while it was written: the table was never replaced.
    found = ReadWhole(fs, pending_path, &text).ok() && ParsePending(text, &named, &index) &&
                    named == fingerprint()
                ? PendingPapers::kFinished
                : PendingPapers::kDropped;
    if (found == PendingPapers::kFinished) from_pending = std::move(index);
    if (settle && found == PendingPapers::kFinished) {
      status = fs.Rename(pending_path, JoinPath(folder_, kPapersIndexName));
      if (!status.ok()) {
        problem_ = status.message();
        return status;
      }
      fs.SyncDirectory(folder_).IgnoreError();  // the next load settles it again
    } else if (settle) {
      if (status = fs.Remove(pending_path); !status.ok()) {
        problem_ = status.message();
        return status;
      }
    }
  }
  if (pending != nullptr) *pending = found;
  if (from_pending) {
    index_ = std::move(*from_pending);
  } else if (status = ReadPapersIndex(fs, folder_, &index_); !status.ok()) {
    index_.entries.clear();  // a link not loaded has no papers to follow or show
    problem_ = status.message();
    return status;
  }
  on_disk_ = index_;
  loaded_ = true;
  return Status::Ok();
}

bool PapersLink::HasPapers(int subject) const {
  return std::any_of(index_.entries.begin(), index_.entries.end(),
                     [subject](const PaperEntry& e) { return e.subject == subject; });
}

void PapersLink::Changed(int subject, std::string_view before, std::string_view after,
                         const RecordList& list) {
  const std::string_view was = PaperIdentity(before);
  const std::string is(PaperIdentity(after));
  if (!loaded_ || was == is) return;
  std::vector<PaperEntry> copies;
  bool others = false;
  bool looked = false;
  for (PaperEntry& entry : index_.entries) {
    if (!entry.BelongsTo(subject, was)) continue;
    if (!looked) {
      // Another record of the same text keeps the papers: the changed one gets them as well.
      others = AnyRecordIs(list, was);
      looked = true;
    }
    if (others) {
      PaperEntry copy = entry;
      copy.record_text = is;
      copy.of_deleted_record = false;
      copies.push_back(std::move(copy));
    } else {
      entry.record_text = is;
      entry.of_deleted_record = false;
    }
    Touch();
  }
  for (PaperEntry& copy : copies) index_.entries.push_back(std::move(copy));
}

void PapersLink::Deleted(int subject, std::string_view text, const RecordList& list) {
  const std::string_view identity = PaperIdentity(text);
  if (!loaded_) return;
  bool looked = false;
  for (PaperEntry& entry : index_.entries) {
    if (!entry.BelongsTo(subject, identity) || entry.of_deleted_record) continue;
    if (!looked) {
      if (AnyRecordIs(list, identity)) return;  // another record of that text keeps them
      looked = true;
    }
    entry.of_deleted_record = true;
    Touch();
  }
}

void PapersLink::Returned(int subject, std::string_view text) {
  if (!loaded_) return;
  for (PaperEntry& entry : index_.entries) {
    if (entry.of_deleted_record && entry.BelongsTo(subject, text)) {
      entry.of_deleted_record = false;
      Touch();
    }
  }
}

std::vector<std::string> PapersLink::Identities(int subject, const RecordList* list) const {
  std::vector<std::string> identities;
  if (!loaded_ || list == nullptr || !HasPapers(subject)) return identities;
  identities.reserve(list->size());
  for (const Record& record : *list) identities.emplace_back(PaperIdentity(record.text.view()));
  return identities;
}

void PapersLink::Reshaped(int subject, const std::vector<std::string>& before,
                          const RecordList* list) {
  if (!loaded_ || list == nullptr || before.size() != list->size()) return;
  // Every old identity with the identities its records have now: all at once, so that a record
  // that takes the text another had before does not take that one's papers too.
  std::map<std::string_view, std::set<std::string>> became;
  for (size_t i = 0; i < before.size(); ++i) {
    became[before[i]].emplace(PaperIdentity((*list)[i].text.view()));
  }
  std::vector<PaperEntry> copies;
  for (PaperEntry& entry : index_.entries) {
    if (entry.subject != subject) continue;
    const auto found = became.find(PaperIdentity(entry.record_text));
    if (found == became.end()) continue;
    const std::set<std::string>& now = found->second;
    if (now.size() == 1 && *now.begin() == PaperIdentity(entry.record_text)) continue;
    bool first = true;
    for (const std::string& identity : now) {
      if (first) {
        first = false;
        continue;
      }
      PaperEntry copy = entry;
      copy.record_text = identity;
      copies.push_back(std::move(copy));
    }
    entry.record_text = *now.begin();
    Touch();
  }
  for (PaperEntry& copy : copies) index_.entries.push_back(std::move(copy));
}

void PapersLink::SubjectGone(int subject) {
  if (!loaded_ || !HasPapers(subject)) return;
  std::vector<std::string> gone;
  for (const PaperEntry& entry : index_.entries) {
    if (entry.subject == subject) gone.push_back(entry.stored);
  }
  std::erase_if(index_.entries, [subject](const PaperEntry& e) { return e.subject == subject; });
  for (const std::string& stored : gone) {
    const bool named = std::any_of(index_.entries.begin(), index_.entries.end(),
                                   [&stored](const PaperEntry& e) { return e.stored == stored; });
    if (!named && std::find(removed_.begin(), removed_.end(), stored) == removed_.end()) {
      removed_.push_back(stored);
    }
  }
  Touch();
}

void PapersLink::SubjectMoved(int from, int to) {
  if (!loaded_) return;
  for (PaperEntry& entry : index_.entries) {
    if (entry.subject == from) {
      entry.subject = to;
      Touch();
    }
  }
}

bool PapersLink::MovePaper(std::string_view stored, int subject, std::string_view text,
                           bool shared) {
  const auto named = [stored](const PaperEntry& e) { return e.stored == stored; };
  const auto first = std::find_if(index_.entries.begin(), index_.entries.end(), named);
  if (!loaded_ || first == index_.entries.end()) return false;
  PaperEntry moved = *first;
  moved.subject = subject;
  moved.record_text = std::string(PaperIdentity(text));
  moved.of_deleted_record = false;
  const bool only_there = std::count_if(index_.entries.begin(), index_.entries.end(), named) == 1;
  if (!shared && only_there && *first == moved) return true;  // it belongs there already
  if (shared && std::any_of(index_.entries.begin(), index_.entries.end(),
                            [&moved](const PaperEntry& e) { return e == moved; })) {
    return true;
  }
  if (!shared) std::erase_if(index_.entries, named);
  index_.entries.push_back(std::move(moved));
  Touch();
  return true;
}

void PapersLink::DeletedExcept(int subject, const std::set<std::string, std::less<>>& named) {
  for (PaperEntry& entry : index_.entries) {
    if (entry.subject == subject && !entry.of_deleted_record && named.count(entry.stored) == 0) {
      entry.of_deleted_record = true;
      Touch();
    }
  }
}

void PapersLink::AddEntry(PaperEntry entry) {
  entry.record_text = std::string(PaperIdentity(entry.record_text));
  std::erase(removed_, entry.stored);
  index_.entries.push_back(std::move(entry));
  loaded_ = true;
  Touch();
}

bool PapersLink::RemoveEntry(int subject, std::string_view text, std::string_view name) {
  const auto found =
      std::find_if(index_.entries.begin(), index_.entries.end(), [&](const PaperEntry& e) {
        return e.BelongsTo(subject, text) && (e.shown == name || e.stored == name);
      });
  if (found == index_.entries.end()) return false;
  const std::string stored = found->stored;
  index_.entries.erase(found);
  const bool named = std::any_of(index_.entries.begin(), index_.entries.end(),
                                 [&stored](const PaperEntry& e) { return e.stored == stored; });
  if (!named) removed_.push_back(stored);
  Touch();
  return true;
}

bool PapersLink::SavesWith(FileSystem& fs, const std::string& dir) const {
  if (!loaded_ || !dirty_) return false;
  // The papers stay beside the table they were loaded with: a save elsewhere takes none along.
  std::string name;
  FindTableFile(fs, dir, &name).IgnoreError();
  std::string folder;
  return PapersFolderOf(fs, JoinPath(dir, name), &folder).ok() && folder == folder_;
}

Status PapersLink::WritePending(FileSystem& fs, uint64_t fingerprint) const {
  Status status = ReadyFolderBesideTable(fs, folder_, table_path_);
  if (!status.ok()) return status;
  const std::string path = JoinPath(folder_, kPendingPapersIndexName);
  fs.Remove(path).IgnoreError();  // one a cut-short save left and a load did not settle
  const std::string text = PendingText(index_, fingerprint);
  FileInfo table;
  const bool known = fs.Inspect(table_path_, &table).ok();
  std::unique_ptr<WritableFile> out;
  status = fs.CreateNew(path, known ? &table : nullptr, &out);
  if (!status.ok()) return status;
  status = WriteAll(*out, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (status.ok()) status = out->Sync();
  const Status closed = out->Close();
  if (status.ok()) status = closed;
  if (status.ok()) status = fs.SyncDirectory(folder_);
  if (!status.ok()) fs.Remove(path).IgnoreError();
  return status;
}

Status PapersLink::FinishPending(FileSystem& fs) {
  Status status =
      fs.Rename(JoinPath(folder_, kPendingPapersIndexName), JoinPath(folder_, kPapersIndexName));
  if (!status.ok()) return status;  // the next load finishes it
  dirty_ = false;
  on_disk_ = index_;
  const Status synced = fs.SyncDirectory(folder_);
  // Papers taken away in the run go to the backups now that no index names them.
  for (const std::string& stored : removed_) {
    std::string kept;
    PaperEntry entry;
    entry.stored = stored;
    entry.shown = "removed";
    KeepRemovedPaper(fs, table_path_, folder_, entry, &kept)
        .IgnoreError();  // a file left in the folder is one `thbtool check` names
  }
  removed_.clear();
  return synced.ok() ? Status::Ok() : Status::NotDurable(synced.message());
}

Status PapersLink::AddPaper(FileSystem& fs, const PaperOwner& owner, const std::string& source,
                            uint64_t most_bytes, PaperEntry* added) {
  if (!loaded_) return Status::Corruption("the papers index cannot be read: " + problem_);
  // The index on the disk is the link's own as loaded or last saved (the program holds the
  // table): the paper is added to it as it stands.
  Status status = thb::AddPaper(fs, table_path_, owner, source, most_bytes, added);
  if (!status.ok() && !status.IsNotDurable()) return status;
  on_disk_.entries.push_back(*added);
  std::erase(removed_, added->stored);
  index_.entries.push_back(*added);
  ++changes_;
  return status;
}

Status PapersLink::RemovePaper(FileSystem& fs, const PaperOwner& owner, std::string_view name,
                               std::string* kept_as) {
  kept_as->clear();
  if (!loaded_) return Status::Corruption("the papers index cannot be read: " + problem_);
  const auto found =
      std::find_if(index_.entries.begin(), index_.entries.end(), [&](const PaperEntry& e) {
        return e.BelongsTo(owner.subject, owner.text) && (e.shown == name || e.stored == name);
      });
  if (found == index_.entries.end()) {
    return Status::NotFound("the record has no paper of that name");
  }
  const PaperEntry entry = *found;
  const auto names = [&entry](const PaperEntry& e) { return e.stored == entry.stored; };
  const bool shared = std::count_if(index_.entries.begin(), index_.entries.end(), names) > 1;
  const auto on_disk = std::find_if(on_disk_.entries.begin(), on_disk_.entries.end(), names);
  Status status = Status::Ok();
  if (!shared && on_disk != on_disk_.entries.end()) {
    // Named on the disk by the text the record had when the table was last saved.
    const PaperOwner saved{on_disk->subject, on_disk->record_text};
    status = thb::RemovePaper(fs, table_path_, saved, entry.stored, kept_as);
    if (!status.ok() && !status.IsNotDurable()) return status;
    on_disk_.entries.erase(on_disk);
  } else {
    Touch();  // the index on the disk loses it with the next save; the file stays for the other
  }
  index_.entries.erase(found);
  ++changes_;
  return status;
}

void PapersLink::DropPending(FileSystem& fs) const {
  fs.Remove(JoinPath(folder_, kPendingPapersIndexName)).IgnoreError();
}

}  // namespace thb

#include "table/table_backups.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "table/table_file.h"

namespace thb {
namespace {

constexpr std::string_view kNamePrefix = "THBTable_";
constexpr std::string_view kNameSuffix = ".FIL";
// "YYYY-MM-DD_HH-MM-SS"
constexpr size_t kStampLength = 19;

bool ReadNumber(std::string_view text, int* value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// The folder's permissions follow the table's: its owner may always enter and write it; the
// group and others may look in only where they may read the table.
uint32_t FolderModeFor(uint32_t table_mode) {
  constexpr uint32_t kOwnerAll = 0700;
  constexpr uint32_t kGroupRead = 040, kGroupEnter = 010;
  constexpr uint32_t kOthersRead = 04, kOthersEnter = 01;
  uint32_t mode = kOwnerAll;
  if (table_mode & kGroupRead) mode |= kGroupRead | kGroupEnter;
  if (table_mode & kOthersRead) mode |= kOthersRead | kOthersEnter;
  return mode;
}

// Makes the folder where it is missing; refuses a name that is anything but a folder of its own
// (a file, or a symbolic link that would lead the backups elsewhere).
Status ReadyFolder(FileSystem& fs, const std::string& folder, const std::string& table_path) {
  FileInfo info;
  Status status = fs.Inspect(folder, &info);
  if (status.IsNotFound()) {
    status = fs.MakeDirectory(folder);
    if (!status.ok()) return status;
    FileInfo table;
    if (fs.Inspect(table_path, &table).ok())
      fs.SetMode(folder, FolderModeFor(table.mode)).IgnoreError();
    return Status::Ok();
  }
  if (!status.ok()) return status;
  std::string resolved;
  if (!fs.ResolveLinks(folder, &resolved).ok() || resolved != folder) {
    return Status::Invalid(folder + " is a link, not a folder of its own");
  }
  if (info.kind != FileInfo::Kind::kDirectory) return Status::Invalid(folder + " is not a folder");
  return Status::Ok();
}

// The next name for a save at `now`: behind every generation of the same second, even where
// older ones of it were removed, so that the names keep the order of the saves.
std::string FreeName(FileSystem& fs, const std::string& folder, const CalendarTime& now) {
  std::vector<BackupGeneration> generations;
  int last = 0;
  if (ListBackups(fs, folder, &generations).ok()) {
    for (const BackupGeneration& g : generations) {
      if (g.time == now) last = std::max(last, g.sequence);
    }
  }
  for (int sequence = last + 1;; ++sequence) {
    std::string name = BackupName(now, sequence);
    if (!fs.Exists(JoinPath(folder, name))) return name;
  }
}

}  // namespace

Status ReadyFolderBesideTable(FileSystem& fs, const std::string& folder,
                              const std::string& table_path) {
  return ReadyFolder(fs, folder, table_path);
}

std::optional<int> ParseBackupGenerations(const char* value) {
  if (value == nullptr || *value == '\0') return kDefaultBackupGenerations;
  int generations = 0;
  if (!ReadNumber(value, &generations) || generations > kMostBackupGenerations) return std::nullopt;
  return generations;
}

std::string BackupName(const CalendarTime& t, int sequence) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  std::string name = std::string(kNamePrefix) + stamp;
  if (sequence > 1) name += "_" + std::to_string(sequence);
  return name + std::string(kNameSuffix);
}

std::optional<BackupGeneration> ParseBackupName(std::string_view name) {
  if (name.size() < kNamePrefix.size() + kStampLength + kNameSuffix.size()) return std::nullopt;
  if (name.substr(0, kNamePrefix.size()) != kNamePrefix) return std::nullopt;
  if (name.substr(name.size() - kNameSuffix.size()) != kNameSuffix) return std::nullopt;
  const std::string_view stamp = name.substr(kNamePrefix.size(), kStampLength);
  std::string_view rest = name.substr(kNamePrefix.size() + kStampLength);
  rest.remove_suffix(kNameSuffix.size());
  BackupGeneration generation;
  generation.name = std::string(name);
  CalendarTime& t = generation.time;
  // Where each number stands in the stamp, and what separates them.
  if (stamp[4] != '-' || stamp[7] != '-' || stamp[10] != '_' || stamp[13] != '-' ||
      stamp[16] != '-') {
    return std::nullopt;
  }
  if (!ReadNumber(stamp.substr(0, 4), &t.year) || !ReadNumber(stamp.substr(5, 2), &t.month) ||
      !ReadNumber(stamp.substr(8, 2), &t.day) || !ReadNumber(stamp.substr(11, 2), &t.hour) ||
      !ReadNumber(stamp.substr(14, 2), &t.minute) || !ReadNumber(stamp.substr(17, 2), &t.second)) {
    return std::nullopt;
  }
  if (!rest.empty()) {
    if (rest.front() != '_' || !ReadNumber(rest.substr(1), &generation.sequence) ||
        generation.sequence < 2) {
      return std::nullopt;
    }
  }
  // Only the names BackupName writes: "_02" or a leading zero is another file.
  if (BackupName(t, generation.sequence) != name) return std::nullopt;
  return generation;
}

Status BackupFolderOf(FileSystem& fs, const std::string& table_path, std::string* folder) {
  std::string resolved = table_path;
  if (fs.Exists(table_path)) {
    Status status = fs.ResolveLinks(table_path, &resolved);
    if (!status.ok()) return status;
  }
  *folder = JoinPath(ParentDirectory(resolved), kBackupFolderName);
  return Status::Ok();
}

Status ListBackups(FileSystem& fs, const std::string& folder,
                   std::vector<BackupGeneration>* generations) {
  generations->clear();
  FileInfo info;
  Status inspected = fs.Inspect(folder, &info);
  if (inspected.IsNotFound()) return Status::Ok();
  if (!inspected.ok()) return inspected;
  std::vector<std::string> names;
  if (Status status = fs.ListDirectory(folder, &names); !status.ok()) return status;
  for (const std::string& name : names) {
    if (std::optional<BackupGeneration> generation = ParseBackupName(name)) {
      generations->push_back(std::move(*generation));
    }
  }
  std::sort(generations->begin(), generations->end(),
            [](const BackupGeneration& a, const BackupGeneration& b) {
              if (a.time != b.time) return a.time < b.time;
              return a.sequence < b.sequence;
            });
  return Status::Ok();
}

BackupOutcome KeepBackupGeneration(FileSystem& fs, const std::string& table_path,
                                   const std::string& dir, const BackupPolicy& policy) {
  BackupOutcome outcome;
  if (policy.generations <= 0) return outcome;
  const std::string folder = JoinPath(dir, kBackupFolderName);
  Status status = ReadyFolder(fs, folder, table_path);
  if (status.ok()) {
    const std::string temporary = JoinPath(folder, kBackupTemporaryName);
    fs.Remove(temporary).IgnoreError();  // one left by a run that was killed
    const std::string name = FreeName(fs, folder, policy.now);
    status = fs.LinkOrCopy(table_path, temporary);
    if (status.ok()) status = fs.Rename(temporary, JoinPath(folder, name));
    if (status.ok()) {
      outcome.kept = name;
      return outcome;
    }
    fs.Remove(temporary).IgnoreError();
  }
  outcome.problem = "no backup of the old table was kept (" + status.message() + ")";
  return outcome;
}

std::string RemoveOldBackups(FileSystem& fs, const std::string& dir, const BackupPolicy& policy) {
  if (policy.generations <= 0) return "";
  const std::string folder = JoinPath(dir, kBackupFolderName);
  std::vector<BackupGeneration> generations;
  if (Status status = ListBackups(fs, folder, &generations); !status.ok()) {
    return "old backups could not be listed (" + status.message() + ")";
  }
  const size_t keep = static_cast<size_t>(policy.generations);
  std::string problem;
  for (size_t i = 0; i + keep < generations.size(); ++i) {
    const Status removed = fs.Remove(JoinPath(folder, generations[i].name));
    if (!removed.ok() && problem.empty()) {
      problem = "the old backup " + generations[i].name + " could not be removed (" +
                removed.message() + ")";
    }
  }
  return problem;
}

Status SaveTableKeepingBackup(FileSystem& fs, const std::string& dir, TableState& state,
                              const BackupPolicy& policy, BackupOutcome* outcome) {
  *outcome = BackupOutcome{};
  // The papers' new index goes first, pending: whatever moment ends the save, the next load
  // finds a table and an index that agree (papers_link.h).
  PapersLink& papers = state.papers;
  const bool with_papers = papers.SavesWith(fs, dir);
  if (with_papers) {
    if (Status pending = papers.WritePending(fs, FingerprintOf(state)); !pending.ok()) {
      return pending;
    }
  }
  std::optional<std::string> kept_in;
  Status saved =
      SaveTable(fs, dir, state, [&](const std::string& replaced, const std::string& where) {
        *outcome = KeepBackupGeneration(fs, replaced, where, policy);
        kept_in = where;
      });
  if (with_papers && !saved.ok() && !saved.IsNotDurable()) papers.DropPending(fs);
  if (saved.ok() && kept_in && !outcome->kept.empty()) {
    if (std::string problem = RemoveOldBackups(fs, *kept_in, policy); !problem.empty()) {
      outcome->problem = std::move(problem);
    }
  }
  if (with_papers && (saved.ok() || saved.IsNotDurable())) {
    if (const Status finished = papers.FinishPending(fs); !finished.ok()) {
      const std::string problem =
          "the papers index " +
          std::string(finished.IsNotDurable() ? "may not be lasting" : "waits in THBPapers.PND") +
          " (" + finished.message() + ")";
      outcome->problem = outcome->problem.empty() ? problem : outcome->problem + "; " + problem;
    }
  }
  return saved;
}

}  // namespace thb

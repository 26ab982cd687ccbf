// A record's papers: files (photos, receipts, policies) kept with one record, each a copy in
// THBPapers beside the table file (beside the file a linked table stands for, as THBBackups),
// never a link to the user's original, made with the table's permissions. The papers index
// (papers_index.h) says which record each belongs to; the table file itself is never touched.
//
// Every change keeps the folder whole: a paper is copied under THBPaper.TMP, synced and only
// then given its stored name, and the index is written as THBPapers.NEW and renamed over the
// old one; a failure at any step (a full disk among them) takes back what that change had
// done, so the folder is as it was. A paper removed is moved into THBBackups/papers, never
// deleted. All through the FileSystem seam; never touches the screen or the clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "table/papers_index.h"

namespace thb {

// The largest paper that is taken: a photo or a scanned policy is well below it, and a table's
// folder should not silently grow by a film.
inline constexpr uint64_t kMostPaperBytes = uint64_t{50} * 1024 * 1024;
inline constexpr std::string_view kRemovedPapersFolderName = "papers";  // in THBBackups

// The record papers are asked about: its subject and its text's used characters.
struct PaperOwner {
  int subject = 0;
  std::string text;
};

// THBPapers beside the file `table_path` finally stands for.
Status PapersFolderOf(FileSystem& fs, const std::string& table_path, std::string* folder);

// The index of a folder; empty (and ok) where there is no folder or no index yet. Corruption,
// with the reason, for an index that does not read.
Status ReadPapersIndex(FileSystem& fs, const std::string& folder, PapersIndex* index);

// Copies the file at `source` in as a paper of `owner`. Refused (Invalid) for a file over
// `most_bytes` and (NotRegularFile) for anything but a regular file; *added is the new entry.
Status AddPaper(FileSystem& fs, const std::string& table_path, const PaperOwner& owner,
                const std::string& source, uint64_t most_bytes, PaperEntry* added);

// Removes the paper of `owner` shown as, or stored as, `name`, moving the file into
// THBBackups/papers (*kept_as is its name there; empty where another record names the same
// file, which then stays). NotFound where the record has no such paper.
Status RemovePaper(FileSystem& fs, const std::string& table_path, const PaperOwner& owner,
                   std::string_view name, std::string* kept_as);

// Moves the stored file of `entry` out of the papers `folder` into THBBackups/papers beside it,
// under a name not taken there (*kept_as, "papers/NAME").
Status KeepRemovedPaper(FileSystem& fs, const std::string& table_path, const std::string& folder,
                        const PaperEntry& entry, std::string* kept_as);

// Copies every paper of `owner` into the directory `dir` under its shown name, with the
// table's permissions; never replaces a file there (Exists names it). *written lists the
// files written, also where a later one failed.
Status ExtractPapers(FileSystem& fs, const std::string& table_path, const PaperOwner& owner,
                     const std::string& dir, std::vector<std::string>* written);

}  // namespace thb

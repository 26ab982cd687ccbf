// The archive `thbtool export --with-papers OUT.tar` writes: a subject's CSV and the files of
// its papers in one POSIX ustar file (as tar(1) and every archive program reads it), written here
// rather than through a library: the format is a 512-byte header before each file's bytes,
// padded to 512, and two empty blocks at the end.
//
// The names inside are made by the program: the CSV under the name the caller gives (made of
// the subject's title's letters and digits), each paper under "papers/" and its stored name,
// which the Papers column of the CSV names; no name can lead out of the directory the archive
// is unpacked in. The archive is written as OUT.tmp, synced and renamed, with the table's
// permissions; a failure leaves no OUT and no OUT.tmp. A paper is read a block at a time, so a
// large one costs no memory. All through the FileSystem seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace thb {

struct ArchiveMember {
  std::string name;    // inside the archive: letters, digits, "._-/" only, at most 99 bytes
  std::string bytes;   // its content, where `source` is empty
  std::string source;  // else the file to copy in
};

// The 512-byte ustar header of a member of `size` bytes, changed at `seconds` since 1970.
std::string TarHeader(const std::string& name, uint64_t size, int64_t seconds, uint32_t mode);

// Writes the archive of `members` at `out`, with `like`'s permissions (no run bits).
Status WriteTarArchive(FileSystem& fs, const std::string& out, const FileInfo& like,
                       const std::vector<ArchiveMember>& members, int64_t seconds);

}  // namespace thb

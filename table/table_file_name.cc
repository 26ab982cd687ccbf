// Finding the table file: THBTable.FIL, or the one name of any case that DOS took for it.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_file.h"
#include "table/table_file_format.h"
#include "table/table_file_parts.h"

namespace thb {
namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

using table_file_parts::OpenTableFile;

Status FindTableFile(FileSystem& fs, const std::string& dir, std::string* name) {
  *name = std::string(kTableFileName);
  if (fs.Exists(JoinPath(dir, kTableFileName))) return Status::Ok();
  std::vector<std::string> names;
  Status status = fs.ListDirectory(dir, &names);
  if (!status.ok()) return Status::NotFound(status.message());
  // Sorted, so that the same directory always gives the same answer.
  std::sort(names.begin(), names.end());
  for (const std::string& candidate : names) {
    if (SameNameIgnoringCase(candidate, kTableFileName)) {
      *name = candidate;
      return Status::Ok();
    }
  }
  return Status::NotFound(std::string(kTableFileName) + " not found");
}

Status CheckTableFile(FileSystem& fs, const std::string& dir) {
  std::string name;
  std::unique_ptr<ReadableFile> file;
  return OpenTableFile(fs, dir, &name, &file);
}

namespace table_file_parts {

// Finds the table file and opens it for reading. Only a file that is not there is not found: one
// that is there and cannot be opened (no read permission, no descriptor left) comes back with
// the system's reason, for following "make one there" would replace it.
Status OpenTableFile(FileSystem& fs, const std::string& dir, std::string* name,
                     std::unique_ptr<ReadableFile>* file) {
  Status status = FindTableFile(fs, dir, name);
  if (!status.ok()) return status;
  return fs.OpenForReading(JoinPath(dir, *name), file);
}

}  // namespace table_file_parts
}  // namespace thb

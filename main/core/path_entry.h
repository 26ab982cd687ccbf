// The line on which a file's path is typed (the papers window's "Add"), with completion of the
// names in its directory as a shell completes them: Tab puts in what all the names that begin
// with the typed part share (the whole name where only one does, with "/" after a directory);
// a second Tab, where that put nothing in, lists the names that fit. "~/" is the home
// directory. The text is kept as the file system's bytes (UTF-8), shown in code page 437.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace thb {

struct Thb;

// What Tab does to `typed`: the text completed, and the names that fit (sorted) where more
// than one does. Names starting with "." fit only a part that starts with one.
struct PathCompletion {
  std::string text;
  std::vector<std::string> names;
};
PathCompletion CompletePath(FileSystem& fs, std::string_view typed, std::string_view home);

// Where the entry is drawn: a row of the current window's interior, from a column, so wide;
// and the rows below it on which a second Tab lists names.
struct PathEntryPlace {
  int row = 1;
  int column = 1;
  int width = 40;
  int list_rows = 0;
};

// Reads a path on that row until Enter (the path, expanded) or Esc (nothing).
std::optional<std::string> EnterPath(Thb& thb, const PathEntryPlace& place,
                                     std::string_view prompt);

}  // namespace thb

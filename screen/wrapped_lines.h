// WrappedLines: a message broken into the lines of a window of a given width, at blanks where
// it can be, so that a long path or reason goes on over the next line rather than being cut.
// Pure: text in, lines out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

// `text` in lines of at most `width` characters (`width` 1 or more): each broken at its last
// blank that fits, the blank it breaks at dropped; a run with no blank to break at is cut at the
// width. Always one line at least, "" for an empty text.
std::vector<std::string> WrappedLines(std::string_view text, size_t width);

}  // namespace thb

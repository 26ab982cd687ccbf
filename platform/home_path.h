// A path typed with "~/" in front, as users of a shell write their home directory: both programs'
// path prompts take it the way the shell would, so that "~/records" is the same folder wherever
// it is typed.
#pragma once

#include <string>
#include <string_view>

namespace thb {

// "~" or "~/..." with the home directory `home` in front; any other path, or any path where the
// home directory is unknown (empty), as it is.
std::string ExpandHome(std::string_view path, std::string_view home);

}  // namespace thb

#include "platform/home_path.h"

namespace thb {

std::string ExpandHome(std::string_view path, std::string_view home) {
  if (path == "~" || path.starts_with("~/")) {
    if (home.empty()) return std::string(path);
    std::string expanded(home);
    if (!expanded.empty() && expanded.back() == '/') expanded.pop_back();
    expanded.append(path.substr(1));
    return expanded;
  }
  return std::string(path);
}

}  // namespace thb

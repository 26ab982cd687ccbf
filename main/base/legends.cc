#include "main/base/legends.h"

#include <algorithm>
#include <string>

#include "main/base/thb_state.h"

namespace thb {
namespace {

// Every legend is written this wide, so that the one shown before leaves nothing behind: the
// longest legend, or the data window's with its further keys.
constexpr size_t kLongestLegend = [] {
  size_t longest = kMoreKeysAt + kDataWindowMoreKeys.size();
  for (std::string_view legend : kLegends) longest = std::max(longest, legend.size());
  return longest;
}();
static_assert(kLegendColumn + kLongestLegend - 1 <= 80, "the legends fit an 80-column line");

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::vector<LegendKeyName> LegendKeyNames(std::string_view legend) {
  std::vector<LegendKeyName> names;
  // Each dash found is blanked in a working copy, so the next search finds the next dash.
  std::string work(legend);
  for (size_t dash = work.find('-'); dash != std::string::npos; dash = work.find('-')) {
    size_t start = dash;
    while (start > 0 && IsLetterOrDigit(work[start - 1])) --start;
    // The walk stops on the character before the name; only a blank there is left out. At the
    // very start of the text there is nothing before the name to include.
    if (start > 0 && work[start - 1] != ' ') --start;
    if (dash > start) names.push_back({start, dash - start});
    work[dash] = ' ';
  }
  return names;
}

void ShowLegend(Thb& thb, int n) {
  if (n < 1 || n > kLegendCount) return;
  const std::string_view legend = kLegends[static_cast<size_t>(n - 1)];
  const WindowDescriptor& status = thb.descriptor(kStatusWindow);
  const int row = thb.bottom_row();
  // Written as wide as the longest legend: the data defaults legend is one character longer
  // than the blank one, whose blanks would otherwise leave its last letter on the line.
  std::string written(legend);
  written.resize(std::max(written.size(), kLongestLegend), ' ');
  if (n == kLegendDataWindow)
    written.replace(kMoreKeysAt, kDataWindowMoreKeys.size(), kDataWindowMoreKeys);
  thb.video.WriteAt(row, kLegendColumn, status.attr, written);
  const std::string_view named = n == kLegendDataWindow ? std::string_view(written) : legend;
  for (const LegendKeyName& name : LegendKeyNames(named)) {
    thb.video.WriteAt(row, kLegendColumn + static_cast<int>(name.start), status.extra2,
                      named.substr(name.start, name.length));
  }
}

}  // namespace thb

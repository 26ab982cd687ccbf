#include "fields/choice_list.h"

#include <algorithm>
#include <array>

namespace thb {
namespace {

// Pop-up width: the item and 8 columns of frame, letter and margin, never under 12; and 4
// columns kept free at the screen's right edge.
constexpr int kPopupMinimumWidth = 12;
constexpr int kPopupItemMargin = 8;
constexpr int kPopupRightMargin = 4;
constexpr int kPopupFrameRows = 2;

struct Fund {
  std::string_view code;
  std::string_view name;
};
constexpr std::array<Fund, 5> kFunds = {{
    {"MF", "Mutual Fund    "},
    {"ST", "Stock          "},
    {"BF", "Bond Fund      "},
    {"MM", "Money Market   "},
    {"CD", "Cert of Deposit"},
}};
constexpr std::string_view kNoFund = "               ";

}  // namespace

size_t ChoiceList::longest_text() const {
  size_t longest = 0;
  for (const ChoiceEntry& e : entries) longest = std::max(longest, e.text.length());
  return longest;
}

ChoiceList BuildChoiceList(const ChoiceTable& table, int menu) {
  ChoiceList list;
  if (!table.MenuInUse(menu)) return list;
  list.name = table.name(menu).str();
  for (int slot : table.EntriesOf(menu)) {
    if (list.count() == kEntriesPerChoiceMenu) break;
    list.entries.push_back(table.entry(slot));
  }
  return list;
}

void WritePopupGeometry(WindowDescriptor& choice_window, size_t longest, int count,
                        int screen_columns) {
  int width = std::max<int>(kPopupMinimumWidth, static_cast<int>(longest) + kPopupItemMargin);
  choice_window.width = static_cast<uint8_t>(width);
  choice_window.height = static_cast<uint8_t>(count + kPopupFrameRows);
  choice_window.left = static_cast<uint8_t>(screen_columns - width - kPopupRightMargin);
}

std::string_view FundName(std::string_view code) {
  for (const Fund& f : kFunds) {
    if (f.code == code) return f.name;
  }
  return kNoFund;
}

}  // namespace thb

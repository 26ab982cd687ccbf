#include "main/base/message_box.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "main/base/thb_state.h"
#include "screen/keys.h"

namespace thb {
namespace {

// The box: 3 rows by 40 columns from column 2, its top three rows above the bottom row.
constexpr int kRowsAboveBottom = 3;
constexpr int kBoxColumn = 2;
constexpr int kBoxHeight = 3;
constexpr int kBoxWidth = 40;
constexpr int kTextColumn = 2;
// The box of a message of several lines: its frame, and a blank column each side of the text.
constexpr int kFrameRows = 2;
constexpr int kTextMargin = 4;

}  // namespace

void MessageBox(Thb& thb, int window, int message) {
  const bool known = message >= 0 && message < static_cast<int>(kMessages.size());
  MessageBox(thb, window, known ? kMessages[static_cast<size_t>(message)] : std::string_view());
}

void MessageBox(Thb& thb, int window, std::string_view text) {
  const WindowDescriptor& d = thb.descriptor(window);
  thb.windows.OpenWindow({.number = kMessageBoxWindowNumber,
                          .top = thb.bottom_row() - kRowsAboveBottom,
                          .left = kBoxColumn,
                          .height = kBoxHeight,
                          .width = kBoxWidth,
                          .attr = d.message_attr,
                          .border_attr = d.message_attr,
                          .style = d.border});
  if (!text.empty()) thb.windows.WriteInWindow(1, kTextColumn, text);
  thb.windows.WriteInWindow(2, kTextColumn, kHitAnyKey);
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

namespace {

// Opens the box of `lines` and a last line, as wide as the longest needs; the box is left open.
void OpenLinesBox(Thb& thb, int window, std::initializer_list<std::string_view> lines,
                  std::string_view last) {
  const WindowDescriptor& d = thb.descriptor(window);
  size_t longest = last.size();
  for (std::string_view line : lines) longest = std::max(longest, line.size());
  const int columns = thb.video.target().columns;
  const int width =
      std::clamp(static_cast<int>(longest) + kTextMargin, kBoxWidth, columns - 2 * kBoxColumn + 2);
  const int rows = static_cast<int>(lines.size()) + 1;
  const int height = rows + kFrameRows;
  thb.windows.OpenWindow(thb.bottom_row() - height + 1, kBoxColumn, height, width, d.message_attr,
                         d.message_attr, d.border, kMessageBoxWindowNumber);
  const size_t room = static_cast<size_t>(std::max(width - kTextMargin, 0));
  int row = 1;
  for (std::string_view line : lines) {
    thb.windows.WriteInWindow(row++, kTextColumn, line.substr(0, room));
  }
  thb.windows.WriteInWindow(row, kTextColumn, last.substr(0, room));
}

}  // namespace

void MessageBoxLines(Thb& thb, int window, std::initializer_list<std::string_view> lines) {
  OpenLinesBox(thb, window, lines, kHitAnyKey);
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

char MessageBoxChoice(Thb& thb, int window, std::initializer_list<std::string_view> lines,
                      std::string_view answers_line, std::string_view answers) {
  OpenLinesBox(thb, window, lines, answers_line);
  char answer = 0;
  while (answer == 0) {
    const PcKey key = thb.console.ReadKey();
    const char typed = static_cast<char>(std::toupper(key.ch));
    if (!key.extended() && answers.find(typed) != std::string_view::npos) {
      answer = typed;
    } else {
      Beep(thb.console);
    }
  }
  thb.windows.CloseWindow();
  return answer;
}

}  // namespace thb

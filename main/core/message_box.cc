#include "main/core/message_box.h"

#include "main/core/thb_state.h"

namespace thb {
namespace {

// The box: 3 rows by 40 columns from column 2, its top three rows above the bottom row.
constexpr int kRowsAboveBottom = 3;
constexpr int kBoxColumn = 2;
constexpr int kBoxHeight = 3;
constexpr int kBoxWidth = 40;
constexpr int kTextColumn = 2;

}  // namespace

void MessageBox(Thb& thb, int window, int message) {
  const bool known = message >= 0 && message < static_cast<int>(kMessages.size());
  // An unknown number becomes an empty view, so the text form writes the prompt alone.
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
  // The key is discarded, so callers cannot tell which one dismissed the box.
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

}  // namespace thb

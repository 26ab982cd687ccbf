#include "main/base/help.h"

#include "main/base/help_texts.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"

namespace thb {
namespace {

constexpr int kHelpTextColumn = 2;

// The window of descriptor 11 with `title` on its top frame line (none when empty) and the
// descriptor's name on the bottom one, the ten lines inside, until a key.
void ShowHelpText(Thb& thb, std::string_view title, const HelpTopicText& text) {
  OpenWindowFrom(thb, kHelpWindow, kHelpWindow);
  const WindowDescriptor& d = thb.descriptor(kHelpWindow);
  WriteTitleFrom(thb, kHelpWindow, Windows::kTitleBottom, d.name.view());
  if (!title.empty()) WriteTitleFrom(thb, kHelpWindow, Windows::kTitleTop, title);
  for (int line = 1; line <= kHelpLinesPerTopic; ++line) {
    thb.windows.WriteInWindow(line, kHelpTextColumn, text[static_cast<size_t>(line - 1)]);
  }
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

}  // namespace

void HelpWindow(Thb& thb, int topic) {
  if (topic < 1 || topic > kHelpTopicCount) return;
  const std::string_view title =
      topic <= kHelpTitleCount ? kHelpTitles[static_cast<size_t>(topic - 1)] : std::string_view();
  ShowHelpText(thb, title, kHelpScreens[static_cast<size_t>(topic - 1)]);
}

void HelpWindow(Thb& thb, std::string_view title, const HelpTopicText& text) {
  ShowHelpText(thb, title, text);
}

}  // namespace thb

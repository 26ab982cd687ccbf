/*
 * Topic numbers counted from 1 pick a title and ten lines out of two constant arrays; these are
 * drawn in a newly opened window, and one key read then holds the caller until the window is
 * closed.
 */
#include "main/core/help.h"

#include "main/core/help_texts.h"
#include "main/core/thb_state.h"
#include "main/core/thb_windows.h"

namespace thb {
namespace {

constexpr int kHelpTextColumn = 2;

}  // namespace

void HelpWindow(Thb& thb, int topic) {
  if (topic < 1 || topic > kHelpTopicCount) return;
  OpenWindowFrom(thb, kHelpWindow, kHelpWindow);
  const WindowDescriptor& d = thb.descriptor(kHelpWindow);
  WriteTitleFrom(thb, kHelpWindow, Windows::kTitleBottom, d.name.view());
  // Topic 12 would read index 11, one past the last of the eleven titles.
  if (topic <= kHelpTitleCount) {
    WriteTitleFrom(thb, kHelpWindow, Windows::kTitleTop,
                   kHelpTitles[static_cast<size_t>(topic - 1)]);
  }
  const HelpTopicText& text = kHelpScreens[static_cast<size_t>(topic - 1)];
  for (int line = 1; line <= kHelpLinesPerTopic; ++line) {
    thb.windows.WriteInWindow(line, kHelpTextColumn, text[static_cast<size_t>(line - 1)]);
  }
  thb.console.ReadKey();
  thb.windows.CloseWindow();
}

}  // namespace thb

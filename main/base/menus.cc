#include "main/base/menus.h"

#include <algorithm>
#include <string>

#include "main/base/legends.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "table/subjects.h"

namespace thb {
namespace {

// A menu is at least this wide, and each title needs 4 columns more than its length: frame and
// bar margins.
constexpr int kMainMenuMinimumWidth = 15;
constexpr int kTitleMargins = 4;
constexpr int kTextColumn = 2;

std::string_view SubjectTitle(const Thb& thb, int subject) {
  return thb.table.definitions.subject(subject).title.view();
}

// Counts the subjects in use into the descriptor's height byte and widens its width byte to
// each title; returns the count.
int SizeToSubjects(Thb& thb, WindowDescriptor& d) {
  const int n = SubjectsInUse(thb);
  d.height = static_cast<uint8_t>(n);
  for (int s = 0; s < n; ++s) {
    const int needed = static_cast<int>(SubjectTitle(thb, s).size()) + kTitleMargins;
    d.width = static_cast<uint8_t>(std::max<int>(d.width, needed));
  }
  return n;
}

void WriteSubjectTitles(Thb& thb, int n) {
  for (int s = 0; s < n; ++s) thb.windows.WriteInWindow(s + 1, kTextColumn, SubjectTitle(thb, s));
}

}  // namespace

int SubjectsInUse(const Thb& thb) {
  return SubjectsInUse(thb.table.definitions);
}

void DrawMainMenu(Thb& thb) {
  WindowDescriptor& d = thb.descriptor(kMainMenuWindow);
  d.width = kMainMenuMinimumWidth;
  const int n = SizeToSubjects(thb, d);
  // The menu's own two lines need their room as much as the titles do: with only short titles
  // "System Defaults" would otherwise run over the right frame and the shadow.
  for (std::string_view line : {kSystemDefaultsLine, kExitToDosLine}) {
    d.width =
        static_cast<uint8_t>(std::max<int>(d.width, static_cast<int>(line.size()) + kTitleMargins));
  }
  OpenWindowFrom(thb, kMainMenuWindow, kMainMenuWindow, n + 4, d.width);
  WriteSubjectTitles(thb, n);
  thb.windows.WriteInWindow(n + 1, kTextColumn, kSystemDefaultsLine);
  thb.windows.WriteInWindow(n + 2, kTextColumn, kExitToDosLine);
}

bool DrawSystemDefaultsMenu(Thb& thb) {
  // The width byte is not reset first: this menu only ever grows.
  WindowDescriptor& d = thb.descriptor(kSystemDefaultsWindow);
  const int n = SizeToSubjects(thb, d);
  const bool can_add = n < kSubjectCount;
  d.height = static_cast<uint8_t>(n + (can_add ? 3 : 2));
  OpenWindowFrom(thb, kSystemDefaultsWindow, kMainMenuWindow, d.height + 2, d.width);
  WriteTitleFrom(thb, kSystemDefaultsWindow, Windows::kTitleTop, d.name.view());
  WriteSubjectTitles(thb, n);
  thb.windows.WriteInWindow(n + 1, kTextColumn, kDeleteSubjectLine);
  thb.windows.WriteInWindow(n + 2, kTextColumn, kRenameSubjectLine);
  if (can_add) thb.windows.WriteInWindow(n + 3, kTextColumn, kAddSubjectLine);
  return can_add;
}

void DrawSubjectPickList(Thb& thb) {
  WindowDescriptor& d = thb.descriptor(kSubjectPickWindow);
  const int n = SizeToSubjects(thb, d);
  OpenWindowFrom(thb, kSubjectPickWindow, kMainMenuWindow, n + 2, d.width);
  WriteTitleFrom(thb, kSubjectPickWindow, Windows::kTitleTop, d.name.view());
  WriteSubjectTitles(thb, n);
}

void DrawChoiceNames(Thb& thb) {
  const WindowDescriptor& d = thb.descriptor(kChoiceWindow);
  OpenWindowFrom(thb, kChoiceWindow, kChoiceWindow);
  WriteTitleFrom(thb, kChoiceWindow, Windows::kTitleTop, kChoiceNamesTitle);
  const ChoiceTable& choices = thb.table.definitions.choice_table;
  const int rows = std::min(kChoiceMenuCount, d.height - 2);
  for (int b = 1; b <= rows; ++b) {
    if (choices.name(b).empty()) continue;
    std::string line(1, static_cast<char>('A' - 1 + b));
    line += ". ";
    line += choices.name(b).view();
    thb.windows.WriteInWindow(b, kTextColumn, line);
  }
}

void DrawChoiceEntries(Thb& thb, std::string_view menu_name, std::span<const ChoiceEntry> entries) {
  const WindowDescriptor& d = thb.descriptor(kChoiceWindow);
  OpenWindowFrom(thb, kChoiceWindow, kChoiceWindow);
  WriteTitleFrom(thb, kChoiceWindow, Windows::kTitleTop, menu_name);
  const int rows =
      std::min({kEntriesPerChoiceMenu, d.height - 2, static_cast<int>(entries.size())});
  for (int b = 1; b <= rows; ++b) {
    const ChoiceEntry& entry = entries[static_cast<size_t>(b - 1)];
    std::string line(entry.code.view());
    line += ". ";
    line += entry.text.view();
    thb.windows.WriteInWindow(b, kTextColumn, line);
  }
}

void OpenDataWindow(Thb& thb) {
  OpenWindowFrom(thb, kDataWindow, kDataWindow);
}

void OpenDataDefaults(Thb& thb) {
  OpenWindowFrom(thb, kDataDefaultsWindow, kDataDefaultsWindow);
  WriteTitleFrom(thb, kDataDefaultsWindow, Windows::kTitleBottom, kDataDefaultsTitle);
  ShowLegend(thb, kLegendDataDefaults);
}

}  // namespace thb

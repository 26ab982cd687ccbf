#include "main/core/main_menu.h"

#include <algorithm>
#include <string>

#include "fields/due_dates.h"
#include "main/base/help.h"
#include "main/base/help_texts.h"
#include "main/base/legends.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "main/core/data_window.h"
#include "main/core/title_letters.h"
#include "main/defaults/system_defaults.h"
#include "screen/bar_pick.h"

namespace thb {
namespace {

constexpr int kProductNameColumn = 2;
// The title-screen lines below the letters' top row t: the prompt is on row t + 13.
constexpr int kPromptRowsBelowTop = 13;
constexpr int kMemoryColumn = 60;

// The menu's keys, looked up by their code alone, without the extended flag: a typed "H" moves up
// as Up does, "P" down, "G" and "I" to the first line, "O" and "Q" to the last.
constexpr BarKey kMenuKeys[] = {
    {.code = command_key::kF1, .move = BarMove::kHelp},
    {.code = command_key::kEnter, .ends = true},
    {.code = command_key::kUp, .move = BarMove::kUp},
    {.code = command_key::kDown, .move = BarMove::kDown},
    {.code = command_key::kHome, .move = BarMove::kFirst},
    {.code = command_key::kPgUp, .move = BarMove::kFirst},
    {.code = command_key::kCtrlHome, .move = BarMove::kFirst},
    {.code = command_key::kCtrlPgUp, .move = BarMove::kFirst},
    {.code = command_key::kEnd, .move = BarMove::kLast},
    {.code = command_key::kPgDn, .move = BarMove::kLast},
    {.code = command_key::kCtrlEnd, .move = BarMove::kLast},
    {.code = command_key::kCtrlPgDn, .move = BarMove::kLast},
    {.code = command_key::kEsc, .ends = true},
};
constexpr BarPickKeys kMenuPick = {.keys = kMenuKeys};

// The row under the menu where the system shows nothing: the background's last, above the
// status area. Left alone when the menu (with many subjects) reaches down to it.
int DueLineRow(Thb& thb) {
  const WindowDescriptor& background = thb.descriptor(kBackgroundWindow);
  return background.top + background.height - 1;
}

// "3 dates due within 30 days ─ thbtool due" while the main menu is shown and any are due
// (overdue ones counted too), blanks where there are none: beyond the system's own screen, so
// on a row it leaves empty, in the background's colours.
void ShowDueLine(Thb& thb) {
  const WindowDescriptor& background = thb.descriptor(kBackgroundWindow);
  const WindowDescriptor& menu = thb.descriptor(kMainMenuWindow);
  const int row = DueLineRow(thb);
  const int menu_bottom = menu.top + menu.height + 3;  // its frame and shadow
  if (row <= menu_bottom || row >= thb.bottom_row() - 2) return;
  const LocalDate day = thb.console.Today();
  const size_t due = CountDueWithin(thb.table, {day.year, day.month, day.day}, kDefaultDueWithin);
  std::string text;
  if (due > 0) {
    // Code page 437 has no dash of that length; its line-drawing stroke stands for it.
    text = std::to_string(due) + (due == 1 ? " date" : " dates") + " due within " +
           std::to_string(kDefaultDueWithin) + " days \xC4 thbtool due";
  }
  const int width = background.width;
  std::string cells(static_cast<size_t>(width), ' ');
  if (text.size() <= cells.size()) {
    cells.replace((cells.size() - text.size()) / 2, text.size(), text);
  }
  thb.video.WriteAt(row, background.left, background.attr, cells);
}

int TitleTop(Thb& thb) {
  return thb.descriptor(kBackgroundWindow).top;
}

void ShowMemory(Thb& thb) {
  const std::string text = "memory: " + std::to_string(thb.windows.heap().TotalFree());
  thb.video.WriteAt(thb.bottom_row() - 1, kMemoryColumn, thb.descriptor(kStatusWindow).attr, text);
}

// Waits on the title screen for a key other than F1; each F1 shows the welcome help.
void WaitOnTitleScreen(Thb& thb) {
  const int row = TitleTop(thb) + kPromptRowsBelowTop;
  thb.windows.WriteCentredInWindow(row, kHitAnyKeyForMenu);
  while (ReadCommandKey(thb.console, thb.keys) == command_key::kF1) {
    HelpWindow(thb, kHelpTitleScreen);
  }
  thb.windows.WriteCentredInWindow(row, std::string(kHitAnyKeyForMenu.size(), ' '));
}

// The bar, and its removal: attributes only.
void PaintBar(Thb& thb, int selection) {
  const WindowDescriptor& d = thb.descriptor(kMainMenuWindow);
  thb.video.AttrRect(d.top + selection, d.left + 2, 1, d.width - 4, d.highlight);
}
void RemoveBar(Thb& thb, int lines) {
  const WindowDescriptor& d = thb.descriptor(kMainMenuWindow);
  thb.video.AttrRect(d.top, d.left + 2, lines + 1, d.width - 4, d.attr);
}

// The menu as the bar pick sees it: the memory figure and the bar before each key, the bar
// taken off after each key that does not end the pick.
class MainMenuView : public BarPickView {
 public:
  explicit MainMenuView(Thb& thb) : thb_(thb) {}
  // The line count is read afresh each time: the System Defaults menu may change the subjects.
  int ItemCount() override {
    lines_ = thb_.descriptor(kMainMenuWindow).height + 2;
    return lines_;
  }
  void Repaint(int selection) override {
    ShowMemory(thb_);
    PaintBar(thb_, selection);
  }
  BarKeyPress ReadKey() override { return ReadCommandBarKey(thb_.console, thb_.keys); }
  void Help() override { HelpWindow(thb_, kHelpMainMenu); }
  void AfterKey(int, uint8_t, bool ends) override {
    if (!ends) RemoveBar(thb_, lines_);
  }

 private:
  Thb& thb_;
  int lines_ = 0;
};

void RunSystemDefaultsFromMenu(Thb& thb, MainMenu& menu) {
  thb.windows.CloseWindow();
  RunSystemDefaults(thb);
  thb.windows.CloseWindow();
  ShowLegend(thb, kLegendBlank);
  DrawMainMenu(thb);
  ShowDueLine(thb);
  menu.selection = std::min(menu.selection, thb.descriptor(kMainMenuWindow).height + 2);
}

enum class MenuEnd { kExit, kBack };

// The menu loop: until Esc (back to the title screen) or Enter on "exit to DOS".
MenuEnd RunMenu(Thb& thb, MainMenu& menu) {
  MainMenuView view(thb);
  for (;;) {
    const BarPickEnd end = RunBarPick(view, kMenuPick, menu.selection);
    if (end.code == command_key::kEsc) {
      thb.windows.CloseWindow();
      return MenuEnd::kBack;
    }
    // Enter.
    const int lines = end.count;
    const int n = lines - 2;
    if (menu.selection == lines) {
      thb.windows.CloseWindow();
      return MenuEnd::kExit;
    }
    // A subject line opens that subject's data window; the bar stays on its line.
    if (menu.selection <= n) {
      RunDataWindow(thb, menu.selection - 1);
      ShowDueLine(thb);  // its records may have changed
    }
    // "System Defaults" (line n + 1) replaces the menu with its own and draws it again
    // afterwards, from the subjects as they then are; the bar keeps its line number.
    if (menu.selection == n + 1) {
      RunSystemDefaultsFromMenu(thb, menu);
      continue;
    }
    RemoveBar(thb, lines);
  }
}

}  // namespace

void DrawTitleScreen(Thb& thb) {
  OpenWindowFrom(thb, kBackgroundWindow, kBackgroundWindow);
  const int top = TitleTop(thb);
  for (size_t letter = 0; letter < kTitleLetters.size(); ++letter) {
    const int column =
        kTitleLettersColumn + static_cast<int>(letter) * (kTitleLetterWidth + kTitleLetterGap);
    for (int row = 0; row < kTitleLetterHeight; ++row) {
      std::string cells;
      for (char key : kTitleLetters[letter][static_cast<size_t>(row)]) {
        cells += static_cast<char>(TitleGlyph(key));
      }
      thb.windows.WriteInWindow(top + row, column, cells);
    }
  }
}

void StartOfScreen(Thb& thb, MainMenu& menu) {
  OpenWindowFrom(thb, kTitleWindow, kTitleWindow);
  thb.windows.WriteInWindow(1, kProductNameColumn,
                            std::string(kProductName) + std::string(kVersion));
  DrawTitleScreen(thb);
  menu.selection = 1;
  OpenStatusArea(thb);
}

void TitleScreenAndMainMenu(Thb& thb, MainMenu& menu) {
  for (;;) {
    thb.windows.BringToFront(kBackgroundWindow);
    thb.windows.CloseWindow();
    DrawTitleScreen(thb);
    menu.selection = 1;
    ShowLegend(thb, kLegendTitleScreen);
    thb.windows.BringToFront(kBackgroundWindow);
    WaitOnTitleScreen(thb);

    thb.windows.BringToFront(kStatusWindow);
    ShowLegend(thb, kLegendBlank);
    DrawMainMenu(thb);
    ShowDueLine(thb);
    menu.selection = 1;
    if (RunMenu(thb, menu) == MenuEnd::kExit) return;
  }
}

}  // namespace thb

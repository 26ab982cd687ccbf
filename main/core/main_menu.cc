#include "main/core/main_menu.h"

#include <string>

#include "main/core/data_window.h"
#include "main/core/help.h"
#include "main/core/help_texts.h"
#include "main/core/legends.h"
#include "main/core/menus.h"
#include "main/core/thb_state.h"
#include "main/core/thb_windows.h"
#include "main/core/title_letters.h"

namespace thb {
namespace {

constexpr int kProductNameColumn = 2;
// The title-screen lines below the letters' top row t: the prompt is on row t + 13.
constexpr int kPromptRowsBelowTop = 13;
constexpr int kMemoryColumn = 60;

// What a key does in the menu loop.
enum class MenuAction { kNothing, kHelp, kEnter, kUp, kDown, kFirst, kLast, kBack };

struct MenuKey {
  uint8_t code;
  MenuAction action;
};

// Codes are looked up without the extended flag.
constexpr MenuKey kMenuKeys[] = {
    {command_key::kF1, MenuAction::kHelp},        {command_key::kEnter, MenuAction::kEnter},
    {command_key::kUp, MenuAction::kUp},          {command_key::kDown, MenuAction::kDown},
    {command_key::kHome, MenuAction::kFirst},     {command_key::kPgUp, MenuAction::kFirst},
    {command_key::kCtrlHome, MenuAction::kFirst}, {command_key::kCtrlPgUp, MenuAction::kFirst},
    {command_key::kEnd, MenuAction::kLast},       {command_key::kPgDn, MenuAction::kLast},
    {command_key::kCtrlEnd, MenuAction::kLast},   {command_key::kCtrlPgDn, MenuAction::kLast},
    {command_key::kEsc, MenuAction::kBack},
};

MenuAction ActionOf(uint8_t code) {
  for (const MenuKey& key : kMenuKeys)
    if (key.code == code) return key.action;
  return MenuAction::kNothing;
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

enum class MenuEnd { kExit, kBack };

// The menu loop: until Esc (back to the title screen) or Enter on "exit to DOS".
MenuEnd RunMenu(Thb& thb, MainMenu& menu) {
  for (;;) {
    // The line count is read afresh each time: the System Defaults menu may change the subjects.
    const int n = thb.descriptor(kMainMenuWindow).height;
    const int lines = n + 2;
    ShowMemory(thb);
    PaintBar(thb, menu.selection);
    const uint8_t code = ReadCommandKey(thb.console, thb.keys);
    switch (ActionOf(code)) {
      case MenuAction::kHelp:
        HelpWindow(thb, kHelpMainMenu);
        break;
      case MenuAction::kEnter:
        if (menu.selection == lines) {
          thb.windows.CloseWindow();
          return MenuEnd::kExit;
        }
        // A subject line opens that subject's data window; the bar stays on its line.
        if (menu.selection <= n) RunDataWindow(thb, menu.selection - 1);
        // "System Defaults" (line n + 1) opens a window of its own; it arrives with the System
        // Defaults menu.
        break;
      case MenuAction::kUp:
        menu.selection = menu.selection - 1 < 1 ? lines : menu.selection - 1;
        break;
      case MenuAction::kDown:
        menu.selection = menu.selection + 1 > lines ? 1 : menu.selection + 1;
        break;
      case MenuAction::kFirst:
        menu.selection = 1;
        break;
      case MenuAction::kLast:
        menu.selection = lines;
        break;
      case MenuAction::kBack:
        thb.windows.CloseWindow();
        return MenuEnd::kBack;
      case MenuAction::kNothing:
        break;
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
  OpenWindowFrom(thb, kStatusWindow, kStatusWindow);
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
    menu.selection = 1;
    if (RunMenu(thb, menu) == MenuEnd::kExit) return;
  }
}

}  // namespace thb

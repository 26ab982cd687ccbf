// The title screen and the main subject menu of thb: the title line, the large "THB" on the
// background window, "Hit any key to access menu", and the menu of the subjects with "System
// Defaults" and "exit to DOS". Esc in the menu goes back to the title screen; picking "exit to
// DOS" returns to the shutdown.
//
// The menu tests the command-form code alone, without the extended flag, as the system always
// has: a typed "H" moves up, "P" down, "G" to the first line and "O" to the last.
#pragma once

#include <string_view>

namespace thb {

struct Thb;

inline constexpr std::string_view kProductName = "Tallyvane Holdings Book";
inline constexpr std::string_view kVersion = "  version 1.1  ";
inline constexpr std::string_view kHitAnyKeyForMenu = "Hit any key to access menu";

// The main menu's state while it runs.
struct MainMenu {
  int selection = 1;  // line of the bar, 1-based
};

// Opens the title line, the title-screen window and the status area (once, before the loop).
void StartOfScreen(Thb& thb, MainMenu& menu);

// Opens the title-screen window and draws the large letters on it.
void DrawTitleScreen(Thb& thb);

// Runs the title screen and the main menu until "exit to DOS" is picked; the menu window is
// closed on return.
void TitleScreenAndMainMenu(Thb& thb, MainMenu& menu);

}  // namespace thb

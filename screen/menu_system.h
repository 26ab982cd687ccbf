// MenuSystem: runs a program's whole interaction on the window layer — a menu bar on one row,
// pull-down menus opened from it (at most three items each) with one pull-right submenu, the
// status line on the bottom row with its key legends and lock indicators, numbered help windows
// (F1) and numbered messages, and the key reader that feeds remembered menu paths back as keys.
// Form fields, dialogs and forms (screen/form_entry.h) read their keys through it.
//
// A program declares its menus as data (screen/menu_data.h) in MenuProgram::DeclareMenus and
// binds its procedures through MenuProgram and the items' callbacks; the menu system knows
// nothing of what they do.
//
// Modes: idle mode calls the program's main handler (its work window) until F2 or F10 opens
// the menus; menu mode runs the bar and the pull-downs until Esc in the bar or a command closes
// them all. F2 reopens the menus where the last closing command was chosen (its letters are
// replayed); F10 starts at the bar afresh. Inside the menus, F2 closes them all again ("pop") and
// F10 goes back to the bar ("top"); in a form or a field outside the menus they end the entry and
// open the menus.
//
// State lives in this object for the run; it draws only through the window layer and reads keys
// only through the console.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "screen/form_entry.h"
#include "screen/menu_data.h"
#include "screen/menu_program.h"
#include "screen/windows.h"

namespace thb {

class MenuSystem {
 public:
  static constexpr int kStatusLines = 24;
  static constexpr int kStatusLength = 80;
  static constexpr int kMessages = 6;
  static constexpr size_t kMessageLength = 60;
  static constexpr int kHelpEntries = 32;
  static constexpr size_t kHelpLineLength = 50;
  static constexpr int kHelpWidth = 54;
  static constexpr size_t kPathLength = 10;
  // The number every window of the menu system opens under.
  static constexpr int kMenuWindowNumber = 20;
  // Pull-downs: cursor hidden, never hidden, raised or moved.
  static constexpr uint16_t kPullDownOptions = 0x0E80;
  // The mark of a checked item, and the markers of dialog, submenu and marked-command items.
  static constexpr uint8_t kMark = 0x10;
  static constexpr uint8_t kDialogMarker = 0xFA;
  static constexpr uint8_t kSubmenuMarker = 0xF0;
  // The character that opens the bar.
  static constexpr uint8_t kBarSign = 0xF0;
  // Timer ticks Alt must be held before its status line shows.
  static constexpr uint32_t kAltHoldTicks = 9;
  // The message beep.
  static constexpr int kMessageHertz = 100;
  static constexpr int kMessageMilliseconds = 30;

  MenuSystem(Windows& windows, MenuProgram& program);
  MenuSystem(const MenuSystem&) = delete;
  MenuSystem& operator=(const MenuSystem&) = delete;

  // --- Start and the main loop -------------------------------------------------------------
  // Starts the window layer (InitWindows), resets the tables, calls the program's DeclareMenus,
  // computes sizes, hotkeys, the bar, submenu sides and help places (error 10 when a submenu
  // fits on neither side), draws the bar, then calls StartProgram.
  void StartMenus(uint16_t attr, bool clear);
  // Runs idle and menu mode until Quit().
  void RunMenus();
  void Quit() { quit_ = true; }
  bool quit() const { return quit_; }

  // --- Declarations (in DeclareMenus) ------------------------------------------------------
  MenuSettings& settings() { return settings_; }
  // Main menus 1..4 (declared when titled) and the submenu.
  Menu& main_menu(int number) { return main_menus_.at(static_cast<size_t>(number - 1)); }
  Menu& submenu() { return submenu_; }
  int main_menu_count() const { return main_count_; }
  void SetStatusLine(int number, std::string_view text);
  void SetMessage(int number, std::string_view text);
  // The help text (lines of up to 50 characters, numbered from 1) and help window `number`
  // showing lines first..last of it.
  void SetHelpText(std::vector<std::string> lines);
  void SetHelpTopic(int number, int first_line, int last_line);
  const HelpEntry& help_entry(int number) const { return help_.at(static_cast<size_t>(number)); }
  const std::string& bar_text() const { return bar_text_; }

  // --- Status line, messages, help ---------------------------------------------------------
  // Status line `number` on the status row, with the lock indicators on.
  void ShowStatus(int number);
  // Any text on the status row; the indicators are off until the next ShowStatus.
  void ShowStatusText(uint8_t attr, std::string_view text);
  // A text on the status row in place of the status line while the next key is awaited, to say
  // what a step did; the key is taken as it always is, and the status line then comes back.
  void ShowNotice(std::string_view text) { notice_ = text; }
  // Message `number` on the status row with a beep, until Esc; then the status line returns.
  void ShowMessage(int number);
  // As ShowMessage, until Y or N is typed; returns 'Y' or 'N'.
  char AskMessage(int number);
  // Help window `number` (nothing for 0) until a key: F1 and Esc close it, any other key closes
  // it and is read next by whoever reads a key.
  void ShowHelp(int number);
  int shown_status() const { return shown_status_; }

  // --- Keys --------------------------------------------------------------------------------
  // Shows status line `status` and reads a key (or the next letter of the replay path, or the
  // last key again after ReuseKey). While waiting: lock indicators, held Alt, Idle.
  uint8_t ReadMenuKey(int status);
  uint8_t last_key() const { return last_key_; }
  bool extended() const { return extended_; }
  void SetLastKey(uint8_t key, bool extended) {
    last_key_ = key;
    extended_ = extended;
  }
  // The next ReadMenuKey returns the last key again.
  void ReuseKey() { read_new_key_ = false; }

  // For item procedures: true outside the menus; inside, the procedure is deferred until the
  // menus have closed, all menus are asked to close, and false is returned.
  bool MayRunNow();
  // Closes back to where the current menu path and `path` (menu and item letters) part, then
  // replays the rest of `path` as keys. Outside the menus it opens them and replays all of it.
  void GoToPath(std::string_view path);
  // Asks every open menu to close (the current path is kept for F2), or all but the bar.
  void CloseAllMenus();
  void CloseToBar();
  // Outside the menus, F2 or F10 ends the entry in hand and opens them; inside, F2 closes them
  // all and F10 returns to the bar. False for any other key.
  bool HandleMenuKey(uint8_t key, bool extended);
  // True while open menus (or an entry outside them) are asked to end.
  bool menus_closing() const {
    return close_all_ || close_to_bar_ || levels_to_close_ > 0 || menu_request_ != 0;
  }
  // For the program's key handler: the field or form in hand ends, as Esc from the form does,
  // without opening the menus; the key stays the last key. Cleared when the main handler is
  // next called.
  void EndEntry() { entry_ending_ = true; }
  bool entry_ending() const { return entry_ending_; }
  bool outside_menus() const { return outside_menus_; }
  const std::string& menu_path() const { return path_; }
  const std::string& replay_path() const { return replay_; }

  FormEntry& forms() { return forms_; }
  Windows& windows() { return windows_; }
  Console& console() { return windows_.video().console(); }

 private:
  friend class FormEntry;

  // What ends a pull-down's loop besides a closing request.
  enum class PullDownEnd { kEsc, kPrevious, kNext, kFirst, kLast };

  // Start-up geometry.
  void ResetTables();
  void ComputeMenu(Menu& menu, const MenuAttributes& attrs, int border_style);
  void BuildBar();
  void PlaceHelpWindows();
  void PlaceSubmenus(Menu& menu);
  int ScreenRows() const { return windows_.slot(0).height; }
  int ScreenColumns() const { return windows_.slot(0).width; }
  int StatusRow() const;

  // Modes.
  void RunIdleMode();
  void RunMenuMode();
  void DrawBar(bool highlight);
  bool HandleBarKey();
  void PullDownFromBar();
  void SelectMenu(int index);
  PullDownEnd RunMainPullDown(int index);
  PullDownEnd RunPullDown(Menu& menu, bool main);
  bool LeaveLevel();

  // Pull-downs.
  void OpenPullDown(Menu& menu);
  void DrawItem(const Menu& menu, int item, bool highlighted);
  void MoveHighlight(Menu& menu, int item);
  int NextSelectable(const Menu& menu, int from, int step) const;
  int FirstSelectable(const Menu& menu) const { return NextSelectable(menu, 0, 1); }
  int LastSelectable(const Menu& menu) const {
    return NextSelectable(menu, menu.item_count + 1, -1);
  }
  static bool Selectable(const MenuItem& item);
  void ChooseItem(Menu& menu, int item);
  void ChooseOption(Menu& menu, int item);
  void OpenSubmenu(Menu& parent, int item);
  void CallProcedure(const MenuItem& item);
  void CloseLevelWindow(int status_below);

  // Drawing on the physical screen, whatever window is being drawn into.
  void DrawOnScreen(const std::function<void(Video&)>& draw);
  void PlaceHelpWindow(HelpEntry& entry);

  // Status row.
  void WriteStatusRow(uint8_t attr, std::string_view text);
  void UpdateIndicators(bool force);
  void WatchAlt();
  void WaitForKey();
  char RunMessage(int number, bool ask);
  uint8_t ReadKeyOnly();

  Windows& windows_;
  MenuProgram& program_;
  MenuSettings settings_;
  FormEntry forms_;

  std::array<Menu, kMainMenus> main_menus_;
  Menu submenu_;
  int main_count_ = 0;
  int current_menu_ = 0;  // index into main_menus_
  std::string bar_text_;
  std::string bar_hotkeys_;

  std::array<std::string, kStatusLines + 1> status_lines_;
  std::array<std::string, kMessages + 1> messages_;
  std::array<HelpEntry, kHelpEntries + 1> help_;
  std::vector<std::string> help_lines_;

  // The status row as last written, the lock state it shows, and a held Alt.
  int shown_status_ = 0;
  std::string shown_text_;
  std::string notice_;  // ShowNotice's text, until the next key is read
  uint8_t shown_attr_ = 0;
  bool indicators_on_ = false;
  ShiftState shown_shifts_;
  bool alt_watch_ = false;
  uint32_t alt_since_ = 0;
  bool alt_line_shown_ = false;
  int alt_restore_ = 0;  // the status line a held Alt covers

  // Key state.
  uint8_t last_key_ = 0;
  bool extended_ = false;
  bool read_new_key_ = true;
  bool outside_menus_ = true;
  bool menu_mode_ = false;
  uint8_t menu_start_key_ = 0;
  uint8_t menu_request_ = 0;   // F2 or F10 asked for from an entry outside the menus
  bool entry_ending_ = false;  // the program asked the entry in hand to end
  bool quit_ = false;
  bool close_all_ = false;
  bool close_to_bar_ = false;
  int levels_to_close_ = 0;
  bool replaying_ = false;
  std::string path_;
  std::string replay_;
  MenuProcedure deferred_;
  const MenuProcedure* running_procedure_ = nullptr;

  // The pull-down a dialog opens under: its interior top and left, and the chosen item.
  Menu* open_menu_ = nullptr;
  int open_inner_top_ = 0, open_inner_left_ = 0;
  int open_item_ = 0;
};

}  // namespace thb

// The installer's menu tree as data: the four pull-down menus of the bar, their entries, which
// entry is highlighted first, their help topics, and the action each entry runs; and the Alt and
// function keys with what each does. DeclareMenuTree hands the menus to the menu system with
// each entry bound to its action.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pc_key.h"

namespace thb {

class MenuSystem;
struct Thbinst;

enum class MenuAction : uint8_t {
  kUpdateExistingFile,
  kCreateNewFile,
  kAddMenu,
  kDeleteMenu,
  kModifyMenu,
  kEpsonDefault,
  kChangePrinter,
  kStay,
  kQuit,
};

struct MenuEntrySpec {
  std::string_view text;  // its first letter chooses it
  MenuAction action;
};

struct MenuSpec {
  std::string_view title;  // its first letter opens it
  std::array<MenuEntrySpec, 3> entries;
  int entry_count;
  int first_highlighted;
  int help;
};

inline constexpr int kFilesMenu = 1;
inline constexpr int kChoiceMenusMenu = 2;
inline constexpr int kPrinterMenu = 3;
inline constexpr int kQuitMenu = 4;
inline constexpr int kUpdateEntry = 1;
inline constexpr int kCreateEntry = 2;

// clang-format off
inline constexpr std::array<MenuSpec, 4> kMenuTree = {{
    {"Files", {{{"Update existing file", MenuAction::kUpdateExistingFile},
                {"Create new file", MenuAction::kCreateNewFile}}}, 2, kUpdateEntry, 6},
    {"Choice-Menus", {{{"Add a menu", MenuAction::kAddMenu},
                       {"Delete a menu", MenuAction::kDeleteMenu},
                       {"Modify a menu", MenuAction::kModifyMenu}}}, 3, 1, 7},
    {"Printer-Defaults", {{{"Epson Default", MenuAction::kEpsonDefault},
                           {"Change Printer", MenuAction::kChangePrinter}}}, 2, 2, 14},
    {"Quit", {{{"Stay", MenuAction::kStay},
               {"Quit", MenuAction::kQuit}}}, 2, 1, 19},
}};
// clang-format on

// What an Alt key does: the menu letters it feeds in as if typed, or the work window it brings
// to the front.
struct AltKeySpec {
  uint8_t scan;
  std::string_view commands;  // empty: brings `window` to the front
  int window;
};

inline constexpr uint8_t kScanAltQ = 16;
inline constexpr uint8_t kScanAltP = 25;
inline constexpr uint8_t kScanAltI = 23;
inline constexpr uint8_t kScanAltF = 33;
inline constexpr uint8_t kScanAltX = 45;
inline constexpr uint8_t kScanAltC = 46;

// F2 and F10 are the menu system's own (pull down, go to the bar).
// clang-format off
inline constexpr std::array<AltKeySpec, 9> kAltKeys = {{
    {kScanAltF, "F", 0},
    {kScanAltC, "C", 0},
    {kScanAltP, "P", 0},
    {kScanAltQ, "Q", 0},
    {kScanAltX, "QQ", 0},   // the Quit menu, and "Quit" in it
    {kScanAltI, "", 17},
    {scan::kAlt1, "", 14},
    {scan::kAlt1 + 1, "", 15},
    {scan::kAlt1 + 2, "", 16},
}};
// clang-format on

// Declares the four menus, each entry bound to its action; "Update existing file" can be chosen
// only when a table file was present at start, and the Files menu then opens on it.
void DeclareMenuTree(MenuSystem& menus, Thbinst& thbinst);

// Makes "Update existing file" choosable: a table file has turned up where the table file is
// now read (the copy to the hard disk found one in its directory).
void EnableUpdateEntry(MenuSystem& menus);

// Runs an entry's action (its pull-down has closed).
void RunMenuAction(Thbinst& thbinst, MenuAction action);

}  // namespace thb

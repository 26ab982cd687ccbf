// The menu system's start: the tables, the program's declarations, and the geometry that follows
// from them (menu sizes and hotkeys, the bar, help window places, submenu sides).
#include <algorithm>
#include <cctype>

#include "screen/menu_system.h"

namespace thb {
namespace {

// Turns the program's menu declarations into screen positions before the first key is read.
// StartMenus drives it: it resets the tables, lets the program declare, then sizes each menu, lays
// out the bar, and places help windows and the submenu. The order matters, because the bar needs
// the menu widths and the submenu needs both its own width and the pull-down columns set by the
// bar. The setters at the end are what a program calls while declaring. Rows and columns count
// from 1.
constexpr uint8_t kMonochromeMode = 7;

uint8_t Hotkey(const MenuItem& item) {
  if (item.text.empty() || item.type == ItemType::kDisabled || item.type == ItemType::kSeparator) {
    return 0;
  }
  // The cast to unsigned char matters because toupper is undefined for negative values, which
  // characters above 127 can be.
  return static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(item.text[0])));
}

}  // namespace

// Only the monochrome-dependent attributes and the shared menu colours are set here; everything
// else keeps its member default.
MenuSettings MenuSettings::Installer(bool monochrome) {
  MenuSettings s;
  s.title_hotkey_attr = monochrome ? 0x70 : 0x74;
  s.main_attrs = {0x07, static_cast<uint8_t>(monochrome ? 0x07 : 0x0F), 0x70, 0x0E, 0x07};
  s.submenu_attrs = s.main_attrs;
  return s;
}

// The key stays in last_key_ and extended_, where RunIdleMode looks for F2 or F10 after the
// return.
void MenuProgram::RunWorkWindow(MenuSystem& menus) {
  menus.ReadMenuKey(1);
}

MenuSystem::MenuSystem(Windows& windows, MenuProgram& program)
    : windows_(windows), program_(program), forms_(*this) {}

void MenuSystem::StartMenus(uint16_t attr, bool clear) {
  // Must come first: the video mode read for the settings and the screen size used by the geometry
  // come from the window layer.
  windows_.InitWindows(attr, clear);
  ResetTables();
  settings_ = MenuSettings::Installer(windows_.video().state().video_mode == kMonochromeMode);
  program_.DeclareMenus(*this);

  main_count_ = 0;
  for (Menu& menu : main_menus_) {
    // The first untitled menu ends the bar, so with titles in menus 1 and 3 only menu 1 counts.
    if (menu.title.empty()) break;
    ++main_count_;
    ComputeMenu(menu, settings_.main_attrs, settings_.main_border_style);
  }
  ComputeMenu(submenu_, settings_.submenu_attrs, settings_.submenu_border_style);
  BuildBar();
  PlaceHelpWindows();
  for (int i = 0; i < main_count_; ++i) PlaceSubmenus(main_menus_[static_cast<size_t>(i)]);
  DrawBar(false);
  program_.StartProgram(*this);
}

// Runs before DeclareMenus so that it cannot wipe declarations. Clearing replay_ means the first
// F2 pulls down menu index 0 unless a path is set later.
void MenuSystem::ResetTables() {
  main_menus_ = {};
  submenu_ = {};
  status_lines_ = {};
  messages_ = {};
  help_ = {};
  help_lines_.clear();
  current_menu_ = 0;
  shown_status_ = 0;
  shown_text_.clear();
  indicators_on_ = false;
  last_key_ = 0;
  extended_ = false;
  read_new_key_ = true;
  outside_menus_ = true;
  menu_mode_ = false;
  menu_request_ = 0;
  quit_ = close_all_ = close_to_bar_ = replaying_ = false;
  levels_to_close_ = 0;
  path_.clear();
  replay_.clear();
  deferred_ = nullptr;
}

void MenuSystem::ComputeMenu(Menu& menu, const MenuAttributes& attrs, int border_style) {
  if (menu.title.size() > kMenuTextLength) menu.title.resize(kMenuTextLength);
  menu.item_count = 0;
  size_t longest = 0;
  menu.hotkeys.assign(kMenuItems, '\0');
  for (int i = 0; i < kMenuItems; ++i) {
    MenuItem& item = menu.items[static_cast<size_t>(i)];
    if (item.text.size() > kMenuTextLength) item.text.resize(kMenuTextLength);
    // Counts up to the last used slot, so a blank item between two others still takes a row.
    if (!item.text.empty() || item.type == ItemType::kSeparator) menu.item_count = i + 1;
    longest = std::max(longest, item.text.size());
    menu.hotkeys[static_cast<size_t>(i)] = static_cast<char>(Hotkey(item));
  }
  menu.attrs = attrs;
  menu.border_style = border_style;
  const int frame = border_style != kNoFrame ? 2 : 0;
  menu.height = menu.item_count + frame;
  // With a longest text of 10 and a frame, the width is 10 + 6 + 2 = 18. The title plays no part.
  menu.width = static_cast<int>(longest) + 6 + frame;
  // An empty menu still gets default item 1, since the upper bound is never below 1.
  menu.default_item = std::clamp(menu.default_item, 1, std::max(menu.item_count, 1));
  menu.current_item = menu.default_item;
  if (menu.kind == kRadioMenu) {
    if (menu.radio_item == 0) {
      for (int i = 1; i <= menu.item_count && menu.radio_item == 0; ++i) {
        const MenuItem& item = menu.items[static_cast<size_t>(i - 1)];
        if (item.type == ItemType::kOption && item.checked) menu.radio_item = i;
      }
    }
    if (menu.radio_item >= 1 && menu.radio_item <= menu.item_count) {
      menu.items[static_cast<size_t>(menu.radio_item - 1)].checked = true;
    }
  }
}

// The text starts with two characters, so the first menu gets column 3 and title column 4. A title
// "File" brings the length to 8 and puts the next menu at 9 and 10.
void MenuSystem::BuildBar() {
  const int columns = ScreenColumns();
  bar_text_ = " ";
  bar_text_.push_back(static_cast<char>(kBarSign));
  bar_hotkeys_.clear();
  for (int i = 0; i < main_count_; ++i) {
    Menu& menu = main_menus_[static_cast<size_t>(i)];
    const int length = static_cast<int>(bar_text_.size());
    menu.column = length + 1;
    menu.title_column = length + 2;
    bar_text_ += "  " + menu.title;
    // Shifts only the pull-down, not its title: on 80 columns a width of 18 gives at most column
    // 61, ending at 78.
    if (menu.column + menu.width > columns - 1) menu.column = std::max(1, columns - 1 - menu.width);
    menu.row = settings_.pull_down_row;
    bar_hotkeys_.push_back(
        static_cast<char>(std::toupper(static_cast<unsigned char>(menu.title[0]))));
  }
  // Pads with blanks here because the plain resize below would add NULs; that one only cuts a bar
  // that is too long.
  if (static_cast<int>(bar_text_.size()) < columns)
    bar_text_.resize(static_cast<size_t>(columns), ' ');
  bar_text_.resize(static_cast<size_t>(columns));
}

void MenuSystem::PlaceHelpWindows() {
  for (HelpEntry& entry : help_) PlaceHelpWindow(entry);
}

// Called by SetHelpTopic and again at start, so settings changed after a topic was declared still
// apply. On 25 rows with the default bottom, 10 lines give height 12 and row 22 - 12 + 1 = 11.
void MenuSystem::PlaceHelpWindow(HelpEntry& entry) {
  const int bottom = settings_.help_bottom_row > 0 ? settings_.help_bottom_row : ScreenRows() - 3;
  {
    entry.height = entry.line_count + 2;
    entry.width = kHelpWidth;
    entry.border_style = settings_.help_border_style;
    entry.border_attr = settings_.help_border_attr;
    entry.window_attr = settings_.help_window_attr;
    entry.options = settings_.help_options;
    entry.status_line = settings_.help_status_line;
    entry.column = (ScreenColumns() - kHelpWidth) / 2 + 1;
    entry.row = std::max(1, bottom - entry.height + 1);
  }
}

void MenuSystem::PlaceSubmenus(Menu& menu) {
  const int a = menu.column;
  const int b = ScreenColumns() - menu.column - menu.width + 1;
  const int w = submenu_.width;
  int fit_left = 0, fit_right = 0;
  int parent_item = 0;
  for (int i = 1; i <= menu.item_count; ++i) {
    if (menu.items[static_cast<size_t>(i - 1)].type != ItemType::kSubmenu) continue;
    parent_item = i;
    if (b >= w) ++fit_right;
    if (a >= w) ++fit_left;
    if (w > std::max(a, b) && settings_.check_submenu_fit) windows_.Error(kErrorSubmenuFit);
  }
  if (parent_item == 0) return;
  const int preferred = submenu_.preferred_side;
  // Equal counts mean both sides fit or neither does; only then does the preference decide.
  // Otherwise the side that fits wins.
  if ((preferred == kSideLeft || preferred == kSideRight) && fit_left == fit_right) {
    menu.side = preferred;
  } else {
    menu.side = fit_right < fit_left ? kSideLeft : kSideRight;
  }
  submenu_.side = menu.side;
  const int f = menu.border_style != kNoFrame ? 1 : 0;
  // Puts the submenu's top row level with the parent item: item 2 of a framed menu at row 3 gives
  // row 5, without a frame row 4.
  submenu_.row = menu.row + parent_item - (f == 0 ? 1 : 0);
  submenu_.title = menu.items[static_cast<size_t>(parent_item - 1)].text;
  if (submenu_.column == 0) {
    int column =
        menu.side == kSideLeft ? menu.column + f - w + 1 : menu.column + menu.width - f - 1;
    // When the chosen side runs off the screen, the submenu goes over its parent instead, one row
    // lower if the screen height allows.
    if (column < 1 || column + w - 1 > ScreenColumns()) {
      submenu_.row = std::min(submenu_.row + 1, ScreenRows() - submenu_.height - 1);
      column = std::min(menu.column + f + 1, ScreenColumns() - w);
    }
    submenu_.column = std::max(1, column);
  }
}

void MenuSystem::SetStatusLine(int number, std::string_view text) {
  // Slot 0 of the array is never filled; numbers out of range are ignored without an error.
  if (number < 1 || number > kStatusLines) return;
  status_lines_[static_cast<size_t>(number)] = std::string(text.substr(0, kStatusLength));
  // The line on the row is no longer this one's text: the next ShowStatus writes it again.
  if (number == shown_status_) shown_status_ = 0;
}

void MenuSystem::SetMessage(int number, std::string_view text) {
  if (number < 1 || number > kMessages) return;
  messages_[static_cast<size_t>(number)] = std::string(text.substr(0, kMessageLength));
}

void MenuSystem::SetHelpText(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    if (line.size() > kHelpLineLength) line.resize(kHelpLineLength);
  }
  help_lines_ = std::move(lines);
}

void MenuSystem::SetHelpTopic(int number, int first_line, int last_line) {
  if (number < 1 || number > kHelpEntries) return;
  HelpEntry& entry = help_[static_cast<size_t>(number)];
  entry.first_line = first_line;
  entry.last_line = last_line;
  entry.line_count = std::max(0, last_line - first_line + 1);
  PlaceHelpWindow(entry);
}

}  // namespace thb

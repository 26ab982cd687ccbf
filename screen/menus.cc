// The menu system's main loop: idle mode (the program's work window) and menu mode (the bar),
// and the requests that close several menu levels at once and replay remembered paths.
#include <algorithm>
#include <cctype>

#include "platform/pc_key.h"
#include "platform/pc_screen.h"
#include "screen/menu_system.h"

namespace thb {
void MenuSystem::RunMenus() {
  while (!quit_) {
    close_all_ = close_to_bar_ = false;
    levels_to_close_ = 0;
    if (menu_mode_) {
      RunMenuMode();
    } else {
      RunIdleMode();
    }
  }
}

void MenuSystem::RunIdleMode() {
  outside_menus_ = true;
  auto enter_menus = [this](uint8_t key) {
    menu_start_key_ = key;
    menu_request_ = 0;
    menu_mode_ = true;
  };
  while (!quit_ && !menu_mode_) {
    // A procedure that ran as the menus closed may already have asked for them again.
    if (menu_request_ != 0) {
      enter_menus(menu_request_);
      return;
    }
    entry_ending_ = false;
    program_.RunWorkWindow(*this);
    if (quit_) return;
    if (menu_request_ != 0) {
      enter_menus(menu_request_);
    } else if (extended_ && (last_key_ == scan::kF2 || last_key_ == scan::kF10)) {
      enter_menus(last_key_);
    } else if (extended_) {
      program_.HandleKey(*this);
      if (menu_request_ != 0) enter_menus(menu_request_);
    }
  }
}

void MenuSystem::RunMenuMode() {
  outside_menus_ = false;
  // An entry the program ended before belongs to no entry of the menus.
  entry_ending_ = false;
  if (menu_start_key_ == scan::kF10) {
    replaying_ = false;
    replay_.clear();
  } else {
    replaying_ = !replay_.empty();
  }
  // F2 with nothing to replay pulls the current menu down.
  bool pull_now = menu_start_key_ == scan::kF2 && replay_.empty();
  Video& video = windows_.video();
  const uint16_t cursor = video.GetCursorShape();
  path_.clear();
  while (main_count_ > 0 && !quit_) {
    video.SetCursorVisibility(PcScreen::kHiddenCursor);
    DrawBar(true);
    if (pull_now) {
      pull_now = false;
      PullDownFromBar();
    } else if (!HandleBarKey()) {
      break;
    }
    if (close_all_ || quit_) break;
    // Back at the bar: nothing further to close.
    close_to_bar_ = false;
    levels_to_close_ = 0;
  }
  DrawBar(false);
  video.SetCursorShape(cursor);
  menu_mode_ = false;
  outside_menus_ = true;
  close_all_ = close_to_bar_ = false;
  levels_to_close_ = 0;
  path_.clear();
  // A dialog opened from now on has no menu item above it.
  open_menu_ = nullptr;
  open_item_ = 0;
  if (deferred_) {
    MenuProcedure deferred = std::move(deferred_);
    entry_ending_ = false;
    deferred_ = nullptr;
    deferred(*this);
  }
}

void MenuSystem::DrawBar(bool highlight) {
  DrawOnScreen([&](Video& video) {
    const int row = settings_.bar_row;
    video.WriteAt(row, 1, settings_.bar_attr, bar_text_);
    if (highlight && current_menu_ < main_count_) {
      const Menu& menu = main_menus_[static_cast<size_t>(current_menu_)];
      video.AttrRect(row, menu.title_column, 1, static_cast<int>(menu.title.size()) + 2,
                     settings_.selected_title_attr);
    }
    for (int i = 0; i < main_count_; ++i) {
      video.AttrRect(row, main_menus_[static_cast<size_t>(i)].title_column + 1, 1, 1,
                     settings_.title_hotkey_attr);
    }
  });
}

void MenuSystem::SelectMenu(int index) {
  if (main_count_ == 0) return;
  current_menu_ = ((index % main_count_) + main_count_) % main_count_;
  DrawBar(true);
}

// One key in the bar; false when it leaves the menus.
bool MenuSystem::HandleBarKey() {
  const uint8_t key = ReadMenuKey(settings_.bar_status_line);
  if (extended_) {
    switch (key) {
      case scan::kF1:
        ShowHelp(settings_.bar_help_number);
        return true;
      case scan::kHome:
      case scan::kPgUp:
      case scan::kCtrlLeft:
      case scan::kCtrlHome:
        SelectMenu(0);
        return true;
      case scan::kLeft:
        SelectMenu(current_menu_ - 1);
        return true;
      case scan::kRight:
        SelectMenu(current_menu_ + 1);
        return true;
      case scan::kEnd:
      case scan::kPgDn:
      case scan::kCtrlRight:
      case scan::kCtrlEnd:
        SelectMenu(main_count_ - 1);
        return true;
      default:
        if (!HandleMenuKey(key, true)) program_.HandleKey(*this);
        return true;
    }
  }
  if (key == ascii::kEsc) return false;
  if (key == ascii::kEnter) {
    PullDownFromBar();
    return true;
  }
  const size_t index = bar_hotkeys_.find(static_cast<char>(std::toupper(key)));
  if (index != std::string::npos && key != 0) {
    SelectMenu(static_cast<int>(index));
    PullDownFromBar();
    return true;
  }
  program_.HandleKey(*this);
  return true;
}

// Runs the current menu's pull-down, and its neighbours' while Left and Right move along the bar.
void MenuSystem::PullDownFromBar() {
  for (;;) {
    const PullDownEnd end = RunMainPullDown(current_menu_);
    if (menus_closing()) return;
    switch (end) {
      case PullDownEnd::kEsc:
        return;
      case PullDownEnd::kPrevious:
        SelectMenu(current_menu_ - 1);
        break;
      case PullDownEnd::kNext:
        SelectMenu(current_menu_ + 1);
        break;
      case PullDownEnd::kFirst:
        SelectMenu(0);
        break;
      case PullDownEnd::kLast:
        SelectMenu(main_count_ - 1);
        break;
    }
  }
}

bool MenuSystem::MayRunNow() {
  if (outside_menus_) return true;
  deferred_ = running_procedure_ ? *running_procedure_ : MenuProcedure();
  CloseAllMenus();
  return false;
}

void MenuSystem::CloseAllMenus() {
  if (outside_menus_) return;
  // F2 reopens the menus here.
  if (!close_all_) {
    replay_ = path_;
    replaying_ = false;
  }
  close_all_ = true;
}

void MenuSystem::CloseToBar() {
  if (!outside_menus_) close_to_bar_ = true;
}

void MenuSystem::GoToPath(std::string_view path) {
  const std::string target(path.substr(0, kPathLength));
  if (outside_menus_) {
    replay_ = target;
    menu_request_ = scan::kF2;
    return;
  }
  size_t common = 0;
  while (common < path_.size() && common < target.size() && path_[common] == target[common]) {
    ++common;
  }
  levels_to_close_ = static_cast<int>(path_.size() - common);
  replay_ = target.substr(common);
  replaying_ = true;
}

bool MenuSystem::HandleMenuKey(uint8_t key, bool extended) {
  if (!extended || (key != scan::kF2 && key != scan::kF10)) return false;
  if (outside_menus_) {
    if (key == scan::kF10) replay_.clear();
    menu_request_ = key;
  } else if (key == scan::kF2) {
    CloseAllMenus();
  } else {
    CloseToBar();
  }
  return true;
}

// After a key in a menu level: true when that level must close (the count goes down by one for
// every level left).
bool MenuSystem::LeaveLevel() {
  if (close_all_ || close_to_bar_ || quit_) return true;
  if (levels_to_close_ > 0) {
    --levels_to_close_;
    return true;
  }
  return false;
}

}  // namespace thb

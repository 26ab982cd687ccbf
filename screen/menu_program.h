// MenuProgram: the seam through which the menu system (screen/menu_system.h) calls the program
// that runs on it. The program overrides what it needs; every call gets the menu system, whose
// key state (last_key(), extended()) tells which key brought it.
#pragma once

namespace thb {

class MenuSystem;

class MenuProgram {
 public:
  virtual ~MenuProgram() = default;

  // Called by StartMenus before the geometry is computed: declares menus, status lines,
  // messages, help text and settings.
  virtual void DeclareMenus(MenuSystem&) {}
  // Called by StartMenus once everything is computed.
  virtual void StartProgram(MenuSystem&) {}
  // Called again and again while a key is awaited.
  virtual void Idle(MenuSystem&) {}
  // Called with every key the menus (and forms) leave unused.
  virtual void HandleKey(MenuSystem&) {}
  // The main handler: called while no menu is open; lets the program's work window take the
  // keyboard. It must read at least one key through ReadMenuKey; when it returns, F2 or F10
  // opens the menus and any other two-byte key goes to HandleKey. The default reads one key
  // with status line 1.
  virtual void RunWorkWindow(MenuSystem& menus);
};

}  // namespace thb

// InstallerMenus: what the installer hands the menu system. Its menu tree, Alt keys, status
// lines, messages, help and form fields are declared at start (DeclareMenus, StartProgram); the
// menu system then calls back into it: the idle display while it waits for a key, the Alt and
// function keys it does not use itself, and the work window in front whenever no menu is open.
// Each menu entry's action runs once its pull-down has closed.
#pragma once

#include "screen/menu_program.h"

namespace thb {

struct Thbinst;

class InstallerMenus final : public MenuProgram {
 public:
  explicit InstallerMenus(Thbinst& thbinst) : thbinst_(thbinst) {}

  void DeclareMenus(MenuSystem& menus) override;
  void StartProgram(MenuSystem& menus) override;
  void Idle(MenuSystem& menus) override;
  void HandleKey(MenuSystem& menus) override;
  void RunWorkWindow(MenuSystem& menus) override;

 private:
  Thbinst& thbinst_;
};

}  // namespace thb

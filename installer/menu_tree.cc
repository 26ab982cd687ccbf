#include "installer/menu_tree.h"

#include "installer/choice_menu_editor.h"
#include "installer/printer_editor.h"
#include "installer/status_lines.h"
#include "installer/table_actions.h"
#include "installer/thbinst_state.h"
#include "installer/work_window_handler.h"
#include "screen/menu_system.h"

namespace thb {
namespace {

// "Stay" only closes the menu; "Quit" ends the menu system, and with it the run. The others are
// actions.
MenuProcedure ProcedureFor(Thbinst& thbinst, MenuAction action) {
  if (action == MenuAction::kStay) return [](MenuSystem& menus) { menus.CloseAllMenus(); };
  if (action == MenuAction::kQuit) return [](MenuSystem& menus) { menus.Quit(); };
  // The procedure keeps a reference to thbinst, which must outlive the menus; the action is
  // copied.
  return [&thbinst, action](MenuSystem& menus) {
    // The action runs once the pull-down has closed.
    if (!menus.MayRunNow()) return;
    RunMenuAction(thbinst, action);
  };
}

}  // namespace

void DeclareMenuTree(MenuSystem& menus, Thbinst& thbinst) {
  for (size_t m = 0; m < kMenuTree.size(); ++m) {
    const MenuSpec& wanted = kMenuTree[m];
    // Menus are numbered from 1, while the tree and the items are indexed from 0.
    Menu& menu = menus.main_menu(static_cast<int>(m) + 1);
    menu.title = std::string(wanted.title);
    menu.default_item = wanted.first_highlighted;
    menu.status_line = kStatusPullDown;
    menu.help_number = wanted.help;
    for (int i = 0; i < wanted.entry_count; ++i) {
      const MenuEntrySpec& entry = wanted.entries[static_cast<size_t>(i)];
      MenuItem& item = menu.items[static_cast<size_t>(i)];
      item.text = std::string(entry.text);
      item.type = ItemType::kCommand;
      item.procedure = ProcedureFor(thbinst, entry.action);
    }
  }
  Menu& files = menus.main_menu(kFilesMenu);
  if (!thbinst.table_file_at_start) {
    // Must follow the loop, which makes every entry a command. The highlight moves to Create so
    // that it does not start on a disabled entry.
    files.items[kUpdateEntry - 1].type = ItemType::kDisabled;
    files.default_item = kCreateEntry;
  }
}

void EnableUpdateEntry(MenuSystem& menus) {
  Menu& files = menus.main_menu(kFilesMenu);
  MenuItem& update = files.items[kUpdateEntry - 1];
  // An entry already enabled is left alone, so a repeated call does not move the highlight.
  if (update.type != ItemType::kDisabled) return;
  update.type = ItemType::kCommand;
  // The letters were worked out at start, when the entry could not be chosen.
  files.hotkeys[kUpdateEntry - 1] = update.text.front();
  files.current_item = kUpdateEntry;
}

void RunMenuAction(Thbinst& thbinst, MenuAction action) {
  switch (action) {
    case MenuAction::kUpdateExistingFile:
      UpdateFromTableFile(thbinst);
      break;
    case MenuAction::kCreateNewFile:
      CreateNewFile(thbinst.files, thbinst.directory, thbinst.table);
      thbinst.menus.ShowNotice(thbinst.table.new_file_mark ? kNewFileMade : kLoadedFileKept);
      break;
    case MenuAction::kAddMenu:
      StartChoiceForm(thbinst, FormKind::kAddMenu);
      break;
    case MenuAction::kDeleteMenu:
      thbinst.menus.ShowStatus(kStatusDeleteMenu);
      RunDeleteMenus(thbinst);
      break;
    case MenuAction::kModifyMenu:
      StartChoiceForm(thbinst, FormKind::kModifyMenu);
      break;
    case MenuAction::kEpsonDefault:
      UseEpsonDefaults(thbinst);
      break;
    case MenuAction::kChangePrinter:
      StartForm(thbinst, FormKind::kPrinter);
      break;
    case MenuAction::kStay:
    case MenuAction::kQuit:
      break;
  }
}

}  // namespace thb

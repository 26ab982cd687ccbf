#include "installer/choice_menu_editor.h"

#include <cstdio>

#include "installer/form_fields.h"
#include "installer/help_texts.h"
#include "installer/menu_tree.h"
#include "installer/status_lines.h"
#include "installer/work_window_handler.h"
#include "installer/work_windows.h"
#include "platform/pc_key.h"
#include "screen/bar_pick.h"

namespace thb {
namespace {

constexpr std::string_view kFormLabel = "5";
constexpr std::string_view kAddTitle = " Add Choice Menu ";
constexpr std::string_view kModifyTitle = " Modify Choice Menu ";
constexpr std::string_view kMenusTitle = " Menus ";
// After the editor, the Choice-Menus pull-down opens again.
constexpr std::string_view kReopenChoiceMenus = "C";

// The list's keys: the bar wraps, a letter moves it to that menu (beyond the last one: the
// message), Enter and Esc end the pick.
constexpr BarKey kMenusListKeys[] = {
    {ascii::kEnter, BarMove::kNone, true, KeyForm::kTyped},
    {ascii::kEsc, BarMove::kNone, true, KeyForm::kTyped},
    {scan::kUp, BarMove::kUp, false, KeyForm::kExtended},
    {scan::kDown, BarMove::kDown, false, KeyForm::kExtended},
    {scan::kF1, BarMove::kHelp, false, KeyForm::kExtended},
};
constexpr BarPickKeys kMenusList = {
    .keys = kMenusListKeys,
    .fold_case = true,
    .first_letter = 'A',
    .last_letter = 'Z',
    .letter_ends_as = 0,  // a letter only moves the bar
};

void ShowMessageText(MenuSystem& menus, std::string_view text) {
  menus.SetMessage(kPendingMessage, text);
  menus.ShowMessage(kPendingMessage);
}

class MenusListView final : public BarPickView {
 public:
  MenusListView(Thbinst& thbinst, int count, int status_line, int help)
      : thbinst_(thbinst), count_(count), status_line_(status_line), help_(help) {}
  int ItemCount() override { return count_; }
  void Repaint(int selection) override {
    Windows& windows = thbinst_.windows;
    const WindowRecord& w = windows.current();
    const int column = w.inner_left + 4;
    windows.video().AttrRect(w.inner_top, column, count_, kMenusListBarWidth, kMenusListAttr);
    if (count_ > 0) {
      windows.video().AttrRect(w.inner_top + selection - 1, column, 1, kMenusListBarWidth,
                               kMenusListBarAttr);
    }
  }
  BarKeyPress ReadKey() override {
    MenuSystem& menus = thbinst_.menus;
    const uint8_t code = menus.ReadMenuKey(status_line_);
    return {code, menus.extended()};
  }
  void Help() override { thbinst_.menus.ShowHelp(help_); }
  void Beep() override { ShowMessageText(thbinst_.menus, kInvalidSelectionMessage); }

 private:
  Thbinst& thbinst_;
  int count_;
  int status_line_;
  int help_;
};

void OpenMenusList(Thbinst& thbinst, int count) {
  Windows& windows = thbinst.windows;
  const ChoiceTable& table = thbinst.table.definitions.choice_table;
  const int column = thbinst.menus.main_menu(kChoiceMenusMenu).column;
  windows.OpenWindow(kMenusListTop, column, count + 4, kMenusListWidth, kMenusListAttr,
                     kMenusListAttr, kMenusListStyle, kMenusListWindow);
  windows.WriteTitle(Windows::kTitleTop, 0, kMenusListAttr, kMenusTitle);
  for (int i = 1; i <= count; ++i) {
    windows.WriteInWindow(i, 2, std::string(1, static_cast<char>('A' + i - 1)) + ".");
    windows.WriteInWindow(i, 5, table.name(i).view());
  }
}

void WriteFormLabels(Windows& windows) {
  windows.WriteInWindow(2, 2, "Menu Name:");
  for (int k = 1; k <= kEntriesPerChoiceMenu; ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "Entry # %2d:", k);
    windows.WriteInWindow(3 + k, 2, label);
  }
}

void CloseChoiceForm(Thbinst& thbinst) {
  thbinst.work.form = FormKind::kNone;
  SendFrontWindowBehind(thbinst);
}

StoreOutcome StoreChoiceCopies(Thbinst& thbinst, bool modify) {
  ChoiceTable& table = thbinst.table.definitions.choice_table;
  // An add left without a name or an entry typed adds nothing: a menu without a name is not in
  // use, and its empty entry would only take a slot.
  if (!modify && thbinst.choice.edit == MenuEdit{}) return StoreOutcome::kStored;
  return modify ? StoreMenu(table, thbinst.choice.menu, thbinst.choice.edit)
                : AddMenu(table, thbinst.choice.edit);
}

void TellStoreOutcome(MenuSystem& menus, StoreOutcome outcome) {
  if (outcome == StoreOutcome::kNoFreeMenu) ShowMessageText(menus, kAllMenusInUse);
  if (outcome == StoreOutcome::kNoRoom) ShowMessageText(menus, kNoRoomForEntries);
}

bool EndedWithEsc(const MenuSystem& menus) {
  return !menus.extended() && menus.last_key() == ascii::kEsc && !menus.menus_closing();
}

// Opens the list and runs the pick; the list stays open.
std::optional<int> RunMenusList(Thbinst& thbinst, int status_line, int help) {
  const int count = ListedMenuCount(thbinst.table.definitions.choice_table);
  OpenMenusList(thbinst, count);
  MenusListView view(thbinst, count, status_line, help);
  int selection = 1;
  const BarPickEnd end = RunBarPick(view, kMenusList, selection);
  // With no menu in use there is nothing to pick: Enter ends the pick as Esc does.
  if (end.code != ascii::kEnter || count == 0) return std::nullopt;
  return selection;
}

}  // namespace

std::optional<int> PickMenu(Thbinst& thbinst, int status_line, int help) {
  const std::optional<int> menu = RunMenusList(thbinst, status_line, help);
  thbinst.windows.CloseWindow();
  return menu;
}

void StartChoiceForm(Thbinst& thbinst, FormKind form) {
  if (form == FormKind::kAddMenu && !FreeMenuNumber(thbinst.table.definitions.choice_table)) {
    ShowMessageText(thbinst.menus, kAllMenusInUse);
    return;
  }
  // A new menu is named first: its form starts on Menu Name, wherever a Modify left the cursor.
  if (form == FormKind::kAddMenu) thbinst.work.choice_field = kMenuNameField;
  StartForm(thbinst, form);
}

void RunChoiceForm(Thbinst& thbinst) {
  Windows& windows = thbinst.windows;
  MenuSystem& menus = thbinst.menus;
  const bool modify = thbinst.work.form == FormKind::kModifyMenu;
  PrepareFormWindow(windows, kFormLabel, modify ? kModifyTitle : kAddTitle);
  WriteFormLabels(windows);
  thbinst.choice = ChoiceCopies{};
  if (modify) {
    const std::optional<int> menu = PickMenu(thbinst, kStatusModifyMenu, kHelpMenusModifying);
    if (!menu) {
      CloseChoiceForm(thbinst);
      return;
    }
    thbinst.choice.edit = LoadMenu(thbinst.table.definitions.choice_table, *menu);
    thbinst.choice.menu = *menu;
  } else if (!FreeMenuNumber(thbinst.table.definitions.choice_table)) {
    // The form ran again after an add that took the last free menu.
    ShowMessageText(menus, kAllMenusInUse);
    CloseChoiceForm(thbinst);
    return;
  }
  menus.forms().ShowFormFields(kMenuNameField, kLastEntryField);
  RunEditorForm(
      thbinst,
      [&] { menus.forms().RunForm(kMenuNameField, kLastEntryField, thbinst.work.choice_field); },
      [&] { StoreChoiceCopies(thbinst, modify); });
  const bool esc = EndedWithEsc(menus);
  TellStoreOutcome(menus, StoreChoiceCopies(thbinst, modify));
  thbinst.choice = ChoiceCopies{};
  // Unless the form was left for the menus (F2, F10, an Alt key) or another work window (Alt-I,
  // Alt-1 to Alt-3, whose key is still to be handled), they open on Choice-Menus.
  if (!menus.menus_closing() && !menus.entry_ending()) menus.GoToPath(kReopenChoiceMenus);
  if (esc) CloseChoiceForm(thbinst);
}

void RunDeleteMenus(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  for (;;) {
    const std::optional<int> menu = RunMenusList(thbinst, kStatusDeleteMenu, kHelpMenusDeleting);
    if (menu) {
      menus.SetMessage(kPendingMessage, kDeleteQuestion);
      if (menus.AskMessage(kPendingMessage) == 'Y') {
        DeleteMenu(thbinst.table.definitions.choice_table, *menu);
      }
    }
    thbinst.windows.CloseWindow();
    if (!menu) break;
  }
  menus.GoToPath(kReopenChoiceMenus);
}

}  // namespace thb

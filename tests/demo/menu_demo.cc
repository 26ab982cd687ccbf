/*
 * Declares the demo's menus, dialogs, form and help texts on a MenuSystem, and supplies the code
 * that runs behind them. DeclareMenus calls DeclareForm at its end, so one call sets up all the
 * data, while StartProgram draws the screen. Menu procedures, fields and the work window share one
 * DemoState, reached by reference or pointer, so it must live as long as the menus use it.
 * Choosing Form only raises form_wanted; RunWorkWindow sees that flag on a later call and runs the
 * form. What has run is appended to the state's log in order.
 */
#include "tests/demo/menu_demo.h"

#include "platform/pc_key.h"
#include "screen/menu_system.h"

namespace thb::demo {
namespace {

MenuItem Command(std::string text, MenuProcedure procedure) {
  return {std::move(text), ItemType::kCommand, false, 0, std::move(procedure)};
}

// The text is captured by copy and the state by reference, so the procedure still works after
// DeclareMenus has returned, as long as the DemoState exists.
MenuProcedure Log(DemoState& state, std::string what) {
  return [&state, what](MenuSystem&) { state.log.push_back(what); };
}

}  // namespace

void MenuDemo::DeclareMenus(MenuSystem& menus) {
  // The lambdas capture this name by reference, which binds them to the DemoState itself and not
  // to the local, so they stay valid after the function ends.
  DemoState& state = state_;
  Menu& file = menus.main_menu(1);
  file.title = "File";
  // Quit ends the menus directly and leaves no entry in the log, unlike New.
  file.items = {Command("New", Log(state, "new")),
                MenuItem{"Options", ItemType::kSubmenu, false, 1, {}},
                Command("Quit", [](MenuSystem& m) { m.Quit(); })};
  file.status_line = 5;
  file.help_number = 2;

  Menu& options = menus.submenu();
  options.kind = kRadioMenu;
  // Only Colour carries true, so the radio group starts with a single option set.
  options.items = {MenuItem{"Colour", ItemType::kOption, true, 0, Log(state, "colour")},
                   MenuItem{"Mono", ItemType::kOption, false, 0, Log(state, "mono")},
                   MenuItem{"Plain", ItemType::kOption, false, 0, Log(state, "plain")}};
  options.status_line = 5;
  options.help_number = 2;

  Menu& edit = menus.main_menu(2);
  edit.title = "Edit";
  // The fourth value of a dialog item is the number under which DeclareForm fills in the dialog,
  // so the two must agree.
  edit.items = {MenuItem{"Name", ItemType::kDialog, false, kNameDialog, Log(state, "name")},
                MenuItem{"Count", ItemType::kDialog, false, kCountDialog, Log(state, "count")},
                Command("Form", [&state](MenuSystem& m) {
                  // The form runs in the work window, once the menus are out of the way.
                  if (!m.MayRunNow()) return;
                  // The form is not run from inside the menus. The flag hands it to RunWorkWindow,
                  // and because both lines follow the MayRunNow test, a call that comes too early
                  // neither logs nor requests anything.
                  state.log.push_back("form");
                  state.form_wanted = true;
                })};
  edit.status_line = 5;
  edit.help_number = 3;

  menus.SetStatusLine(1, " F1-help  F2-pull  F10-top");
  menus.SetStatusLine(2,
                      " F1-help  F2-pop   LTR-cmd  ESC-return          \x1b\x1a hilight"
                      "            CR-select");
  menus.SetStatusLine(3,
                      " Alt: F-File  E-Edit                                                   "
                      "  Q-Quit");
  menus.SetStatusLine(5,
                      " F1-help  F2-pop   LTR-cmd  ESC-return          \x1b\x1a menus  "
                      "\x18\x19-hilight  CR-select");
  menus.SetStatusLine(6,
                      " F1-help  F2-pop   F10-top  ESC-restore                               "
                      "CR-enter");
  menus.SetStatusLine(7,
                      " F1-help  F2-pull  F10-top  ESC-restore                               "
                      "CR-enter");
  menus.SetStatusLine(8,
                      " F1-help  F2-pull  F10-top                                            "
                      "CR-edit");
  menus.SetStatusLine(9, " F1-return         LTR-cmd  ESC-return");
  menus.SetMessage(2, " Invalid entry - hit Esc and try again");
  // Entering 13 makes the check in DeclareForm return kUnluckyMessage, which is the number this
  // text is stored under.
  menus.SetMessage(kUnluckyMessage, " Thirteen is not a count here - hit Esc");

  menus.SetHelpText(
      {"Move the bar with the arrows and press Enter,", "or type the first letter of a menu.",
       "File: start afresh, choose the colours, or quit.",
       "Edit: change the name or the count, or fill in", "the form in the work window.",
       "Type the value and press Enter; Esc keeps the old."});
  menus.SetHelpTopic(1, 1, 2);
  menus.SetHelpTopic(2, 3, 3);
  menus.SetHelpTopic(3, 4, 5);
  menus.SetHelpTopic(4, 6, 6);
  menus.settings().bar_help_number = 1;
  DeclareForm(menus);
}

void MenuDemo::DeclareForm(MenuSystem& menus) {
  FormEntry& forms = menus.forms();
  DemoState& state = state_;
  // Builds a field with the colours, status line and help topic that the dialogs and the form have
  // in common; callers then change what differs.
  auto field = [](FieldVariable variable, FormFieldType type, int row, int column, int width,
                  int max_length, int set) {
    FormField f;
    f.variable = variable;
    f.type = type;
    f.row = row;
    f.column = column;
    f.width = width;
    f.max_length = max_length;
    f.character_set = set;
    f.normal_attr = 0x30;
    f.edit_attr = 0x5E;
    f.status_line = 7;
    f.help_number = 4;
    return f;
  };
  FormField count = field(&state.count, FormFieldType::kByte, 1, 1, 3, 3, kDigits);
  count.alignment = kAlignRight;
  // A check answers 0 to accept the value, or the number of the message to show.
  count.check = [](MenuSystem&, const FormValue& value) {
    return value.integer == kUnluckyCount ? kUnluckyMessage : 0;
  };
  forms.dialog(kNameDialog) = {
      " Name ", 0, 0, 0x70, 2, field(&state.name, FormFieldType::kText, 1, 1, 20, 30, kPrintable)};
  forms.dialog(kCountDialog) = {" Count ", 0, 0, 0x70, 2, count};

  forms.field(1) = field(&state.note, FormFieldType::kText, 2, 12, 10, 20, kPrintable);
  // A copy, so the new row and column leave the dialog's field as it was. Both copies keep the
  // pointer to state.count and the check, so 13 is refused in either place.
  forms.field(2) = count;
  forms.field(2).row = 2;
  forms.field(2).column = 30;
  forms.field(3) = field(&state.level, FormFieldType::kShortInt, 4, 12, 4, 4, kSignedDigits);
  forms.field(4) = field(&state.amount, FormFieldType::kReal, 4, 30, 8, 12, kRealChars);
  forms.field(4).decimals = 2;
  forms.field(4).alignment = kAlignRight;
  forms.field(5) = field(&state.code, FormFieldType::kChar, 6, 12, 1, 1, kPrintable);
  forms.SetCurrentFieldAttr(0x1F);
  forms.SetEnterMovesOn(true);
}

void MenuDemo::StartProgram(MenuSystem& menus) {
  Windows& windows = menus.windows();
  windows.video().WriteAt(1, 1, 0x07, "Menu demonstration      F10 opens the menus");
  windows.SetWindowOptions(0);
  // The window has to be open before DrawWorkWindow, whose rows and columns count from inside it.
  windows.OpenWindow(5, 10, 10, 44, 0x30, 0x3F, 2, kWorkWindow);
  windows.WriteTitle(Windows::kTitleTop, 0, kKeepAttributes, " Work window ");
  DrawWorkWindow(menus);
}

// The labels must keep step with the field positions in DeclareForm. "Amount:" starts at column 23
// and takes seven columns, so its field at column 30 follows directly.
void MenuDemo::DrawWorkWindow(MenuSystem& menus) {
  Windows& windows = menus.windows();
  windows.WriteInWindow(2, 2, "Note:");
  windows.WriteInWindow(2, 23, "Count:");
  windows.WriteInWindow(4, 2, "Level:");
  windows.WriteInWindow(4, 23, "Amount:");
  windows.WriteInWindow(6, 2, "Code:");
  windows.WriteInWindow(8, 2, "Edit-Form fills these in.");
  menus.forms().ShowFormFields(kFirstFormField, kLastFormField);
}

void MenuDemo::RunWorkWindow(MenuSystem& menus) {
  // With no form requested, a call reads one key and returns.
  if (!state_.form_wanted) {
    menus.ReadMenuKey(1);
    return;
  }
  // form_wanted stays set when the form is left for the menus, so the next call runs the form
  // again; form_field lives in the state to last between those calls.
  menus.forms().RunForm(kFirstFormField, kLastFormField, state_.form_field);
  // Esc leaves the form; the menus' keys leave it for the menus, which bring it back later.
  if (!menus.menus_closing() && menus.last_key() == 27 && !menus.extended()) {
    state_.form_wanted = false;
  }
  // This comes after the Esc test, which still needs the key. An ordinary key is cleared here,
  // while an extended one such as Alt-F is kept for HandleKey.
  if (!menus.menus_closing() && !menus.extended()) menus.SetLastKey(0, false);
  state_.log.push_back("form left");
}

void MenuDemo::HandleKey(MenuSystem& menus) {
  // Alt-F and Alt-E open their menus, Alt-X quits through the menus.
  if (!menus.extended()) return;
  // These are scan codes, which overlap with characters: 33 is also "!" and 45 is "-". Without the
  // extended test above, typing "!" would open File.
  switch (menus.last_key()) {
    case 33:  // Alt-F
      menus.GoToPath("F");
      break;
    case 18:  // Alt-E
      menus.GoToPath("E");
      break;
    case 45:  // Alt-X
      // The path is spelled in initial letters, File and then Quit, so renaming either entry means
      // changing it here too.
      menus.GoToPath("FQ");
      break;
    default:
      break;
  }
}

}  // namespace thb::demo

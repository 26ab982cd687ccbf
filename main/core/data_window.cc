#include "main/core/data_window.h"

#include <cstdint>

#include "main/base/help.h"
#include "main/base/help_texts.h"
#include "main/base/legends.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/core/data_window_commands.h"
#include "main/core/data_window_find.h"
#include "main/core/data_window_show.h"
#include "main/core/data_window_state.h"
#include "main/core/data_window_undo.h"
#include "main/core/list_view.h"
#include "main/core/papers_window.h"
#include "main/print/print_menu.h"
#include "main/print/print_subject.h"
#include "screen/bar_pick.h"
#include "screen/keys.h"
#include "table/table_state.h"

namespace thb {
namespace {

using Command = void (*)(Thb&, DataWindowState&);

void Help(Thb& thb, DataWindowState&) {
  HelpWindow(thb, kHelpDataWindow);
}

void Print(Thb& thb, DataWindowState&) {
  PrintMenu(thb, &PrintSubject);
}

struct CommandKey {
  uint8_t code;
  Command command;
  // Moves and help answer the code alone, as the system always did (a typed "H" goes up, ";"
  // opens help); a command that adds, changes, deletes or prints answers only the key that
  // carries it: typing "SAVE" must never delete the record shown.
  KeyForm form = KeyForm::kAny;
};

constexpr KeyForm kKey = KeyForm::kExtended;   // Ins, Del, the F-keys
constexpr KeyForm kControl = KeyForm::kTyped;  // Enter and the control characters

constexpr CommandKey kCommandKeys[] = {
    {command_key::kCtrlA, &AddRecords, kControl},
    {command_key::kF2, &AddRecords, kKey},
    {command_key::kIns, &AddRecords, kKey},
    {command_key::kCtrlD, &DeleteRecord, kControl},
    {command_key::kF6, &DeleteRecord, kKey},
    {command_key::kDel, &DeleteRecord, kKey},
    {command_key::kEnter, &ModifyRecord, kControl},
    {command_key::kF4, &ModifyRecord, kKey},
    {command_key::kCtrlP, &Print, kControl},
    {command_key::kF8, &Print, kKey},
    {command_key::kF1, &Help},
    {command_key::kHome, &FirstRecord},
    {command_key::kPgUp, &FirstRecord},
    {command_key::kCtrlHome, &FirstRecord},
    {command_key::kCtrlPgUp, &FirstRecord},
    {command_key::kUp, &PreviousRecord},
    {command_key::kEnd, &LastRecord},
    {command_key::kPgDn, &LastRecord},
    {command_key::kCtrlEnd, &LastRecord},
    {command_key::kCtrlPgDn, &LastRecord},
    {command_key::kDown, &NextRecord},
    // Beyond the system's keys: F7, a key it leaves unused, as an extended key only ("A" has
    // its code).
    {scan::kF7, &UndoLastStep, kKey},
    // The list view: F5 as a key only, so "?", whose code it shares, stays inert.
    {scan::kF5, &ListCommand, kKey},
    // The record's papers: F9 as a key only ("C" has its code).
    {scan::kF9, &PapersCommand, kKey},
};

bool FormMatches(KeyForm form, bool extended) {
  return form == KeyForm::kAny || (form == KeyForm::kExtended) == extended;
}

Command CommandOf(uint8_t code, bool extended) {
  for (const CommandKey& key : kCommandKeys)
    if (key.code == code && FormMatches(key.form, extended)) return key.command;
  return nullptr;
}

// Find is a key the system leaves unused: F3 and Shift-F3 count only as extended keys, so that
// "=" and "V", whose codes they share, stay inert; Ctrl-F only as the typed control character.
enum class FindKey { kNone, kFind, kFindNext };
constexpr uint8_t kShiftF3 = scan::kShiftF1 + (scan::kF3 - scan::kF1);
FindKey FindKeyOf(uint8_t code, bool extended) {
  if (extended && code == scan::kF3) return FindKey::kFind;
  if (extended && code == kShiftF3) return FindKey::kFindNext;
  if (!extended && code == ascii::kCtrlF) return FindKey::kFind;
  return FindKey::kNone;
}

// Leaving is the key's alone too: a typed "D" is a letter, not F10.
bool LeavesTheWindow(uint8_t code, bool extended) {
  if (extended) return code == command_key::kF10;
  return code == command_key::kCtrlX || code == command_key::kEsc;
}

size_t RecordCount(const Thb& thb, int subject) {
  const RecordList* list = thb.table.list(subject);
  return list != nullptr ? list->size() : 0;
}

// The widest count the window has shown, so that closing wipes the widest counter it wrote.
struct CounterWidth {
  size_t count = 0;
  void Saw(size_t n) { count = n > count ? n : count; }
};

}  // namespace

void RunDataWindow(Thb& thb, int subject) {
  if (subject < 0 || subject >= kSubjectCount) return;
  if (!thb.table.definitions.subject(subject).in_use()) return;
  if (thb.table.list(subject) == nullptr) NewList(thb.table, subject);

  thb.table.context.subject = subject;
  thb.editor.colour_window = kDataWindow;
  SortList(thb.table, subject);
  OpenDataWindow(thb);

  DataWindowState state;
  state.subject = subject;
  CounterWidth widest;
  const size_t count = RecordCount(thb, subject);
  widest.Saw(count);
  state.number = count > 0 ? 1 : 0;
  thb.table.context.record = 0;
  WriteRecordCounter(thb, state.number, count, false);
  ShowCurrentRecord(thb, state);
  ShowPapersMark(thb, state);

  uint8_t code = 0;
  do {
    code = ReadCommandKey(thb.console, thb.keys);
    if (const FindKey find = FindKeyOf(code, thb.keys.extended); find != FindKey::kNone) {
      FindCommand(thb, state, find == FindKey::kFindNext);
    } else if (const Command command = CommandOf(code, thb.keys.extended)) {
      // Not offered while a record is entered or another window is over the data window.
      EraseUndoKey(thb);
      ErasePapersMark(thb, state);
      command(thb, state);
    }
    const size_t now = RecordCount(thb, subject);
    widest.Saw(now);
    WriteRecordCounter(thb, state.number, now, true);
    ShowPapersMark(thb, state);
    ShowUndoKey(thb, state);
  } while (!LeavesTheWindow(code, thb.keys.extended));

  // The main menu must not take this Esc for its own.
  if (code == command_key::kEsc) thb.keys.last_key = 0;
  thb.windows.CloseWindow();
  ShowLegend(thb, kLegendBlank);
  EraseUndoKey(thb);
  ErasePapersMark(thb, state);
  EraseRecordCounter(thb, widest.count);
}

}  // namespace thb

#include "main/edit/pick_list.h"

#include "main/base/help.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "screen/bar_pick.h"
#include "screen/keys.h"

namespace thb {
namespace {

// The list's keys: Tab, Enter, Ctrl-X, Esc and Shift-Tab end it, F1 opens help, the arrows move
// the bar; Ctrl-O stands for Shift-Tab, and the letters "A" (or "a") to "L" pick the first to the
// twelfth item at once, as Enter would.
constexpr BarKey kListKeys[] = {
    {.code = editor_key::kTab, .ends = true},
    {.code = editor_key::kEnter, .ends = true},
    {.code = editor_key::kCtrlX, .ends = true},
    {.code = editor_key::kEsc, .ends = true},
    {.code = editor_key::kShiftTab, .ends = true},
    {.code = editor_key::kF1, .move = BarMove::kHelp},
};
constexpr KeyAlias kListAliases[] = {{ascii::kCtrlO, editor_key::kShiftTab}};
constexpr BarPickKeys kListPick = {.keys = kListKeys,
                                   .moves = kEditorBarMoves,
                                   .aliases = kListAliases,
                                   .first_letter = 'A',
                                   .last_letter = 'L',
                                   .letter_ends_as = editor_key::kEnter};

// The bar pick's view of a PickListIo: 0-based items, and every key left in the last key.
class PickListView : public BarPickView {
 public:
  PickListView(PickListIo& io, int count, uint8_t& last_key)
      : io_(io), count_(count), last_key_(last_key) {}
  int ItemCount() override { return count_; }
  void Repaint(int selection) override { io_.Paint(count_, selection - 1); }
  BarKeyPress ReadKey() override { return {io_.ReadKey(), false}; }
  void Help() override { io_.Help(); }
  void Beep() override { io_.Beep(); }
  void AfterKey(int, uint8_t code, bool) override { last_key_ = code; }

 private:
  PickListIo& io_;
  int count_;
  uint8_t& last_key_;
};

// The list as the program shows it: window 6's rows on the PC screen, keys from the console.
class WindowPickListIo : public PickListIo {
 public:
  explicit WindowPickListIo(Thb& thb) : thb_(thb) {}

  void Paint(int count, int current) override {
    const WindowDescriptor& w = thb_.descriptor(kChoiceWindow);
    int first_row = w.top + 1;
    int first_column = w.left + 1;
    thb_.video.AttrRect(first_row, first_column, count, w.width - 2, w.attr);
    if (count > 0)
      thb_.video.AttrRect(first_row + current, first_column + 1, 1, w.width - 4, w.highlight);
  }
  uint8_t ReadKey() override { return ReadEditorKey(thb_.console); }
  void Beep() override { thb::Beep(thb_.console); }
  void Help() override { HelpWindow(thb_, thb_.editor.help_number); }

 private:
  Thb& thb_;
};

}  // namespace

PickResult RunPickList(PickListIo& io, int count, int start, uint8_t& last_key) {
  if (count < 0) count = 0;
  int selection = start >= 0 && start < count ? start + 1 : 1;
  PickListView view(io, count, last_key);
  const BarPickEnd end = RunBarPick(view, kListPick, selection);

  PickResult result;
  result.exit_key = end.code;
  if (end.code == editor_key::kEsc) {
    last_key = 0;
  } else if (count > 0) {
    result.chosen = selection - 1;
  }
  return result;
}

int PickList(Thb& thb, int count, int start) {
  WindowPickListIo io(thb);
  PickResult result = RunPickList(io, count, start, thb.keys.last_key);
  thb.editor.last_entry_key = result.exit_key;
  return result.chosen;
}

}  // namespace thb

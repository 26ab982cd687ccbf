#include "main/fields/pick_list.h"

#include <array>

#include "main/core/help.h"
#include "main/core/menus.h"
#include "main/core/thb_state.h"
#include "screen/keys.h"

namespace thb {
namespace {

// Ctrl-O stands for Shift-Tab in the list.
constexpr uint8_t kCtrlO = ascii::kCtrlO;

// Letters pick items: "A" (or "a") the first, up to "L", the twelfth.
constexpr uint8_t kFirstPickLetter = 'A';
constexpr uint8_t kLastPickLetter = 'L';

enum class Move : uint8_t { kUp, kDown, kFirst, kLast, kHelp };
struct KeyMove {
  uint8_t key;
  Move move;
};
constexpr std::array<KeyMove, 7> kKeyMoves = {{
    {editor_key::kUp, Move::kUp},
    {editor_key::kDown, Move::kDown},
    {editor_key::kEnd, Move::kLast},
    {editor_key::kPgDn, Move::kLast},
    {editor_key::kHome, Move::kFirst},
    {editor_key::kPgUp, Move::kFirst},
    {editor_key::kF1, Move::kHelp},
}};

constexpr std::array<uint8_t, 5> kEndKeys = {editor_key::kTab, editor_key::kEnter,
                                             editor_key::kCtrlX, editor_key::kEsc,
                                             editor_key::kShiftTab};

bool IsEndKey(uint8_t key) {
  for (uint8_t k : kEndKeys) {
    if (k == key) return true;
  }
  return false;
}

// The item a letter names (0-based), or -1 for any other key.
int LetterItem(uint8_t key) {
  uint8_t upper = key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - ('a' - 'A')) : key;
  if (upper < kFirstPickLetter || upper > kLastPickLetter) return -1;
  return upper - kFirstPickLetter;
}

void Apply(PickListIo& io, Move move, int count, int& current) {
  switch (move) {
    case Move::kUp:
      current = current == 0 ? count - 1 : current - 1;
      break;
    case Move::kDown:
      current = current == count - 1 ? 0 : current + 1;
      break;
    case Move::kFirst:
      current = 0;
      break;
    case Move::kLast:
      current = count - 1;
      break;
    case Move::kHelp:
      io.Help();
      break;
  }
}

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
  int current = start >= 0 && start < count ? start : 0;
  uint8_t key = 0;
  do {
    io.Paint(count, current);
    key = io.ReadKey();
    if (key == kCtrlO) key = editor_key::kShiftTab;
    int letter = LetterItem(key);
    if (letter >= 0) {
      if (letter < count) {
        current = letter;
        key = editor_key::kEnter;
      } else {
        io.Beep();
      }
    } else if (count > 0 || key == editor_key::kF1) {
      for (const KeyMove& m : kKeyMoves) {
        if (m.key == key) Apply(io, m.move, count, current);
      }
    }
    last_key = key;
  } while (!IsEndKey(key));

  PickResult result;
  result.exit_key = key;
  if (key == editor_key::kEsc) {
    last_key = 0;
  } else if (count > 0) {
    result.chosen = current;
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

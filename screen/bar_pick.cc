/*
 * Runs a highlight-bar pick as a loop of painting, reading one key, applying it and reporting
 * back, until a key whose table entry ends it. Apply folds case first, then replaces aliases, then
 * tries picking letters, and only then looks in the key table, so each stage sees the code the one
 * before it left. The caller's selection is changed in place and is the only state carried from
 * key to key.
 */
#include "screen/bar_pick.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace thb {
namespace {

uint8_t Capital(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

bool FormMatches(KeyForm form, bool extended) {
  switch (form) {
    case KeyForm::kTyped:
      return !extended;
    case KeyForm::kExtended:
      return extended;
    case KeyForm::kAny:
      break;
  }
  return true;
}

const BarKey* EntryOf(const BarPickKeys& keys, uint8_t code, bool extended) {
  for (std::span<const BarKey> table : {keys.keys, keys.moves}) {
    for (const BarKey& key : table) {
      if (key.code == code && FormMatches(key.form, extended)) return &key;
    }
  }
  return nullptr;
}

// The line a picking letter names (1-based), or 0 for any other key.
int LetterLine(const BarPickKeys& keys, uint8_t code, bool extended) {
  if (keys.first_letter == 0 || extended) return 0;
  const uint8_t upper = Capital(code);
  if (upper < keys.first_letter || upper > keys.last_letter) return 0;
  return upper - keys.first_letter + 1;
}

// A selection outside the lines is tolerated: of 5 lines, Down from 9 gives 1 when wrapping and 5
// otherwise, while Up from 9 gives 8.
int Moved(const BarKey& key, bool wrap, int selection, int count) {
  switch (key.move) {
    case BarMove::kUp:
      if (selection <= 1) return wrap ? count : 1;
      return selection - 1;
    case BarMove::kDown:
      if (selection >= count) return wrap ? 1 : count;
      return selection + 1;
    case BarMove::kFirst:
      return 1;
    case BarMove::kLast:
      return count;
    case BarMove::kNone:
    case BarMove::kHelp:
      break;
  }
  return selection;
}

// One key's effect: the code as the table saw it, and what the view is asked to do.
struct Step {
  uint8_t code = 0;
  bool ends = false;
  bool help = false;
  bool beep = false;
};

Step Apply(const BarPickKeys& keys, BarKeyPress press, int count, int& selection) {
  Step step;
  step.code = keys.fold_case ? Capital(press.code) : press.code;
  for (const KeyAlias& alias : keys.aliases) {
    if (alias.read == step.code) {
      step.code = alias.meant;
      break;
    }
  }
  // A picking letter does not end the pick by itself: its code becomes letter_ends_as, and the
  // lookup below must find an entry for that code with `ends` set.
  if (const int line = LetterLine(keys, step.code, press.extended); line > 0) {
    if (line <= count) {
      selection = line;
      step.code = keys.letter_ends_as;
    } else {
      step.beep = true;
      return step;
    }
  }
  const BarKey* key = EntryOf(keys, step.code, press.extended);
  if (key == nullptr) return step;
  step.ends = key->ends;
  step.help = key->move == BarMove::kHelp;
  // On an empty list kLast would otherwise set the selection to 0.
  if (count > 0) selection = Moved(*key, keys.wrap, selection, count);
  return step;
}

}  // namespace

BarPickEnd RunBarPick(BarPickView& view, const BarPickKeys& keys, int& selection) {
  for (;;) {
    const int count = std::max(view.ItemCount(), 0);
    view.Repaint(selection);
    const BarKeyPress press = view.ReadKey();
    const Step step = Apply(keys, press, count, selection);
    if (step.help) view.Help();
    if (step.beep) view.Beep();
    view.AfterKey(selection, step.code, step.ends);
    // The flag is the one read with the key, even where an alias or letter has replaced the code.
    if (step.ends) return {step.code, press.extended, count};
  }
}

}  // namespace thb

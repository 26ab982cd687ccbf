// EditorState: what the input editor keeps between edits for the whole run: the keys that end an
// edit (exit set), the characters a field takes (accepted set), the window whose colours the
// field is drawn in (editor colour window), the help topic F1 opens while a field is edited, and
// the key that ended the most recent edit or pick (last entry key).
// The per-field routine sets the accepted set and the help number before each edit; callers read
// the last entry key to decide where to go next. It is apart from the last key of command-form
// reads. Plain data: it never draws and never reads a key.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "table/window_descriptor.h"

namespace thb {

// A set of 8-bit codes: editor-form keys (exit set) or characters (accepted set).
using CodeSet = std::bitset<256>;

CodeSet CodeSetOf(std::initializer_list<uint8_t> codes);
CodeSet CodeRange(uint8_t first, uint8_t last);

// The keys that end an edit while no editor of its own has replaced them: Tab, Enter, Ctrl-X,
// Esc, Shift-Tab, Up, Down.
CodeSet StandingExitSet();

// Accepted sets of the field types.
CodeSet TextCharacters();       // 32..126 and 128..254 (the code page's letters and symbols)
CodeSet DigitCharacters();      // "0".."9"
CodeSet DollarCharacters();     // "0".."9" and "."
CodeSet ShortTextCharacters();  // 32..127, the short entries of text type

// Help topics the field routines open with F1.
inline constexpr int kInputEditorHelp = 2;
inline constexpr int kDataTypesHelp = 7;
inline constexpr int kChoiceHelp = 13;

struct EditorState {
  CodeSet exit_set = StandingExitSet();
  CodeSet accepted;
  int colour_window = kDataWindow;  // the window descriptor whose colours the values take
  int help_number = kInputEditorHelp;
  uint8_t last_entry_key = 0;
  // What F9 says while the data window's record is entered ("" elsewhere): a record's papers
  // cannot open over its entry, and the key must not pass silently as if it had done nothing.
  std::string_view papers_note;
};

// The editor compares keys upper-cased, and leaves them so in the last entry key: only the
// letters a..z change.
constexpr uint8_t UpperCased(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - ('a' - 'A')) : code;
}

}  // namespace thb

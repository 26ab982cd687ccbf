// BarPick: the one highlight-bar pick of the programs. A bar stands on one of a list's lines; keys
// move it (wrapping round at the ends, or stopping there), jump it to a line, open help, beep, or
// end the pick. Every menu and list of thb (the main menu, the vertical and window picks, the
// pop-up choice list, the print menu, the layout editor's move marker) and the installer's lists
// run through RunBarPick.
//
// What is the same for every pick lives here: the selection, the wrap, typed letters that pick a
// line, the help key, the order of painting and reading. What differs is handed in:
//   - BarPickKeys, plain data of each menu: which codes do what, in which key form, whether
//     letters are folded to capitals, which letters pick lines, which codes stand for others.
//     A menu's quirks (a typed "P" acting as Down where the extended flag is not looked at) are
//     entries of its table, not code.
//   - BarPickView, a small seam the caller implements: how many lines there are, how the bar is
//     painted, how a key is read, what help and the beep are. RunBarPick itself never opens or
//     closes a window (a view may) and knows nothing of the table or of either program's state.
// AreaPickView is the view of the common case: lines in a rectangle of the screen, painted by
// attributes only.
#pragma once

#include <cstdint>
#include <span>

#include "platform/console.h"
#include "screen/keys.h"
#include "screen/video.h"

namespace thb {

// What a key does to the bar.
enum class BarMove : uint8_t {
  kNone,
  kUp,     // one line up; from the first line to the last (unless the pick does not wrap)
  kDown,   // one line down; from the last line to the first (unless the pick does not wrap)
  kFirst,  // to line 1
  kLast,   // to the last line
  kHelp,   // the view's help; the bar stays
};

// Which of the keys sharing a code an entry is for.
enum class KeyForm : uint8_t {
  kAny,       // the code alone: a typed "H" and the Up key alike
  kTyped,     // an ordinary character only
  kExtended,  // an extended key only
};

// One entry of a menu's key table: the key (its code as read, after case folding and aliases),
// what it does to the bar, and whether it then ends the pick.
struct BarKey {
  uint8_t code = 0;
  BarMove move = BarMove::kNone;
  bool ends = false;
  KeyForm form = KeyForm::kAny;
};

// A code read that is taken as another (Ctrl-O as Shift-Tab).
struct KeyAlias {
  uint8_t read = 0;
  uint8_t meant = 0;
};

// A menu's keys, as data. The first entry that matches a key decides (`keys`, then `moves`); a key
// no entry matches does nothing. With no lines, moves do nothing; help and the ending keys still
// work.
struct BarPickKeys {
  std::span<const BarKey> keys = {};
  std::span<const BarKey> moves =
      {};  // looked up after `keys`: a shared set such as kEditorBarMoves
  std::span<const KeyAlias> aliases = {};
  // Codes 'a'..'z' are looked up as 'A'..'Z', whatever their key form.
  bool fold_case = false;
  // Up and Down wrap round at the ends; without, they stop at the first and the last line.
  bool wrap = true;
  // Typed letters first_letter..last_letter (either case) pick lines 1, 2, ... at once and end the
  // pick as the code letter_ends_as; a letter beyond the lines beeps. 0 = no picking letters.
  uint8_t first_letter = 0;
  uint8_t last_letter = 0;
  uint8_t letter_ends_as = 0;
};

// One key as the view read it.
struct BarKeyPress {
  uint8_t code = 0;
  bool extended = false;  // command form only; editor-form codes carry no flag
};

// How the pick ended: the ending key's code (after folding, aliases and letters) and form, and
// the line count it ran with last.
struct BarPickEnd {
  uint8_t code = 0;
  bool extended = false;
  int count = 0;
};

// The seam: what differs between picks. The pick calls, for every key:
//   ItemCount(), Repaint(selection), ReadKey(), then Help() or Beep() if the key asks for it,
//   then AfterKey(selection, code, ends).
class BarPickView {
 public:
  virtual ~BarPickView() = default;
  // The number of lines, asked afresh before every key (a menu may grow while it runs).
  virtual int ItemCount() = 0;
  // Paints the bar on `selection` (1-based) before a key is read.
  virtual void Repaint(int selection) = 0;
  virtual BarKeyPress ReadKey() = 0;
  virtual void Help() {}
  virtual void Beep() {}
  // After each key is acted on, with the code as the table saw it and whether it ends the pick.
  virtual void AfterKey(int /*selection*/, uint8_t /*code*/, bool /*ends*/) {}
};

// Runs the pick from `selection` (1-based; kept in and out, not limited to the lines) until a key
// that ends it.
BarPickEnd RunBarPick(BarPickView& view, const BarPickKeys& keys, int& selection);

// The standard key readers of a view. The command form leaves the key in `keys` as every
// command-form read does; the editor form ends the program on Ctrl-C.
inline BarKeyPress ReadCommandBarKey(Console& console, KeyState& keys) {
  const uint8_t code = ReadCommandKey(console, keys);
  return {code, keys.extended};
}
inline BarKeyPress ReadEditorBarKey(Console& console) {
  return {ReadEditorKey(console), false};
}

// The bar moves of the editor-form lists: Up and Down wrap, Home and PgUp go to the first line,
// End and PgDn to the last.
inline constexpr BarKey kEditorBarMoves[] = {
    {editor_key::kUp, BarMove::kUp},      {editor_key::kDown, BarMove::kDown},
    {editor_key::kHome, BarMove::kFirst}, {editor_key::kPgUp, BarMove::kFirst},
    {editor_key::kEnd, BarMove::kLast},   {editor_key::kPgDn, BarMove::kLast},
};

// Lines in a rectangle of the screen: line n is screen row top_row + n, `width` cells from
// `column`.
struct BarPickArea {
  int top_row = 1;
  int item_count = 1;
  int column = 1;
  int width = 1;
  uint8_t normal_attr = 0x07;
  uint8_t highlight_attr = 0x70;
};

// A view over a BarPickArea: every line in the normal attribute, the selected one in the
// highlight (attributes only, the text stays). Keys come from the given reader.
template <typename Reader>
class AreaPickView : public BarPickView {
 public:
  AreaPickView(Video& video, const BarPickArea& area, Reader read)
      : video_(video), area_(area), read_(read) {}
  int ItemCount() override { return area_.item_count; }
  void Repaint(int selection) override {
    const int count = area_.item_count < 0 ? 0 : area_.item_count;
    video_.AttrRect(area_.top_row + 1, area_.column, count, area_.width, area_.normal_attr);
    if (count > 0) {
      video_.AttrRect(area_.top_row + selection, area_.column, 1, area_.width,
                      area_.highlight_attr);
    }
  }
  BarKeyPress ReadKey() override { return read_(); }

 private:
  Video& video_;
  BarPickArea area_;
  Reader read_;
};

}  // namespace thb

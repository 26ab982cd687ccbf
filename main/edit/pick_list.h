// PickList: the pop-up list of window 6 ("Choice") shared by choice fields, the field type list
// and the choice-menu name list. The caller has opened window 6 and drawn the items; the list
// moves a highlight bar over them, lets a letter A..L pick an item at once, and ends on Tab,
// Enter, Ctrl-X, Esc or Shift-Tab, leaving that key as the last entry key.
// The key loop (RunPickList) reaches the screen and keyboard only through PickListIo, so it is
// driven by scripted keys in tests; PickList wires it to the window set-up and the console. It
// never opens or closes a window and never reads the table beyond window 6's descriptor.
#pragma once

#include <cstdint>

namespace thb {

struct Thb;

class PickListIo {
 public:
  virtual ~PickListIo() = default;
  // Paints the `count` item rows in the list's window attribute, then item `current`
  // (0-based) in its highlight attribute.
  virtual void Paint(int count, int current) = 0;
  // One key in editor form; Ctrl-C never comes back: it ends the program.
  virtual uint8_t ReadKey() = 0;
  virtual void Beep() = 0;
  // Opens the help window of the current help number and waits for its key.
  virtual void Help() = 0;
};

struct PickResult {
  int chosen = -1;       // 0-based item, or -1 when Esc ended the list or it had no items
  uint8_t exit_key = 0;  // Tab, Enter, Ctrl-X, Esc or Shift-Tab (editor form)
};

// Runs the list over `count` items starting on item `start` (0-based; one outside the list
// starts on the first). Every key read is also left in `last_key`, the last key of command-form
// reads (Ctrl-O as Shift-Tab, a letter that picks as Enter); after Esc it is 0.
// A list with no items offers nothing: it waits for an ending key and chooses nothing.
PickResult RunPickList(PickListIo& io, int count, int start, uint8_t& last_key);

// The list in window 6 as the program runs it: painting from window 6's descriptor, keys from
// the console, help of the editor state's help number. Sets the last entry key and returns the
// item chosen (0-based) or -1.
int PickList(Thb& thb, int count, int start);

}  // namespace thb

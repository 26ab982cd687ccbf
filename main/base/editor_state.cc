#include "main/base/editor_state.h"

#include "screen/keys.h"

namespace thb {

CodeSet CodeSetOf(std::initializer_list<uint8_t> codes) {
  CodeSet set;
  for (uint8_t code : codes) set.set(code);
  return set;
}

CodeSet CodeRange(uint8_t first, uint8_t last) {
  CodeSet set;
  for (int code = first; code <= last; ++code) set.set(static_cast<size_t>(code));
  return set;
}

CodeSet StandingExitSet() {
  return CodeSetOf({editor_key::kTab, editor_key::kEnter, editor_key::kCtrlX, editor_key::kEsc,
                    editor_key::kShiftTab, editor_key::kUp, editor_key::kDown});
}

CodeSet TextCharacters() {
  // The code page's letters and symbols beyond ASCII as well: "Crème brûlée", "Müller". The
  // no-break space (255) is left out: it would look like a blank and sort apart from one.
  return CodeRange(32, 126) | CodeRange(128, 254);
}
CodeSet DigitCharacters() {
  return CodeRange('0', '9');
}
CodeSet DollarCharacters() {
  return DigitCharacters() | CodeSetOf({'.'});
}
CodeSet ShortTextCharacters() {
  return CodeRange(32, 127);
}

}  // namespace thb

#include "screen/keys.h"

#include <algorithm>

#include "platform/program_end.h"

namespace thb {
namespace {

// The fatal message always uses the screen as a plain 80 x 25 text area: row 25, light grey on
// black, whatever windows are open and however many rows the display has.
constexpr int kFatalRow = 25;
constexpr uint8_t kFatalAttribute = 0x07;

}  // namespace

uint8_t ReadCommandKey(Console& console, KeyState& keys) {
  const PcKey key = console.ReadKey();
  keys.extended = key.extended();
  keys.last_key = keys.extended ? key.scan : key.ch;
  return keys.last_key;
}

uint8_t ReadEditorKey(Console& console) {
  return ReadEditorKeyPress(console).code;
}

EditorKey ReadEditorKeyPress(Console& console) {
  const EditorKey key = EditorKeyOf(console.ReadKey());
  if (key.code == editor_key::kCtrlC) FatalMessage(console, kProgramTerminatedByUser);
  return key;
}

void Beep(Console& console) {
  console.Tone(kBeepHertz, kBeepMilliseconds);
}

void FatalMessage(Console& console, std::string_view text, int exit_code) {
  PcScreen& screen = console.Screen();
  const int columns = screen.columns();
  uint8_t* row = screen.page(screen.active_page()) +
                 static_cast<size_t>(kFatalRow - 1) * static_cast<size_t>(columns) * 2;
  const int length = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(columns)));
  for (int col = 0; col < columns; ++col) {
    row[col * 2] = col < length ? static_cast<uint8_t>(text[col]) : ' ';
    row[col * 2 + 1] = kFatalAttribute;
  }
  screen.set_cursor(kFatalRow, std::min(length + 1, columns));
  throw ProgramEnd{exit_code};
}

}  // namespace thb

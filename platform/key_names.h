// The PC keys by name ("F2", "Ctrl-End", "Alt-I", "Shift-Tab") and the key each typed
// character is on the PC keyboard (US layout: "a" is character 97 on scan code 30).
// Used by the key decoder, by the scripted keys of the headless console and by the key
// checker that shows the user what each key decoded to. Pure tables; no terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc_key.h"

namespace thb {

// The key a typed character gives: the character with the scan code of its key where the PC
// keyboard has one (0 for codes from 0x80, which the PC types through Alt and the keypad).
// Control codes give their Ctrl key (1 is Ctrl-A on the A key), 8 Backspace, 9 Tab, 13 Enter,
// 27 Esc, 127 Ctrl-Backspace.
PcKey TypedKey(uint8_t code);

// Alt with a letter, digit or punctuation key; nothing where the PC keyboard has none.
std::optional<PcKey> AltKey(uint8_t ascii);

// The key's name as the checker shows it: "F1", "Shift-F3", "Ctrl-PgUp", "Alt-X", "Ctrl-C",
// "Enter", "Space"; an ordinary character by itself (its CP437 code); an extended key without
// a name as "scan N".
std::string KeyName(PcKey key);

// The key a name stands for: every name KeyName gives, plus "BackTab"/"BTab" for Shift-Tab
// and a few other spellings (tmux's among them: "Escape", "PPage", "NPage", "IC", "DC").
// Names are matched exactly, letter case included, so that "end" or "up" in a key script is
// typed as text. Nothing for any other text.
std::optional<PcKey> KeyByName(std::string_view name);

}  // namespace thb

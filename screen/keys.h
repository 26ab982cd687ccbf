// Keys of the programs (thb and the installer alike): the two forms in which a key press is
// coded, the shared last key, the beep and the fatal message that ends the program. Each program
// owns one KeyState in its state object and hands it to the command-form reads.
//
// Command form: an ordinary character gives its own code, an extended key its scan code, and
// the extended flag beside the last key tells the two apart. The main menu and the data window
// test the code alone for their moves, so a typed "P" moves down as Down does, as the system
// always did; every command that adds, changes, deletes, prints or leaves looks at the flag, so
// that a typed character is never taken for a command key. Editor form: an extended key gives its
// scan code + 128 (scan codes from 128 up stay as they are), with no flag; Ctrl-C read in this form
// ends the program.
//
// Keys are read only through the Console; nothing here touches the terminal.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "platform/pc_key.h"

namespace thb {

// Codes the system tests in command form (scan codes of extended keys, characters otherwise).
namespace command_key {
inline constexpr uint8_t kCtrlA = ascii::kCtrlA;
inline constexpr uint8_t kCtrlC = ascii::kCtrlC;
inline constexpr uint8_t kCtrlD = ascii::kCtrlD;
inline constexpr uint8_t kTab = ascii::kTab;
inline constexpr uint8_t kEnter = ascii::kEnter;
inline constexpr uint8_t kShiftTab = scan::kTab;
inline constexpr uint8_t kCtrlP = ascii::kCtrlP;
inline constexpr uint8_t kCtrlX = ascii::kCtrlX;
inline constexpr uint8_t kEsc = ascii::kEsc;
inline constexpr uint8_t kF1 = scan::kF1;
inline constexpr uint8_t kF2 = scan::kF2;
inline constexpr uint8_t kF4 = scan::kF4;
inline constexpr uint8_t kF6 = scan::kF6;
inline constexpr uint8_t kF8 = scan::kF8;
inline constexpr uint8_t kF10 = scan::kF10;
inline constexpr uint8_t kHome = scan::kHome;
inline constexpr uint8_t kUp = scan::kUp;
inline constexpr uint8_t kPgUp = scan::kPgUp;
inline constexpr uint8_t kLeft = scan::kLeft;
inline constexpr uint8_t kRight = scan::kRight;
inline constexpr uint8_t kEnd = scan::kEnd;
inline constexpr uint8_t kDown = scan::kDown;
inline constexpr uint8_t kPgDn = scan::kPgDn;
inline constexpr uint8_t kIns = scan::kIns;
inline constexpr uint8_t kDel = scan::kDel;
inline constexpr uint8_t kCtrlEnd = scan::kCtrlEnd;
inline constexpr uint8_t kCtrlPgDn = scan::kCtrlPgDn;
inline constexpr uint8_t kCtrlHome = scan::kCtrlHome;
inline constexpr uint8_t kCtrlPgUp = scan::kCtrlPgUp;
}  // namespace command_key

// The editor form of an extended key: scan codes below this are lifted by it.
inline constexpr uint8_t kEditorExtendedOffset = 128;

constexpr uint8_t EditorCode(uint8_t scan) {
  return scan < kEditorExtendedOffset ? static_cast<uint8_t>(scan + kEditorExtendedOffset) : scan;
}

// Codes the system tests in editor form.
namespace editor_key {
inline constexpr uint8_t kCtrlA = command_key::kCtrlA;
inline constexpr uint8_t kCtrlC = command_key::kCtrlC;
inline constexpr uint8_t kCtrlD = command_key::kCtrlD;
inline constexpr uint8_t kBackspace = ascii::kBackspace;
inline constexpr uint8_t kTab = command_key::kTab;
inline constexpr uint8_t kEnter = command_key::kEnter;
inline constexpr uint8_t kCtrlP = command_key::kCtrlP;
inline constexpr uint8_t kCtrlX = command_key::kCtrlX;
inline constexpr uint8_t kEsc = command_key::kEsc;
inline constexpr uint8_t kShiftTab = EditorCode(command_key::kShiftTab);  // 143
inline constexpr uint8_t kF1 = EditorCode(command_key::kF1);              // 187
inline constexpr uint8_t kF2 = EditorCode(command_key::kF2);              // 188
inline constexpr uint8_t kF4 = EditorCode(command_key::kF4);              // 190
inline constexpr uint8_t kF6 = EditorCode(command_key::kF6);              // 192
inline constexpr uint8_t kF8 = EditorCode(command_key::kF8);              // 194
inline constexpr uint8_t kF10 = EditorCode(command_key::kF10);            // 196
inline constexpr uint8_t kHome = EditorCode(command_key::kHome);          // 199
inline constexpr uint8_t kUp = EditorCode(command_key::kUp);              // 200
inline constexpr uint8_t kPgUp = EditorCode(command_key::kPgUp);          // 201
inline constexpr uint8_t kLeft = EditorCode(command_key::kLeft);          // 203
inline constexpr uint8_t kRight = EditorCode(command_key::kRight);        // 205
inline constexpr uint8_t kEnd = EditorCode(command_key::kEnd);            // 207
inline constexpr uint8_t kDown = EditorCode(command_key::kDown);          // 208
inline constexpr uint8_t kPgDn = EditorCode(command_key::kPgDn);          // 209
inline constexpr uint8_t kIns = EditorCode(command_key::kIns);            // 210
inline constexpr uint8_t kDel = EditorCode(command_key::kDel);            // 211
inline constexpr uint8_t kCtrlEnd = EditorCode(command_key::kCtrlEnd);    // 245
inline constexpr uint8_t kCtrlPgDn = EditorCode(command_key::kCtrlPgDn);  // 246
inline constexpr uint8_t kCtrlHome = EditorCode(command_key::kCtrlHome);  // 247
inline constexpr uint8_t kCtrlPgUp = EditorCode(command_key::kCtrlPgUp);  // 132: stays as it is
}  // namespace editor_key

// The last key read in command form (or left by a vertical pick) and its extended flag; it lives
// for the whole run and every command-form read overwrites it.
struct KeyState {
  uint8_t last_key = 0;
  bool extended = false;
};

// The beep: 220 Hz for 100 ms.
inline constexpr int kBeepHertz = 220;
inline constexpr int kBeepMilliseconds = 100;

// The text of the fatal end from an editor-form read of Ctrl-C.
inline constexpr std::string_view kProgramTerminatedByUser = "Program terminated by user";

// Reads one key in command form into keys.last_key and keys.extended and returns the code.
// Ctrl-C is an ordinary key here.
uint8_t ReadCommandKey(Console& console, KeyState& keys);

// Reads one key in editor form and returns its code. Ctrl-C ends the program through the fatal
// message "Program terminated by user", nothing saved.
uint8_t ReadEditorKey(Console& console);

// The editor-form code of a key as the keyboard delivered it.
inline uint8_t EditorFormOf(PcKey key) {
  return key.extended() ? EditorCode(key.scan) : key.ch;
}

// A key in editor form together with how it came: from 128 up the codes of extended keys and of
// the code page's letters beyond ASCII are the same ("é" is 130, as is the extended key of scan
// code 2), and only a field that takes characters needs to tell them apart.
struct EditorKey {
  uint8_t code = 0;
  bool character = false;  // typed as a character, not an extended key
  friend bool operator==(const EditorKey&, const EditorKey&) = default;
};

inline EditorKey EditorKeyOf(PcKey key) {
  return {EditorFormOf(key), !key.extended()};
}

// The same read, keeping whether the key was a typed character.
EditorKey ReadEditorKeyPress(Console& console);

void Beep(Console& console);

// Writes the text on screen row 25 from column 1 in light grey on black, clears the rest of the
// row, leaves the cursor behind the text and ends the program (throws ProgramEnd, exit code 0
// unless another is given). Nothing is saved; main restores the terminal and leaves the line
// visible. It writes as plain console output does, over whatever windows are open: the screen is
// one 80 x 25 text area for it, so it needs nothing of the window layer.
[[noreturn]] void FatalMessage(Console& console, std::string_view text, int exit_code = 0);

}  // namespace thb

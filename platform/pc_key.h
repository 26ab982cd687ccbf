// PcKey: one key press as the PC keyboard BIOS reports it: an ordinary character (ch != 0),
// or an extended key (ch == 0) identified by its scan code. Everything above the platform
// layer sees keys only in this form, whatever the terminal sent.
#pragma once

#include <cstdint>

namespace thb {

struct PcKey {
  uint8_t ch = 0;    // character code 1..255, or 0 for an extended key
  uint8_t scan = 0;  // scan code; for an extended key the code the programs test

  bool extended() const { return ch == 0; }
  // The key with no character, known by its scan code alone.
  static constexpr PcKey Extended(uint8_t scan) { return PcKey{0, scan}; }
  friend bool operator==(const PcKey&, const PcKey&) = default;
};

}  // namespace thb

namespace thb::ascii {

// Character codes of the control keys, as an ordinary key carries them beside its scan code.
inline constexpr uint8_t kCtrlA = 1;
inline constexpr uint8_t kCtrlC = 3;
inline constexpr uint8_t kCtrlD = 4;
inline constexpr uint8_t kCtrlF = 6;
inline constexpr uint8_t kCtrlG = 7;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlEnter = 10;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kCtrlO = 15;
inline constexpr uint8_t kCtrlP = 16;
inline constexpr uint8_t kCtrlR = 18;
inline constexpr uint8_t kCtrlS = 19;
inline constexpr uint8_t kCtrlU = 21;
inline constexpr uint8_t kCtrlV = 22;
inline constexpr uint8_t kCtrlX = 24;
inline constexpr uint8_t kCtrlY = 25;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kCtrlBackspace = 127;

}  // namespace thb::ascii

namespace thb::scan {

// Scan codes as the PC keyboard BIOS reports them. Ordinary keys carry theirs beside the
// character (Enter is 13 with scan 28); extended keys carry only these.
inline constexpr uint8_t kEsc = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kTab = 15;  // also Shift-Tab, as an extended key
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kSpace = 57;

// Function keys: F1..F10 in one run, and a run of ten for each shift key.
inline constexpr uint8_t kF1 = 59;  // F1..F10 = 59..68
inline constexpr uint8_t kF2 = kF1 + 1;
inline constexpr uint8_t kF3 = kF1 + 2;
inline constexpr uint8_t kF4 = kF1 + 3;
inline constexpr uint8_t kF5 = kF1 + 4;
inline constexpr uint8_t kF6 = kF1 + 5;
inline constexpr uint8_t kF7 = kF1 + 6;
inline constexpr uint8_t kF8 = kF1 + 7;
inline constexpr uint8_t kF9 = kF1 + 8;
inline constexpr uint8_t kF10 = kF1 + 9;
inline constexpr uint8_t kShiftF1 = 84;  // Shift-F1..F10 = 84..93
inline constexpr uint8_t kCtrlF1 = 94;   // Ctrl-F1..F10 = 94..103
inline constexpr uint8_t kAltF1 = 104;   // Alt-F1..F10 = 104..113
inline constexpr uint8_t kF11 = 133;     // the enhanced keyboard's F11, F12 and their forms
inline constexpr uint8_t kF12 = 134;
inline constexpr uint8_t kShiftF11 = 135;
inline constexpr uint8_t kShiftF12 = 136;
inline constexpr uint8_t kCtrlF11 = 137;
inline constexpr uint8_t kCtrlF12 = 138;
inline constexpr uint8_t kAltF11 = 139;
inline constexpr uint8_t kAltF12 = 140;

// A character the terminal sent that has no code in code page 437 ("€"): an extended key of a
// scan code no PC key has, so that every command passes it over and a field that takes
// characters refuses it with the beep, as it refuses any character it does not take.
inline constexpr uint8_t kUntypable = 0;
// Not a key at all: the console's word that the terminal's largest text mode changed (see
// Console::ReportModeChanges), with a scan code no PC key has.
inline constexpr uint8_t kModeChanged = 0xFF;

// The cursor block.
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kCentre = 76;  // keypad 5 without Num Lock
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;

inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPgDn = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kCtrlPgUp = 132;
inline constexpr uint8_t kCtrlUp = 141;
inline constexpr uint8_t kCtrlDown = 145;
inline constexpr uint8_t kCtrlIns = 146;
inline constexpr uint8_t kCtrlDel = 147;
inline constexpr uint8_t kCtrlTab = 148;

inline constexpr uint8_t kAltHome = 151;
inline constexpr uint8_t kAltUp = 152;
inline constexpr uint8_t kAltPgUp = 153;
inline constexpr uint8_t kAltLeft = 155;
inline constexpr uint8_t kAltRight = 157;
inline constexpr uint8_t kAltEnd = 159;
inline constexpr uint8_t kAltDown = 160;
inline constexpr uint8_t kAltPgDn = 161;
inline constexpr uint8_t kAltIns = 162;
inline constexpr uint8_t kAltDel = 163;
inline constexpr uint8_t kAltTab = 165;

// Alt with a letter gives the letter key's scan code; these three the layout editor uses.
inline constexpr uint8_t kAltI = 23;
inline constexpr uint8_t kAltD = 32;
inline constexpr uint8_t kAltM = 50;

// Alt with the digit row: Alt-1..Alt-9, Alt-0, Alt--, Alt-= are 120..131.
inline constexpr uint8_t kAlt1 = 120;
inline constexpr uint8_t kCtrl2 = 3;  // Ctrl-2 (Ctrl-@) is the extended key 0/3

}  // namespace thb::scan

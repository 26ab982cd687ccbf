#include "platform/key_names.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace thb {
namespace {

// Scan codes of the US keyboard, indexed by ASCII: the key that types the character, with or
// without Shift. 0 where no key types it.
constexpr std::array<uint8_t, 128> MakeAsciiScans() {
  std::array<uint8_t, 128> s{};
  constexpr std::string_view kRows[] = {
      // Each row lists unshifted then shifted characters of consecutive scan codes.
      "1234567890-=", "!@#$%^&*()_+",   // scan 2..13
      "qwertyuiop[]", "QWERTYUIOP{}",   // scan 16..27
      "asdfghjkl;'`", "ASDFGHJKL:\"~",  // scan 30..41
      "\\zxcvbnm,./", "|ZXCVBNM<>?",    // scan 43..53
  };
  constexpr uint8_t kFirstScan[] = {2, 16, 30, 43};
  for (int row = 0; row < 4; ++row) {
    for (int shifted = 0; shifted < 2; ++shifted) {
      std::string_view keys = kRows[row * 2 + shifted];
      for (size_t i = 0; i < keys.size(); ++i) {
        s[static_cast<uint8_t>(keys[i])] = static_cast<uint8_t>(kFirstScan[row] + i);
      }
    }
  }
  s[' '] = scan::kSpace;
  return s;
}
constexpr std::array<uint8_t, 128> kAsciiScans = MakeAsciiScans();

struct NamedKey {
  std::string_view name;
  PcKey key;
};

constexpr PcKey Ext(uint8_t code) {
  return PcKey{0, code};
}

// Names of keys that are not a plain character. The first name of a key is the one shown.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {13, scan::kEnter}},
    {"Return", {13, scan::kEnter}},
    {"Esc", {27, scan::kEsc}},
    {"Escape", {27, scan::kEsc}},
    {"Tab", {9, scan::kTab}},
    {"Shift-Tab", Ext(scan::kTab)},
    {"BackTab", Ext(scan::kTab)},
    {"BTab", Ext(scan::kTab)},
    {"Backspace", {8, scan::kBackspace}},
    {"BSpace", {8, scan::kBackspace}},
    {"Space", {' ', scan::kSpace}},
    {"Ctrl-Enter", {10, scan::kEnter}},
    {"Ctrl-Backspace", {127, scan::kBackspace}},
    {"Alt-Enter", Ext(scan::kEnter)},
    {"Alt-Backspace", Ext(scan::kBackspace)},
    {"Alt-Esc", Ext(scan::kEsc)},
    {"Ctrl-Tab", Ext(scan::kCtrlTab)},
    {"Alt-Tab", Ext(scan::kAltTab)},
    {"Ctrl-2", Ext(scan::kCtrl2)},
    {"Up", Ext(scan::kUp)},
    {"Down", Ext(scan::kDown)},
    {"Left", Ext(scan::kLeft)},
    {"Right", Ext(scan::kRight)},
    {"Home", Ext(scan::kHome)},
    {"End", Ext(scan::kEnd)},
    {"PgUp", Ext(scan::kPgUp)},
    {"PageUp", Ext(scan::kPgUp)},
    {"PPage", Ext(scan::kPgUp)},
    {"PgDn", Ext(scan::kPgDn)},
    {"PageDown", Ext(scan::kPgDn)},
    {"NPage", Ext(scan::kPgDn)},
    {"Ins", Ext(scan::kIns)},
    {"Insert", Ext(scan::kIns)},
    {"IC", Ext(scan::kIns)},
    {"Del", Ext(scan::kDel)},
    {"Delete", Ext(scan::kDel)},
    {"DC", Ext(scan::kDel)},
    {"Centre", Ext(scan::kCentre)},
    {"Ctrl-Up", Ext(scan::kCtrlUp)},
    {"Ctrl-Down", Ext(scan::kCtrlDown)},
    {"Ctrl-Left", Ext(scan::kCtrlLeft)},
    {"Ctrl-Right", Ext(scan::kCtrlRight)},
    {"Ctrl-Home", Ext(scan::kCtrlHome)},
    {"Ctrl-End", Ext(scan::kCtrlEnd)},
    {"Ctrl-PgUp", Ext(scan::kCtrlPgUp)},
    {"Ctrl-PgDn", Ext(scan::kCtrlPgDn)},
    {"Ctrl-Ins", Ext(scan::kCtrlIns)},
    {"Ctrl-Del", Ext(scan::kCtrlDel)},
    {"Alt-Up", Ext(scan::kAltUp)},
    {"Alt-Down", Ext(scan::kAltDown)},
    {"Alt-Left", Ext(scan::kAltLeft)},
    {"Alt-Right", Ext(scan::kAltRight)},
    {"Alt-Home", Ext(scan::kAltHome)},
    {"Alt-End", Ext(scan::kAltEnd)},
    {"Alt-PgUp", Ext(scan::kAltPgUp)},
    {"Alt-PgDn", Ext(scan::kAltPgDn)},
    {"Alt-Ins", Ext(scan::kAltIns)},
    {"Alt-Del", Ext(scan::kAltDel)},
    {"F11", Ext(scan::kF11)},
    {"F12", Ext(scan::kF12)},
    {"Shift-F11", Ext(scan::kShiftF11)},
    {"Shift-F12", Ext(scan::kShiftF12)},
    {"Ctrl-F11", Ext(scan::kCtrlF11)},
    {"Ctrl-F12", Ext(scan::kCtrlF12)},
    {"Alt-F11", Ext(scan::kAltF11)},
    {"Alt-F12", Ext(scan::kAltF12)},
};

// Alt with a punctuation key gives that key's scan code, like Alt with a letter.
constexpr std::string_view kAltPunctuation = "[];'`\\,./";

// Generated names: F1..F10 with their shift forms, Ctrl-A..Ctrl-Z, Alt-A..Alt-Z, Alt-0..Alt-=.
struct GeneratedNames {
  std::vector<std::pair<std::string, PcKey>> entries;
  GeneratedNames() {
    constexpr std::pair<std::string_view, uint8_t> kFunctionRuns[] = {{"F", scan::kF1},
                                                                      {"Shift-F", scan::kShiftF1},
                                                                      {"Ctrl-F", scan::kCtrlF1},
                                                                      {"Alt-F", scan::kAltF1}};
    for (const auto& [prefix, first] : kFunctionRuns) {
      for (int n = 1; n <= 10; ++n) {
        entries.push_back(
            {std::string(prefix) + std::to_string(n), Ext(static_cast<uint8_t>(first + n - 1))});
      }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      entries.push_back({std::string("Ctrl-") + letter, TypedKey(letter - 'A' + 1)});
    }
    for (char c = 33; c < 127; ++c) {
      if (std::islower(static_cast<unsigned char>(c))) continue;
      if (auto alt = AltKey(static_cast<uint8_t>(c))) {
        entries.push_back({std::string("Alt-") + c, *alt});
      }
    }
  }
};

const GeneratedNames& Generated() {
  static const GeneratedNames kGenerated;  // immutable after construction
  return kGenerated;
}

}  // namespace

PcKey TypedKey(uint8_t code) {
  constexpr uint8_t kEscCode = 27, kBackspaceCode = 8, kTabCode = 9, kEnterCode = 13;
  constexpr uint8_t kDelCode = 127;
  switch (code) {
    case kEscCode:
      return {code, scan::kEsc};
    case kBackspaceCode:
      return {code, scan::kBackspace};
    case kTabCode:
      return {code, scan::kTab};
    case kEnterCode:
      return {code, scan::kEnter};
    case kDelCode:
      return {code, scan::kBackspace};
    default:
      break;
  }
  if (code >= 1 && code <= 26) return {code, kAsciiScans['a' + code - 1]};
  if (code < 128) return {code, kAsciiScans[code]};
  return {code, 0};
}

std::optional<PcKey> AltKey(uint8_t ascii) {
  if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<uint8_t>(ascii - 'a' + 'A');
  if (ascii >= 'A' && ascii <= 'Z') return Ext(kAsciiScans[ascii]);
  // The digit row under Alt: 1..9, 0, -, = give 120..131.
  constexpr std::string_view kDigitRow = "1234567890-=";
  if (auto i = kDigitRow.find(static_cast<char>(ascii)); i != std::string_view::npos) {
    return Ext(static_cast<uint8_t>(scan::kAlt1 + i));
  }
  if (ascii < 128 && kAltPunctuation.find(static_cast<char>(ascii)) != std::string_view::npos) {
    return Ext(kAsciiScans[ascii]);
  }
  return std::nullopt;
}

std::string KeyName(PcKey key) {
  for (const auto& named : kNamedKeys) {
    if (named.key == key) return std::string(named.name);
  }
  for (const auto& [name, k] : Generated().entries) {
    if (k == key) return name;
  }
  if (key.extended()) return "scan " + std::to_string(key.scan);
  return std::string(1, static_cast<char>(key.ch));
}

std::optional<PcKey> KeyByName(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  for (const auto& [n, k] : Generated().entries) {
    if (n == name) return k;
  }
  return std::nullopt;
}

}  // namespace thb

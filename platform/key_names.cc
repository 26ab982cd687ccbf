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
  // Zero-filled first, so control codes and other characters missing from the rows keep scan 0.
  std::array<uint8_t, 128> s{};
  constexpr std::string_view kRows[] = {
      // Each row lists unshifted then shifted characters of consecutive scan codes.
      "1234567890-=", "!@#$%^&*()_+",   // scan 2..13
      "qwertyuiop[]", "QWERTYUIOP{}",   // scan 16..27
      "asdfghjkl;'`", "ASDFGHJKL:\"~",  // scan 30..41
      "\\zxcvbnm,./", "|ZXCVBNM<>?",    // scan 43..53
  };
  // First scan code of each pair of rows, in the order of kRows; a character's scan is this plus
  // its position.
  constexpr uint8_t kFirstScan[] = {2, 16, 30, 43};
  for (int row = 0; row < 4; ++row) {
    for (int shifted = 0; shifted < 2; ++shifted) {
      std::string_view keys = kRows[row * 2 + shifted];
      for (size_t i = 0; i < keys.size(); ++i) {
        // "I" is at position 7 of the row starting at 16, so it gets 23, and "i" gets the same.
        s[static_cast<uint8_t>(keys[i])] = static_cast<uint8_t>(kFirstScan[row] + i);
      }
    }
  }
  s[' '] = scan::kSpace;
  return s;
}
// Has 128 entries, so an index from 0x80 up is out of range; callers test for that first.
constexpr std::array<uint8_t, 128> kAsciiScans = MakeAsciiScans();

// One name for one key. Several entries may share a key, and their order then matters to KeyName.
struct NamedKey {
  std::string_view name;
  PcKey key;
};

// Names of keys that are not a plain character. The first name of a key is the one shown.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", {ascii::kEnter, scan::kEnter}},
    {"Return", {ascii::kEnter, scan::kEnter}},
    {"Esc", {ascii::kEsc, scan::kEsc}},
    {"Escape", {ascii::kEsc, scan::kEsc}},
    {"Tab", {ascii::kTab, scan::kTab}},
    {"Shift-Tab", PcKey::Extended(scan::kTab)},
    {"BackTab", PcKey::Extended(scan::kTab)},
    {"BTab", PcKey::Extended(scan::kTab)},
    {"Backspace", {ascii::kBackspace, scan::kBackspace}},
    {"BSpace", {ascii::kBackspace, scan::kBackspace}},
    {"Space", {' ', scan::kSpace}},
    {"Ctrl-Enter", {ascii::kCtrlEnter, scan::kEnter}},
    {"Ctrl-Backspace", {ascii::kCtrlBackspace, scan::kBackspace}},
    {"Alt-Enter", PcKey::Extended(scan::kEnter)},
    {"Alt-Backspace", PcKey::Extended(scan::kBackspace)},
    {"Alt-Esc", PcKey::Extended(scan::kEsc)},
    {"Ctrl-Tab", PcKey::Extended(scan::kCtrlTab)},
    {"Alt-Tab", PcKey::Extended(scan::kAltTab)},
    {"Ctrl-2", PcKey::Extended(scan::kCtrl2)},
    {"Up", PcKey::Extended(scan::kUp)},
    {"Down", PcKey::Extended(scan::kDown)},
    {"Left", PcKey::Extended(scan::kLeft)},
    {"Right", PcKey::Extended(scan::kRight)},
    {"Home", PcKey::Extended(scan::kHome)},
    {"End", PcKey::Extended(scan::kEnd)},
    {"PgUp", PcKey::Extended(scan::kPgUp)},
    {"PageUp", PcKey::Extended(scan::kPgUp)},
    {"PPage", PcKey::Extended(scan::kPgUp)},
    {"PgDn", PcKey::Extended(scan::kPgDn)},
    {"PageDown", PcKey::Extended(scan::kPgDn)},
    {"NPage", PcKey::Extended(scan::kPgDn)},
    {"Ins", PcKey::Extended(scan::kIns)},
    {"Insert", PcKey::Extended(scan::kIns)},
    {"IC", PcKey::Extended(scan::kIns)},
    {"Del", PcKey::Extended(scan::kDel)},
    {"Delete", PcKey::Extended(scan::kDel)},
    {"DC", PcKey::Extended(scan::kDel)},
    {"Centre", PcKey::Extended(scan::kCentre)},
    {"Ctrl-Up", PcKey::Extended(scan::kCtrlUp)},
    {"Ctrl-Down", PcKey::Extended(scan::kCtrlDown)},
    {"Ctrl-Left", PcKey::Extended(scan::kCtrlLeft)},
    {"Ctrl-Right", PcKey::Extended(scan::kCtrlRight)},
    {"Ctrl-Home", PcKey::Extended(scan::kCtrlHome)},
    {"Ctrl-End", PcKey::Extended(scan::kCtrlEnd)},
    {"Ctrl-PgUp", PcKey::Extended(scan::kCtrlPgUp)},
    {"Ctrl-PgDn", PcKey::Extended(scan::kCtrlPgDn)},
    {"Ctrl-Ins", PcKey::Extended(scan::kCtrlIns)},
    {"Ctrl-Del", PcKey::Extended(scan::kCtrlDel)},
    {"Alt-Up", PcKey::Extended(scan::kAltUp)},
    {"Alt-Down", PcKey::Extended(scan::kAltDown)},
    {"Alt-Left", PcKey::Extended(scan::kAltLeft)},
    {"Alt-Right", PcKey::Extended(scan::kAltRight)},
    {"Alt-Home", PcKey::Extended(scan::kAltHome)},
    {"Alt-End", PcKey::Extended(scan::kAltEnd)},
    {"Alt-PgUp", PcKey::Extended(scan::kAltPgUp)},
    {"Alt-PgDn", PcKey::Extended(scan::kAltPgDn)},
    {"Alt-Ins", PcKey::Extended(scan::kAltIns)},
    {"Alt-Del", PcKey::Extended(scan::kAltDel)},
    {"F11", PcKey::Extended(scan::kF11)},
    {"F12", PcKey::Extended(scan::kF12)},
    {"Shift-F11", PcKey::Extended(scan::kShiftF11)},
    {"Shift-F12", PcKey::Extended(scan::kShiftF12)},
    {"Ctrl-F11", PcKey::Extended(scan::kCtrlF11)},
    {"Ctrl-F12", PcKey::Extended(scan::kCtrlF12)},
    {"Alt-F11", PcKey::Extended(scan::kAltF11)},
    {"Alt-F12", PcKey::Extended(scan::kAltF12)},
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
        entries.push_back({std::string(prefix) + std::to_string(n),
                           PcKey::Extended(static_cast<uint8_t>(first + n - 1))});
      }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      entries.push_back(
          {std::string("Ctrl-") + letter, TypedKey(static_cast<uint8_t>(letter - 'A' + 1))});
    }
    for (char c = 33; c < 127; ++c) {
      if (std::islower(static_cast<unsigned char>(c))) continue;
      if (auto alt = AltKey(static_cast<uint8_t>(c))) {
        entries.push_back({std::string("Alt-") + c, *alt});
      }
    }
  }
};

// Builds the list on the first call and keeps it for the life of the program, so references into
// it stay valid.
const GeneratedNames& Generated() {
  static const GeneratedNames kGenerated;  // immutable after construction
  return kGenerated;
}

}  // namespace

PcKey TypedKey(uint8_t code) {
  constexpr uint8_t kEscCode = 27, kBackspaceCode = 8, kTabCode = 9, kEnterCode = 13;
  constexpr uint8_t kDelCode = 127;
  // These codes must be settled before the Ctrl-letter range below, or 13 would become Ctrl-M on
  // scan 50 instead of Enter on 28.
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
  // Code 3 maps to "c", giving character 3 with scan 46.
  if (code >= 1 && code <= 26) return {code, kAsciiScans['a' + code - 1]};
  // Codes 0 and 28 to 31 have no entry and get scan 0; code 0 thus equals the extended key
  // kUntypable.
  if (code < 128) return {code, kAsciiScans[code]};
  return {code, 0};
}

std::optional<PcKey> AltKey(uint8_t ascii) {
  if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<uint8_t>(ascii - 'a' + 'A');
  if (ascii >= 'A' && ascii <= 'Z') return PcKey::Extended(kAsciiScans[ascii]);
  // The digit row under Alt: 1..9, 0, -, = give 120..131.
  constexpr std::string_view kDigitRow = "1234567890-=";
  if (auto i = kDigitRow.find(static_cast<char>(ascii)); i != std::string_view::npos) {
    // "0" is at position 9, so Alt-0 is 120 + 9 = 129.
    return PcKey::Extended(static_cast<uint8_t>(scan::kAlt1 + i));
  }
  if (ascii < 128 && kAltPunctuation.find(static_cast<char>(ascii)) != std::string_view::npos) {
    return PcKey::Extended(kAsciiScans[ascii]);
  }
  return std::nullopt;
}

// Both fields must match: character 10 is "Ctrl-Enter" with scan 28 but "Ctrl-J" with scan 36. An
// ordinary key in neither list returns its character as a single byte, whatever its scan.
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

// Only the two lists are searched, so a bare "a" or a "scan 200" gives nothing, and the caller
// must handle such text itself.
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

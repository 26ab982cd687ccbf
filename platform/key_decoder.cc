#include "platform/key_decoder.h"

#include <array>

#include "platform/cp437.h"
#include "platform/key_names.h"

namespace thb {
namespace {

constexpr char kEscByte = '\x1b';
constexpr uint8_t kDelByte = 0x7F;
// Longest sequence kept waiting for its final byte; anything longer is garbage and swallowed.
constexpr size_t kMaxSequence = 64;
// X10 mouse reports: CSI M and three raw bytes.
constexpr size_t kX10MouseBytes = 3;

// The keys of the cursor block and the function keys, with the scan code each gives alone and
// with Shift, Ctrl or Alt held (Alt wins over Ctrl, Ctrl over Shift, as in the keyboard BIOS).
enum class Base {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kCentre,
};
struct BaseScans {
  uint8_t plain, shift, ctrl, alt;
};
constexpr BaseScans FunctionKey(int n) {
  return {static_cast<uint8_t>(scan::kF1 + n), static_cast<uint8_t>(scan::kShiftF1 + n),
          static_cast<uint8_t>(scan::kCtrlF1 + n), static_cast<uint8_t>(scan::kAltF1 + n)};
}
constexpr BaseScans kBaseScans[] = {
    FunctionKey(0),
    FunctionKey(1),
    FunctionKey(2),
    FunctionKey(3),
    FunctionKey(4),
    FunctionKey(5),
    FunctionKey(6),
    FunctionKey(7),
    FunctionKey(8),
    FunctionKey(9),
    {scan::kF11, scan::kShiftF11, scan::kCtrlF11, scan::kAltF11},
    {scan::kF12, scan::kShiftF12, scan::kCtrlF12, scan::kAltF12},
    {scan::kUp, scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {scan::kDown, scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {scan::kRight, scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {scan::kLeft, scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {scan::kHome, scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {scan::kEnd, scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp},
    {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn},
    {scan::kIns, scan::kIns, scan::kCtrlIns, scan::kAltIns},
    {scan::kDel, scan::kDel, scan::kCtrlDel, scan::kAltDel},
    {scan::kCentre, scan::kCentre, scan::kCentre, scan::kCentre},
};

// Terminal modifier parameter m (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};
constexpr Modifiers FromParameter(int m) {
  int bits = m > 1 ? m - 1 : 0;
  return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

PcKey BaseKey(Base base, Modifiers mods) {
  const BaseScans& s = kBaseScans[static_cast<int>(base)];
  return PcKey::Extended(mods.alt ? s.alt : mods.ctrl ? s.ctrl : mods.shift ? s.shift : s.plain);
}

// Final bytes of CSI and SS3 that name a cursor or function key by themselves.
struct FinalKey {
  char final;
  Base base;
};
constexpr FinalKey kCursorFinals[] = {
    {'A', Base::kUp},   {'B', Base::kDown}, {'C', Base::kRight},  {'D', Base::kLeft},
    {'H', Base::kHome}, {'F', Base::kEnd},  {'E', Base::kCentre}, {'P', Base::kF1},
    {'Q', Base::kF2},   {'R', Base::kF3},   {'S', Base::kF4},
};
// rxvt: CSI a..d are Shift with the arrows, SS3 a..d Ctrl with them.
constexpr FinalKey kRxvtArrowFinals[] = {
    {'a', Base::kUp}, {'b', Base::kDown}, {'c', Base::kRight}, {'d', Base::kLeft}};

// CSI n ~ (and rxvt's CSI n $, n ^, n @): the number names the key.
struct TildeKey {
  int number;
  Base base;
  bool shift = false;  // the number itself means Shift (rxvt and the Linux console's F13..F20)
};
constexpr TildeKey kTildeKeys[] = {
    {1, Base::kHome},      {2, Base::kIns},       {3, Base::kDel},       {4, Base::kEnd},
    {5, Base::kPgUp},      {6, Base::kPgDn},      {7, Base::kHome},      {8, Base::kEnd},
    {11, Base::kF1},       {12, Base::kF2},       {13, Base::kF3},       {14, Base::kF4},
    {15, Base::kF5},       {17, Base::kF6},       {18, Base::kF7},       {19, Base::kF8},
    {20, Base::kF9},       {21, Base::kF10},      {23, Base::kF11},      {24, Base::kF12},
    {25, Base::kF3, true}, {26, Base::kF4, true}, {28, Base::kF5, true}, {29, Base::kF6, true},
    {31, Base::kF7, true}, {32, Base::kF8, true}, {33, Base::kF9, true}, {34, Base::kF10, true},
};
constexpr int kModifyOtherKeys = 27;  // xterm: CSI 27;m;code~

// SS3 with a keypad key in application mode: the character it types.
constexpr std::pair<char, char> kKeypadFinals[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},  {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'M', '\r'}, {'j', '*'},
    {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},  {'X', '='},
};

constexpr bool IsPrivateUse(uint32_t code) {
  return code >= 0xE000 && code <= 0xF8FF;
}

// The key of a typed character: its code page 437 code, or the key of a character it lacks.
PcKey CharacterOf(char32_t character) {
  if (auto code = UnicodeToCp437(character)) return TypedKey(*code);
  return PcKey::Extended(scan::kUntypable);
}

// The key of a character with modifiers, as CSI u and CSI 27;m;c~ report it.
std::optional<PcKey> CharacterKey(uint32_t code, Modifiers mods) {
  // The terminal reports the character codes of the control keys, which are the PC's own.
  switch (code) {
    case ascii::kEsc:
      return mods.alt ? PcKey::Extended(scan::kEsc) : TypedKey(ascii::kEsc);
    case ascii::kEnter:
    case '\n':
      return mods.alt    ? PcKey::Extended(scan::kEnter)
             : mods.ctrl ? PcKey{ascii::kCtrlEnter, scan::kEnter}
                         : TypedKey(ascii::kEnter);
    case ascii::kTab:
      return mods.alt     ? PcKey::Extended(scan::kAltTab)
             : mods.ctrl  ? PcKey::Extended(scan::kCtrlTab)
             : mods.shift ? PcKey::Extended(scan::kTab)
                          : TypedKey(ascii::kTab);
    case ascii::kBackspace:
    case kDelByte:
      return mods.alt    ? PcKey::Extended(scan::kBackspace)
             : mods.ctrl ? TypedKey(ascii::kCtrlBackspace)
                         : TypedKey(ascii::kBackspace);
    default:
      break;
  }
  if (code < 0x20 || code == kDelByte) return TypedKey(static_cast<uint8_t>(code));
  if (code < 0x7F) {
    auto c = static_cast<uint8_t>(code);
    if (mods.shift && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (mods.alt) {
      if (auto alt = AltKey(c)) return alt;
    }
    if (mods.ctrl) {
      if (c >= 'a' && c <= 'z') return TypedKey(static_cast<uint8_t>(c - 'a' + 1));
      if (c >= 'A' && c <= 'Z') return TypedKey(static_cast<uint8_t>(c - 'A' + 1));
      if (c == '@' || c == '2' || c == ' ') return PcKey::Extended(scan::kCtrl2);
      // Ctrl with [ \ ] ^ _ gives 27..31, as on the PC.
      if (c >= '[' && c <= '_') return TypedKey(static_cast<uint8_t>(c - '@'));
    }
    return TypedKey(c);
  }
  if (auto cp = UnicodeToCp437(static_cast<char32_t>(code))) return TypedKey(*cp);
  // The private-use area is where such reports put keys that are not characters at all.
  if (IsPrivateUse(code)) return std::nullopt;
  return PcKey::Extended(scan::kUntypable);
}

// A parsed control sequence: private prefix, numeric parameters (sub-parameters after ':'
// dropped), intermediates and final byte.
struct Csi {
  char prefix = 0;
  std::vector<int> params;
  bool has_intermediate = false;
  char final = 0;

  int param(size_t i, int fallback) const {
    return i < params.size() && params[i] >= 0 ? params[i] : fallback;
  }
};

constexpr bool IsParameterByte(uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
constexpr bool IsIntermediateByte(uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
constexpr bool IsFinalByte(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

Csi ReadCsi(std::string_view body, char final) {
  Csi csi;
  csi.final = final;
  size_t i = 0;
  if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) {
    csi.prefix = body[0];
    i = 1;
  }
  int value = -1;
  bool sub = false;
  constexpr int kParameterLimit = 0x10FFFF;
  for (; i < body.size(); ++i) {
    char c = body[i];
    if (c >= '0' && c <= '9') {
      if (!sub) value = std::min(kParameterLimit, (value < 0 ? 0 : value * 10) + (c - '0'));
    } else if (c == ';') {
      csi.params.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (IsIntermediateByte(static_cast<uint8_t>(c))) {
      csi.has_intermediate = true;
    }
  }
  csi.params.push_back(value);
  return csi;
}

std::optional<PcKey> CsiKey(const Csi& csi, bool shift_function_keys_as_f11) {
  if (csi.prefix != 0 || csi.has_intermediate) return std::nullopt;  // reports, mouse, replies
  const Modifiers mods = FromParameter(csi.param(1, 1));
  switch (csi.final) {
    case '~':
    case '$':
    case '^':
    case '@': {
      int n = csi.param(0, -1);
      if (n == kModifyOtherKeys && csi.params.size() >= 3) {
        return CharacterKey(static_cast<uint32_t>(csi.param(2, 0)), mods);
      }
      Modifiers m = mods;
      m.shift |= csi.final == '$' || csi.final == '@';
      m.ctrl |= csi.final == '^' || csi.final == '@';
      for (const auto& tilde : kTildeKeys) {
        if (tilde.number != n) continue;
        Base base = tilde.base;
        bool shift = tilde.shift;
        if (shift_function_keys_as_f11 && (base == Base::kF11 || base == Base::kF12)) {
          base = base == Base::kF11 ? Base::kF1 : Base::kF2;
          shift = true;
        }
        m.shift |= shift;
        return BaseKey(base, m);
      }
      return std::nullopt;  // paste markers (200~, 201~) and keys the PC never had
    }
    case 'Z':
      return PcKey::Extended(scan::kTab);
    case 'u':
      return CharacterKey(static_cast<uint32_t>(csi.param(0, 0)), mods);
    default:
      break;
  }
  for (const auto& k : kCursorFinals) {
    if (k.final != csi.final) continue;
    // CSI row;col R is a cursor report, not F3; keys carry 1 (or nothing) first.
    if (csi.param(0, 1) != 1) return std::nullopt;
    return BaseKey(k.base, mods);
  }
  if (csi.params.size() == 1 && csi.params[0] < 0) {
    for (const auto& k : kRxvtArrowFinals) {
      if (k.final == csi.final) return BaseKey(k.base, {.shift = true});
    }
  }
  return std::nullopt;  // focus (CSI I, CSI O), mouse, anything else
}

// Decodes one UTF-8 character from the front: its length, 0 when incomplete, and the code
// point (nothing for a malformed start).
struct Utf8 {
  size_t length = 0;
  std::optional<char32_t> code;
};
Utf8 DecodeUtf8(std::string_view bytes) {
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
  if (extra < 0) return {1, std::nullopt};
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (static_cast<size_t>(k) >= bytes.size()) return {0, std::nullopt};
    auto b = static_cast<uint8_t>(bytes[k]);
    if ((b & 0xC0) != 0x80) return {static_cast<size_t>(k), std::nullopt};
    c = (c << 6) | (b & 0x3F);
  }
  return {static_cast<size_t>(extra) + 1, c};
}

}  // namespace

// One step of decoding: `length` bytes from the front make a key (or nothing: swallowed);
// length 0 means the front is unfinished and must wait.
struct KeyDecoder::Step {
  size_t length = 0;
  std::optional<PcKey> key;
};

KeyDecoder::KeyDecoder(KeyDecoderOptions options) : options_(options) {}

void KeyDecoder::AddSequence(std::string bytes, PcKey key) {
  if (bytes.size() < 2 || bytes[0] != kEscByte) return;
  added_.emplace_back(std::move(bytes), key);
}

std::vector<PcKey> KeyDecoder::Feed(std::string_view bytes, TimePoint now) {
  std::vector<PcKey> keys;
  // What waited past its timeout ended before these bytes came: ESC then "x" a second later
  // is Esc and x, not Alt-X.
  if (!buffer_.empty() && now >= last_input_ + options_.esc_timeout) keys = Drain(true);
  buffer_.append(bytes);
  last_input_ = now;
  for (PcKey key : Drain(false)) keys.push_back(key);
  return keys;
}

std::vector<PcKey> KeyDecoder::Tick(TimePoint now) {
  if (buffer_.empty() || now < last_input_ + options_.esc_timeout) return {};
  return Drain(true);
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (buffer_.empty()) return std::nullopt;
  return last_input_ + options_.esc_timeout;
}

std::vector<PcKey> KeyDecoder::Drain(bool resolve) {
  std::vector<PcKey> keys;
  size_t pos = 0;
  while (pos < buffer_.size()) {
    Step step = Parse(std::string_view(buffer_).substr(pos), resolve);
    if (step.length == 0) break;
    if (step.key) keys.push_back(*step.key);
    pos += step.length;
  }
  buffer_.erase(0, pos);
  return keys;
}

KeyDecoder::Step KeyDecoder::Parse(std::string_view bytes, bool resolve) const {
  if (bytes[0] == kEscByte) {
    // The terminal's own key strings win over the built-in forms wherever both know the bytes:
    // a VT100 sends F5..F10 as ESC O t..x and ESC O l, which the built-in table reads as the
    // keypad. While a string of its own may still be coming, the decoder waits for it.
    if (!added_.empty()) {
      if (auto added = MatchAdded(bytes, resolve); added && (added->length == 0 || added->key)) {
        return *added;
      }
    }
    return ParseEscape(bytes, resolve);
  }
  return ParseText(bytes, resolve);
}

std::optional<KeyDecoder::Step> KeyDecoder::MatchAdded(std::string_view bytes, bool resolve) const {
  std::optional<Step> best;
  bool longer_possible = false;
  for (const auto& [seq, key] : added_) {
    if (bytes.substr(0, seq.size()) == seq) {
      if (!best || best->length < seq.size()) best = Step{seq.size(), key};
    } else if (seq.size() > bytes.size() && seq.compare(0, bytes.size(), bytes) == 0) {
      longer_possible = true;
    }
  }
  // A longer string may still come: wait for it, as long as the timeout allows.
  if (longer_possible && !resolve) return Step{};
  return best;
}

KeyDecoder::Step KeyDecoder::ParseEscape(std::string_view bytes, bool resolve) const {
  if (bytes.size() == 1) return resolve ? Step{1, TypedKey(ascii::kEsc)} : Step{};
  const auto b1 = static_cast<uint8_t>(bytes[1]);
  if (b1 == '[') return ParseCsi(bytes, resolve);
  if (b1 == 'O') return ParseSs3(bytes, resolve);
  if (b1 == static_cast<uint8_t>(kEscByte)) {
    // ESC ESC [ ... and ESC ESC O ... are Alt with a key (rxvt); ESC ESC alone is Esc twice.
    if (bytes.size() == 2) return resolve ? Step{1, TypedKey(ascii::kEsc)} : Step{};
    const auto b2 = static_cast<uint8_t>(bytes[2]);
    if (b2 == '[' || b2 == 'O') {
      Step inner =
          b2 == '[' ? ParseCsi(bytes.substr(1), resolve) : ParseSs3(bytes.substr(1), resolve);
      if (inner.length == 0) return inner;
      if (inner.length > 2 && inner.key && inner.key->extended()) {
        // Find the Alt form of the same key: its plain scan in the table.
        for (const auto& s : kBaseScans) {
          if (inner.key->scan == s.plain || inner.key->scan == s.shift) {
            inner.key = PcKey::Extended(s.alt);
            break;
          }
        }
        return Step{inner.length + 1, inner.key};
      }
      if (inner.length > 2) return Step{inner.length + 1, inner.key};
    }
    return Step{1, TypedKey(ascii::kEsc)};
  }
  // Alt as an ESC prefix.
  switch (b1) {
    case '\r':
      return Step{2, PcKey::Extended(scan::kEnter)};
    case '\t':
      return Step{2, PcKey::Extended(scan::kAltTab)};
    case '\b':
    case kDelByte:
      return Step{2, PcKey::Extended(scan::kBackspace)};
    default:
      break;
  }
  if (b1 >= 0x20 && b1 < 0x7F) {
    if (auto alt = AltKey(b1)) return Step{2, alt};
  }
  // No Alt form on the PC keyboard: the Esc key, then the key itself.
  return Step{1, TypedKey(ascii::kEsc)};
}

KeyDecoder::Step KeyDecoder::ParseCsi(std::string_view bytes, bool resolve) const {
  // Linux console: F1..F5 are ESC [ [ A..E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() == 3) return resolve ? Step{3, std::nullopt} : Step{};
    char f = bytes[3];
    if (f >= 'A' && f <= 'E') return Step{4, BaseKey(static_cast<Base>(f - 'A'), {})};
    return Step{4, std::nullopt};
  }
  size_t i = 2;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    // rxvt ends Shift forms with '$' (an intermediate byte elsewhere); no report we could
    // receive without asking uses it after plain digits.
    bool rxvt_shift = b == '$' && i > 2 && bytes[2] >= '0' && bytes[2] <= '9';
    if (IsFinalByte(b) || rxvt_shift) {
      // X10 mouse: CSI M then three raw bytes (button, column, row).
      if (b == 'M' && i == 2) {
        if (bytes.size() < i + 1 + kX10MouseBytes) {
          return resolve ? Step{bytes.size(), std::nullopt} : Step{};
        }
        return Step{i + 1 + kX10MouseBytes, std::nullopt};
      }
      Csi csi = ReadCsi(bytes.substr(2, i - 2), static_cast<char>(b));
      return Step{i + 1, CsiKey(csi, options_.shift_function_keys_as_f11)};
    }
    if (!IsParameterByte(b) && !IsIntermediateByte(b)) {
      // Broken off by a byte that cannot be inside: drop what came before it.
      return Step{i, std::nullopt};
    }
    if (i >= kMaxSequence) return Step{i, std::nullopt};
    ++i;
  }
  if (!resolve) return Step{};
  // Unfinished when the time ran out: ESC [ alone was Alt-[; a longer start is garbage.
  if (bytes.size() == 2) return Step{2, AltKey('[')};
  return Step{bytes.size(), std::nullopt};
}

KeyDecoder::Step KeyDecoder::ParseSs3(std::string_view bytes, bool resolve) const {
  size_t i = 2;
  // Old xterm puts the modifier between: ESC O 5 P.
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i < kMaxSequence) ++i;
  if (i >= bytes.size()) {
    if (!resolve) return Step{};
    if (bytes.size() == 2) return Step{2, AltKey('O')};
    return Step{bytes.size(), std::nullopt};
  }
  const char f = bytes[i];
  int m = 1;
  if (i > 2) m = std::stoi(std::string(bytes.substr(2, std::min<size_t>(i - 2, 4))));
  const Modifiers mods = FromParameter(m);
  for (const auto& k : kCursorFinals) {
    if (k.final == f) return Step{i + 1, BaseKey(k.base, mods)};
  }
  for (const auto& k : kRxvtArrowFinals) {
    if (k.final == f) return Step{i + 1, BaseKey(k.base, {.ctrl = true})};
  }
  for (const auto& [final, c] : kKeypadFinals) {
    if (final == f) return Step{i + 1, TypedKey(static_cast<uint8_t>(c))};
  }
  return Step{i + 1, std::nullopt};
}

KeyDecoder::Step KeyDecoder::ParseText(std::string_view bytes, bool resolve) const {
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  if (b0 == 0) return Step{1, PcKey::Extended(scan::kCtrl2)};
  // Terminals send DEL for the Backspace key (and some ^H); both are the PC's Backspace.
  if (b0 == kDelByte || b0 == '\b') return Step{1, TypedKey(ascii::kBackspace)};
  if (b0 < 0x80) return Step{1, TypedKey(b0)};
  Utf8 u = DecodeUtf8(bytes);
  if (!options_.utf8) {
    // The locale says 8-bit, yet most terminals send UTF-8 whatever it says (LANG=C over a
    // UTF-8 window): a whole multi-byte sequence is the character it encodes, which no one
    // types as two Latin-1 letters at once; any other byte is its Latin-1 letter. Taken byte
    // by byte, "ü" came as "Ã" (refused) and "¼" (kept in the record).
    if (u.code) return Step{u.length, CharacterOf(*u.code)};
    if (u.length == 0 && !resolve) return Step{};  // the rest of a sequence may follow
    return Step{1, CharacterOf(b0)};
  }
  if (u.length == 0) return resolve ? Step{bytes.size(), std::nullopt} : Step{};
  if (!u.code) return Step{u.length, std::nullopt};
  return Step{u.length, CharacterOf(*u.code)};
}

}  // namespace thb

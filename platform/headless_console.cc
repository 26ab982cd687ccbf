#include "platform/headless_console.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/key_names.h"
#include "platform/program_end.h"

namespace thb {
namespace {

constexpr int64_t kMillisecondsPerDay = 24LL * 60 * 60 * 1000;
// The BIOS timer: 1193182 Hz divided by 65536, about 18.2 ticks a second.
constexpr int64_t kTimerHertz = 1193182;
constexpr int64_t kTicksDivisor = 65536;

// Decodes one UTF-8 character at `i`, moving past it; U+FFFD for a malformed byte.
char32_t NextCharacter(std::string_view text, size_t& i) {
  const auto b0 = static_cast<uint8_t>(text[i++]);
  if (b0 < 0x80) return b0;
  // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
  // bits: C3 BC gives 3, then 3 << 6 | 3C = U+00FC.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed; the next call starts with it.
    if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
  }
  return c;
}

std::vector<PcKey> TypeText(std::string_view text) {
  std::vector<PcKey> keys;
  for (size_t i = 0; i < text.size();) {
    char32_t c = NextCharacter(text, i);
    // Control characters skip the code page lookup and keep their own code, so "\r" is typed as
    // 13.
    if (c < 0x20 || c == 0x7F) {
      keys.push_back(TypedKey(static_cast<uint8_t>(c)));
    } else if (auto code = UnicodeToCp437(c)) {
      keys.push_back(TypedKey(*code));
    } else {
      throw std::invalid_argument("key script: no code page 437 code for a character of \"" +
                                  std::string(text) + "\"");
    }
  }
  return keys;
}

}  // namespace

std::vector<PcKey> ScriptEntry::Keys() const {
  if (resize() != nullptr) return {};
  if (const auto* key = std::get_if<PcKey>(&value_)) return {*key};
  if (const auto* literal = std::get_if<Literal>(&value_)) return TypeText(literal->text);
  const auto& text = std::get<std::string>(value_);
  if (auto key = KeyByName(text)) return {*key};
  return TypeText(text);
}

ScriptEntry Typed(std::string_view text) {
  return ScriptEntry(ScriptEntry::Literal{std::string(text)});
}

ScriptEntry Resized(int rows, int columns) {
  return ScriptEntry(ScriptEntry::Resize{rows, columns});
}

HeadlessConsole::HeadlessConsole(int rows)
    : HeadlessConsole(
          AdapterProfile::VgaColour(std::clamp(rows, PcScreen::kMinRows, PcScreen::kMaxRows))) {}

// Members are built in declaration order, so screen_ must stay declared before bios_, which is
// given it.
HeadlessConsole::HeadlessConsole(const AdapterProfile& profile)
    : screen_(profile.rows), bios_(profile, screen_) {}

void HeadlessConsole::Present() {
  ++presents_;
  if (has_terminal_) view_.Follow(screen_);
  if (present_hook_) present_hook_(screen_);
}

PcKey HeadlessConsole::ReadKey() {
  bool mode_changed = false;
  for (;;) {
    if (!mode_changed) Present();
    idle_polls_ = 0;
    if (mode_changed) return PcKey::Extended(scan::kModeChanged);
    if (script_.empty() && signal_ != 0) throw ProgramEnd(0, "", signal_);
    if (script_.empty()) throw KeyScriptExhausted();
    const Scripted next = script_.front();
    script_.pop_front();
    if (next.rows == 0) return next.key;
    const TextMode largest = LargestTextMode();
    SetTerminalSize(next.rows, next.columns);
    mode_changed = report_modes_ && !(LargestTextMode() == largest);
  }
}

// With the script empty and no signal set, 11000 polls in a row return false and the next throws
// before the clock moves. A queued key or a ReadKey call restarts the count.
bool HeadlessConsole::KeyWaiting() {
  Present();
  if (!script_.empty()) {
    idle_polls_ = 0;
    return true;
  }
  // The end a signal asks for comes to a program that polls as to one that reads, as the
  // terminal's does.
  if (signal_ != 0) throw ProgramEnd(0, "", signal_);
  // An idle program polls again and again; time passes as it would at the keyboard, and a
  // program that would poll for ever on an empty script is ended like one that reads a key.
  if (++idle_polls_ > kIdlePollLimit) throw KeyScriptExhausted();
  SetClockMilliseconds(clock_ms_ + kIdlePollMilliseconds);
  return false;
}

void HeadlessConsole::Delay(int milliseconds) {
  Present();
  if (milliseconds <= 0) return;
  // This total does not wrap at midnight, and leaves out tones and idle polls.
  delayed_ms_ += milliseconds;
  SetClockMilliseconds(clock_ms_ + milliseconds);
}

void HeadlessConsole::Tone(int hertz, int milliseconds) {
  Present();
  tones_.push_back({hertz, milliseconds});
  if (milliseconds > 0) SetClockMilliseconds(clock_ms_ + milliseconds);
}

TimeOfDay HeadlessConsole::Now() {
  TimeOfDay t;
  int64_t ms = clock_ms_;
  t.hour = static_cast<int>(ms / 3'600'000);
  t.minute = static_cast<int>(ms / 60'000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.hundredths = static_cast<int>(ms / 10 % 100);
  return t;
}

uint32_t HeadlessConsole::BiosTicks() {
  // Multiplying first keeps the fraction of a tick: 54 ms gives 0, 55 ms gives 1. A full day's
  // product is about 1.03e14, well within 64 bits.
  return static_cast<uint32_t>(clock_ms_ * kTimerHertz / kTicksDivisor / 1000);
}

void HeadlessConsole::Keys(std::initializer_list<ScriptEntry> entries) {
  for (const auto& entry : entries) {
    if (const ScriptEntry::Resize* size = entry.resize()) ResizeTerminal(size->rows, size->columns);
    for (PcKey key : entry.Keys()) script_.push_back({key});
  }
}

void HeadlessConsole::Keys(const std::vector<ScriptEntry>& entries) {
  for (const auto& entry : entries) {
    if (const ScriptEntry::Resize* size = entry.resize()) ResizeTerminal(size->rows, size->columns);
    for (PcKey key : entry.Keys()) script_.push_back({key});
  }
}

void HeadlessConsole::SetTime(TimeOfDay time) {
  SetClockMilliseconds(((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 +
                       time.hundredths * 10LL);
}

void HeadlessConsole::SetClockMilliseconds(int64_t milliseconds_since_midnight) {
  // The second modulo brings negative values into range: -1 becomes 86399999, the last millisecond
  // of the day.
  clock_ms_ = (milliseconds_since_midnight % kMillisecondsPerDay + kMillisecondsPerDay) %
              kMillisecondsPerDay;
}

std::string HeadlessConsole::RowBytes(int row) const {
  std::string bytes;
  for (int col = 1; col <= screen_.columns(); ++col) {
    bytes += static_cast<char>(screen_.ch(row, col));
  }
  return bytes;
}

std::string HeadlessConsole::Row(int row) const {
  return Cp437ToUtf8(RowBytes(row));
}

void HeadlessConsole::SetTerminalSize(int rows, int columns) {
  has_terminal_ = true;
  view_.SetTerminalSize(rows, columns);
}

// The screen's cell at a terminal's row and column: 0 where the border is.
static int ScreenRowAt(const ScreenView& view, int row) {
  const int shown = row - view.top();
  return shown >= 1 && shown <= view.shown_rows() ? view.PcRow(shown) : 0;
}

std::string HeadlessConsole::TerminalRow(int row) const {
  const int pc_row = ScreenRowAt(view_, row);
  std::string text;
  for (int col = 1; col <= view_.terminal_columns(); ++col) {
    const int pc_col = col - view_.left();
    const bool inside = pc_row != 0 && pc_col >= 1 && pc_col <= screen_.columns();
    text += inside ? Cp437ToUtf8(screen_.ch(pc_row, pc_col)) : " ";
  }
  return text;
}

std::string HeadlessConsole::TerminalAttrRow(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const int pc_row = ScreenRowAt(view_, row);
  std::string hex;
  for (int col = 1; col <= view_.terminal_columns(); ++col) {
    const int pc_col = col - view_.left();
    const bool inside = pc_row != 0 && pc_col >= 1 && pc_col <= screen_.columns();
    const uint8_t attr = inside ? screen_.attr(pc_row, pc_col) : 0x07;
    hex += kHex[attr >> 4];
    hex += kHex[attr & 0x0F];
  }
  return hex;
}

std::string HeadlessConsole::Text() const {
  std::string text;
  for (int row = 1; row <= screen_.rows(); ++row) {
    if (row > 1) text += '\n';
    text += Row(row);
  }
  return text;
}

Status HeadlessConsole::ShowPicture(const Picture& picture, const PictureArea& area,
                                    PictureArea* used) {
  Present();
  pictures_.push_back({picture.width, picture.height, area});
  *used = {area.row, area.column, std::min(area.rows, picture.height),
           std::min(area.columns, picture.width)};
  return Status::Ok();
}

}  // namespace thb

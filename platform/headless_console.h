// HeadlessConsole: the PC for tests. Keys come from a script, the clock is set by the test and
// moves only when the program waits (Delay, Tone, an idle KeyWaiting poll), tones are recorded,
// and the screen is read back as text rows and attributes. It never touches a terminal, never
// sleeps and never reads the real clock, so whole-program tests are exact and fast.
//
// A key script reads like the user's hands:
//   console.Keys({"F2", "Acme Ins", "Enter", "12345", "Esc"});
// An entry that is a key name (KeyByName: "Enter", "Shift-Tab", "Ctrl-End", "Alt-I", "F10")
// presses that key; any other text is typed character by character (UTF-8, each character
// by its code page 437 code). Typed("F2") types the letters F and 2; a PcKey is pressed as is.
// When the script runs out, ReadKey throws KeyScriptExhausted, so a program under test ends
// instead of waiting for ever (or, where the test asks, ProgramEnd for an ending signal).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/screen_view.h"

namespace thb {

// Thrown by ReadKey when no scripted key is left (and by KeyWaiting after a long idle spell).
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// One entry of a key script: a key name or text (see above), literal text, or a PcKey.
class ScriptEntry {
 public:
  ScriptEntry(const char* text) : value_(std::string(text)) {}       // NOLINT: reads as a script
  ScriptEntry(std::string_view text) : value_(std::string(text)) {}  // NOLINT
  ScriptEntry(const std::string& text) : value_(text) {}             // NOLINT
  ScriptEntry(PcKey key) : value_(key) {}                            // NOLINT

  // Keys of the entry, in order (none for a resize).
  std::vector<PcKey> Keys() const;
  // A resize of the terminal: its rows and columns.
  struct Resize {
    int rows = 0;
    int columns = 0;
  };
  const Resize* resize() const { return std::get_if<Resize>(&value_); }

 private:
  friend ScriptEntry Typed(std::string_view text);
  friend ScriptEntry Resized(int rows, int columns);
  struct Literal {
    std::string text;
  };
  explicit ScriptEntry(Literal literal) : value_(std::move(literal)) {}
  explicit ScriptEntry(Resize resize) : value_(resize) {}
  std::variant<std::string, PcKey, Literal, Resize> value_;
};

// Text typed as characters even where it is also a key name.
ScriptEntry Typed(std::string_view text);
// The terminal resized to rows by columns at this point of the script (see ResizeTerminal).
ScriptEntry Resized(int rows, int columns);

struct ToneRecord {
  int hertz = 0;
  int milliseconds = 0;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

class HeadlessConsole : public Console {
 public:
  // Idle KeyWaiting polls in a row, with nothing left in the script, after which the program
  // is taken to be waiting for a key that will never come (about ten minutes of BIOS ticks).
  static constexpr int kIdlePollLimit = 11000;
  // One BIOS tick: what an idle KeyWaiting poll lets pass on the clock.
  static constexpr int kIdlePollMilliseconds = 55;

  // A VGA in colour with the given rows (25..50): the terminal console always has 25, the taller
  // text modes are for the programs' own tests of them.
  explicit HeadlessConsole(int rows = PcScreen::kMinRows);
  // Any adapter the video detection knows; the screen gets the profile's rows.
  explicit HeadlessConsole(const AdapterProfile& profile);

  // Console.
  PcScreen& Screen() override { return screen_; }
  Bios& VideoBios() override { return bios_; }
  PcKey ReadKey() override;
  bool KeyWaiting() override;
  void Delay(int milliseconds) override;
  void Tone(int hertz, int milliseconds) override;
  void Present() override;
  TimeOfDay Now() override;
  uint32_t BiosTicks() override;
  ShiftState Shifts() override { return shifts_; }
  // A day of its own, never the machine's: 4 January 2027 unless a test sets another.
  LocalDate Today() override { return today_; }
  void SetToday(LocalDate today) { today_ = today; }
  bool MonochromeByChoice() override { return monochrome_by_choice_; }
  // Takes the picture as shown over the area (a cell per pixel, at most the area), and keeps it
  // for the test to see; nothing is drawn on the screen.
  Status ShowPicture(const Picture& picture, const PictureArea& area, PictureArea* used) override;
  // The terminal's, where one is set; the screen's own without.
  TextMode LargestTextMode() override {
    return has_terminal_ ? view_.LargestTextMode() : Console::LargestTextMode();
  }
  void ReportModeChanges(bool on) override { report_modes_ = on; }

  // The script: appended to what is left of it.
  void Keys(std::initializer_list<ScriptEntry> entries);
  void Keys(const std::vector<ScriptEntry>& entries);
  void PressKey(PcKey key) { script_.push_back({key}); }
  // The terminal becomes rows by columns when the script comes to this point, as a user's
  // window is resized between two keys (SetTerminalSize at once).
  void ResizeTerminal(int rows, int columns) { script_.push_back({{}, rows, columns}); }
  // When the script runs out, the next wait reports `signal` (SIGTERM, SIGHUP, SIGINT), as the
  // terminal console does when one comes or the terminal goes away: ProgramEnd with it.
  void SignalWhenKeysRunOut(int signal) { signal_ = signal; }
  size_t keys_left() const { return script_.size(); }

  // The clock: milliseconds since midnight; it wraps at midnight like the BIOS count.
  void SetTime(TimeOfDay time);
  void SetClockMilliseconds(int64_t milliseconds_since_midnight);
  int64_t clock_milliseconds() const { return clock_ms_; }
  void SetShifts(ShiftState shifts) { shifts_ = shifts; }
  // The monochrome adapter as the user's choice (NO_COLOR) rather than the display's.
  void SetMonochromeByChoice(bool by_choice) { monochrome_by_choice_ = by_choice; }

  // What happened.
  const std::vector<ToneRecord>& tones() const { return tones_; }
  int64_t delayed_milliseconds() const { return delayed_ms_; }
  int presents() const { return presents_; }
  // Each picture shown, with the area it was shown over.
  struct ShownPicture {
    int width = 0;
    int height = 0;
    PictureArea area;
  };
  const std::vector<ShownPicture>& pictures() const { return pictures_; }
  // Called with the screen each time it is presented (before each wait), for tests that need to
  // see what the user saw at a given moment.
  void SetPresentHook(std::function<void(const PcScreen&)> hook) {
    present_hook_ = std::move(hook);
  }

  // The terminal the screen is shown on, rows by columns (none unless set): each present, where
  // the screen stands on it follows the screen as on the real terminal (platform/screen_view.h),
  // so that a test reads what a terminal of that size showed.
  void SetTerminalSize(int rows, int columns);
  bool has_terminal() const { return has_terminal_; }
  const ScreenView& view() const { return view_; }
  // A row of that terminal (1-based) as UTF-8 and its attributes in hex, two digits a cell, as
  // the view last placed the screen; the border around the screen is blank, attribute 07.
  std::string TerminalRow(int row) const;
  std::string TerminalAttrRow(int row) const;

  // The active page as text: one row (1-based) as UTF-8, its raw CP437 bytes, all rows joined
  // by newlines, and the attribute of one cell.
  std::string Row(int row) const;
  std::string RowBytes(int row) const;
  std::string Text() const;
  uint8_t Attr(int row, int col) const { return screen_.attr(row, col); }

 private:
  // A key of the script, or (rows != 0) a resize of the terminal.
  struct Scripted {
    PcKey key;
    int rows = 0;
    int columns = 0;
  };

  PcScreen screen_;
  Bios bios_;
  std::deque<Scripted> script_;
  bool report_modes_ = false;
  int64_t clock_ms_ = 0;
  LocalDate today_{2027, 1, 4};
  int64_t delayed_ms_ = 0;
  int idle_polls_ = 0;
  int signal_ = 0;
  int presents_ = 0;
  ShiftState shifts_;
  bool monochrome_by_choice_ = false;
  std::vector<ToneRecord> tones_;
  std::vector<ShownPicture> pictures_;
  std::function<void(const PcScreen&)> present_hook_;
  bool has_terminal_ = false;
  ScreenView view_;
};

}  // namespace thb

// Terminal: the real terminal the PC screen is shown on, and the one place that touches it.
// It opens /dev/tty, puts it in raw mode (so Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-O, Ctrl-\ reach the
// program as keys; only the terminal's suspend character, Ctrl-Z, keeps its meaning and stops
// the program, where a shell with job control can continue it; elsewhere, as a session leader,
// no key is a signal and Ctrl-Z beeps) and switches to the alternate screen; it reports
// resizes and resumes after a suspend; and it puts the terminal back as it found it on every
// way out. It leaves raw mode only when the program really stops or ends.
//
// SIGTERM, SIGHUP and SIGINT end the program the way leaving it does: their handler only notes
// the signal, and the next wait reports it (Input::signal), so the program can save what was
// changed and end in order; a save under way finishes first. SIGQUIT and the crash signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restore the terminal at once, say on the normal
// screen that the run's changes were not saved, and end the program as the signal does. The
// normal end and the program's own fatal ends restore it through Close (or the destructor
// while ProgramEnd unwinds). Only one Terminal is open at a time.
//
// What the terminal can do is read from the environment once (TerminalCapabilities); the
// renderer and the key decoder are configured from it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/colours.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"
#include "platform/terminal_picture.h"

namespace thb {

// The environment's say on the terminal, as read from it.
struct TerminalEnvironment {
  std::string term;           // TERM
  std::string colorterm;      // COLORTERM
  std::string locale;         // the first set of LC_ALL, LC_CTYPE, LANG
  std::string escdelay;       // ESCDELAY, milliseconds
  bool no_color = false;      // NO_COLOR set and not empty
  std::string pictures;       // THB_PICTURES
  int terminfo_colours = -1;  // the terminal description's colours; -1 when it has none
  std::vector<std::pair<std::string, PcKey>> terminfo_keys;  // its key strings
  bool terminfo_found = false;                               // the system has a description of TERM
  bool terminfo_cursor_addressing = false;                   // it can put the cursor anywhere
  bool terminfo_cursor_shapes = false;                       // it takes cursor shapes
  LineDrawing terminfo_line_drawing;                         // its line-drawing set

  // Reads the process environment (and the terminal description through terminfo).
  static TerminalEnvironment FromProcess();
};

struct TerminalCapabilities {
  // Why the programs cannot draw on this terminal at all (no description of it, or one that
  // cannot put the cursor anywhere, as TERM=dumb); empty when they can.
  std::string unusable;
  RenderOptions render;
  KeyDecoderOptions keys;
  std::vector<std::pair<std::string, PcKey>> key_strings;  // for KeyDecoder::AddSequence
  bool linux_console = false;     // tone pitch escapes, lock indicators, Shift-F1 as CSI 23~
  bool xterm_meta = false;        // xterm: asked for Esc before Alt-letters for the run
  bool colours_declined = false;  // monochrome only because NO_COLOR asks for it
  PictureForm pictures = PictureForm::kSymbols;  // how the papers' pictures are drawn
  std::string pictures_refused;  // why THB_PICTURES is not taken, where it names no form
};

// The bytes that take the terminal over for the run (alternate screen, no autowrap, cursor
// hidden, xterm's Alt as Esc) and those that give it back as it was.
struct TerminalModes {
  std::string enter;
  std::string leave;
};
TerminalModes TerminalModeBytes(const TerminalCapabilities& capabilities);

// Colours: none with NO_COLOR, TERM=dumb or a description of fewer than 8 colours (the
// programs then run on the monochrome adapter); 16 where COLORTERM is set, the description has
// 16 or more, or the terminal is one of the xterm-like family that shows bright colours even
// where its description says 8; otherwise 8. Glyphs need a UTF-8 locale; an ISO-8859-1 one gets the
// letters it shares with code page 437. The lone-Esc wait is 25 ms, or ESCDELAY where that asks for
// longer (up to 2 s). Cursor shapes are sent only where the description lists them (and never to
// the Linux console, which would print them); without UTF-8, frames use the description's
// line-drawing set where it has one.
TerminalCapabilities DescribeTerminal(const TerminalEnvironment& env);

class Terminal {
 public:
  struct Size {
    int rows = 0;
    int columns = 0;
    // The size of the terminal's window in pixels, where it tells (0 where not): what a
    // picture's pixels are scaled by.
    int pixel_width = 0;
    int pixel_height = 0;
  };
  // What a wait brought.
  struct Input {
    std::string bytes;
    bool resized = false;
    bool resumed = false;  // after a suspend: everything must be drawn again
    bool hung_up = false;  // the terminal is gone: no key will ever come from it again
    int signal = 0;        // SIGTERM, SIGHUP or SIGINT came: the program is asked to end
  };

  // Opens /dev/tty and takes it over; nullptr and a message in `error` when that fails.
  static std::unique_ptr<Terminal> Open(const TerminalCapabilities& capabilities,
                                        std::string& error);
  // The same, told whether a shell with job control can continue the program once stopped.
  static std::unique_ptr<Terminal> Open(const TerminalCapabilities& capabilities, bool job_control,
                                        std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  const TerminalCapabilities& capabilities() const { return capabilities_; }
  // The terminal's size now (80 x 25 when it cannot tell).
  Size size() const;

  // Writes all of `bytes` (retrying short writes); false when the terminal is gone.
  bool Write(std::string_view bytes);
  // Waits until input arrives, the terminal is resized, resumed or hung up, or `timeout`
  // passes (for ever when none is given); returns at once with a zero timeout.
  Input Wait(std::optional<std::chrono::milliseconds> timeout);
  // The bell; on the Linux console at the given pitch and length first.
  void Bell(int hertz, int milliseconds);
  // Lock indicators and held shift keys on the Linux console; all off elsewhere.
  ShiftState Shifts() const;

  // Leaves the alternate screen, restores the terminal's modes and writes `closing_text` on
  // the normal screen, where the user reads it at the prompt. Later calls do nothing.
  void Close(std::string_view closing_text);

  // Called by the signal handlers of terminal.cc only: async-signal-safe calls and bytes
  // prepared beforehand, nothing else.
  void HandleSignal(int signal, const siginfo_t* info);

 private:
  Terminal(int fd, int wake_read, int wake_write, const termios& saved,
           const TerminalCapabilities& capabilities, bool job_control);
  // Stops the program where a shell can continue it (true once it runs again), else beeps.
  bool Suspend();
  // Takes the signal handlers' events from the pipe into `input`; true when one asks to stop.
  bool ReadEvents(Input& input);
  void EnterProgramMode();
  void InstallSignalHandlers();
  void RemoveSignalHandlers();
  void RestoreModes() const;
  void Notify(char event) const;
  struct sigaction* PreviousAction(int signal);

  int fd_;
  int wake_read_;
  int wake_write_;  // the signal handlers write events here ('w' resize, 'r' resume)
  termios saved_;
  termios raw_;
  TerminalCapabilities capabilities_;
  bool job_control_ = false;
  std::string enter_bytes_;
  std::string leave_bytes_;
  bool closed_ = false;
  // The first ending signal that came, set by its handler and read by Wait.
  volatile sig_atomic_t ending_signal_ = 0;
  // The handlers that were in place before ours, one per signal we catch, put back on Close
  // (and before a crash signal is passed on, so a sanitizer's report still comes).
  static constexpr int kCaughtSignals = 12;
  struct sigaction previous_[kCaughtSignals] = {};
};

}  // namespace thb

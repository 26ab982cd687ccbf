#include "platform/terminal.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/settings.h"
#include "platform/terminfo.h"

namespace thb {
namespace {

// The terminal the signal handlers must put back. A handler gets no argument of ours, so this
// one file-local pointer is how it finds the open terminal; it is set while a Terminal is open
// and cleared when it closes.
Terminal* active_terminal = nullptr;

constexpr char kResizeEvent = 'w';
constexpr char kResumeEvent = 'r';
constexpr char kEndEvent = 'e';
constexpr char kSuspendEvent = 'z';
constexpr char kSuspendCharacter = 0x1a;  // Ctrl-Z

// Signals that ask for the orderly end: noted, and reported by the next wait.
constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
// Signals that end the program at once: restore, say so, then die of the signal as asked.
constexpr std::array kAbruptSignals = {SIGQUIT};
// Crash signals: restore, say so, then let the previous handler (or the default) have it.
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the user reads at the prompt after an end that saved nothing. Fixed texts, so that a
// signal handler can write them without building anything.
struct AbruptEndText {
  int signal;
  std::string_view text;
};
constexpr std::array<AbruptEndText, 6> kAbruptEndTexts = {{
    {SIGQUIT, "THB ended on SIGQUIT: the changes of this run were not saved.\r\n"},
    {SIGSEGV,
     "THB ended on SIGSEGV, a fault in the program: the changes of this run were not "
     "saved.\r\n"},
    {SIGBUS,
     "THB ended on SIGBUS, a fault in the program: the changes of this run were not "
     "saved.\r\n"},
    {SIGFPE,
     "THB ended on SIGFPE, a fault in the program: the changes of this run were not "
     "saved.\r\n"},
    {SIGILL,
     "THB ended on SIGILL, a fault in the program: the changes of this run were not "
     "saved.\r\n"},
    {SIGABRT,
     "THB ended on SIGABRT, a fault in the program: the changes of this run were not "
     "saved.\r\n"},
}};
constexpr std::array kEventSignals = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array<int, 12> kAllSignals = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,
                                             SIGFPE,  SIGILL, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};

// Escape sequences for the terminal's modes.
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr std::string_view kAutowrapOff = "\x1b[?7l";
constexpr std::string_view kAutowrapOn = "\x1b[?7h";
constexpr std::string_view kCursorShown = "\x1b[?25h";
constexpr std::string_view kCursorHidden = "\x1b[?25l";
constexpr std::string_view kResetStyle = "\x1b[0m";
constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
// xterm's metaSendsEscape (1036) and altSendsEscape (1039): saved (XTSAVE), set, restored.
constexpr std::string_view kSaveMetaModes = "\x1b[?1036;1039s";
constexpr std::string_view kMetaSendsEscape = "\x1b[?1036;1039h";
constexpr std::string_view kRestoreMetaModes = "\x1b[?1036;1039r";
// Linux console: bell pitch (Hz) and length (ms); without arguments, back to the defaults.
constexpr std::string_view kLinuxBellDefaults = "\x1b[10]\x1b[11]";

// The escape wait: at least this, longer where ESCDELAY asks, never more than the maximum.
constexpr int kEscTimeoutMs = 25;
constexpr int kMaxEscTimeoutMs = 2000;
constexpr int kMinColours = 8;
constexpr int kSixteenColours = 16;
constexpr size_t kReadChunk = 4096;

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Terminals that show the bright colours 90-97 whatever their description says.
bool XtermLike(std::string_view term) {
  constexpr std::string_view kFamilies[] = {"xterm",     "rxvt",    "screen", "tmux",  "kitty",
                                            "alacritty", "foot",    "vte",    "gnome", "konsole",
                                            "st-",       "wezterm", "iterm",  "putty"};
  return std::any_of(std::begin(kFamilies), std::end(kFamilies),
                     [&](std::string_view f) { return StartsWith(term, f) || term == "st"; });
}

// A locale whose character set is ISO-8859-1 ("en_US.ISO-8859-1", "de_DE.iso88591"), but not
// ISO-8859-15, which has other signs where code page 437 has ½ and ¼.
bool Latin1Locale(std::string_view locale) {
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view charset = locale.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  std::string plain;
  for (char c : charset) {
    if (c != '-' && c != '_') plain += c;
  }
  return plain == "iso88591" || plain == "latin1";
}

// write() until done; EINTR retried, anything else gives up (the terminal is gone).
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Whether a stop would be answered: a shell with job control must be there to continue the
// program. A session leader's own process group (`ssh -t host thb`, `tmux new thb`) is orphaned,
// and so is one whose parent is in another session: the kernel drops a stop sent to them, and a
// suspend would only hand the terminal back in its normal modes, where Ctrl-C and Ctrl-\ end the
// program without saving. A parent in our own group (`sh -c thb` run from a shell) leaves the
// shell above it to answer.
bool HasJobControl() {
  const pid_t group = ::getpgrp();
  const pid_t session = ::getsid(0);
  if (group == session) return false;
  const pid_t parent = ::getppid();
  return ::getsid(parent) == session;
}

void SignalHandler(int signal, siginfo_t* info, void* /*context*/) {
  int saved_errno = errno;
  if (active_terminal != nullptr) active_terminal->HandleSignal(signal, info);
  errno = saved_errno;
}

}  // namespace

TerminalEnvironment TerminalEnvironment::FromProcess() {
  TerminalEnvironment env;
  env.term = SettingText("TERM");
  env.colorterm = SettingText("COLORTERM");
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    env.locale = SettingText(name);
    if (!env.locale.empty()) break;
  }
  env.escdelay = SettingText("ESCDELAY");
  env.no_color = !SettingText("NO_COLOR").empty();
  env.pictures = SettingText(kPicturesSetting);
  if (auto entry = ReadTerminfo(env.term)) {
    env.terminfo_found = true;
    env.terminfo_colours = entry->colours;
    env.terminfo_keys = std::move(entry->keys);
    env.terminfo_cursor_addressing = entry->cursor_addressing;
    env.terminfo_cursor_shapes = entry->cursor_shapes;
    env.terminfo_line_drawing = {entry->line_drawing, entry->enter_line_drawing,
                                 entry->exit_line_drawing, entry->enable_line_drawing};
  }
  return env;
}

TerminalCapabilities DescribeTerminal(const TerminalEnvironment& env) {
  TerminalCapabilities caps;
  const std::string term = Lower(env.term);
  caps.linux_console = term == "linux" || StartsWith(term, "linux-");
  const bool no_colours =
      term == "dumb" || (env.terminfo_colours >= 0 && env.terminfo_colours < kMinColours);
  const bool colourless = env.no_color || no_colours;
  caps.colours_declined = env.no_color && !no_colours;
  if (colourless) {
    caps.render.colours = ColourMode::kMonochrome;
  } else if (!env.colorterm.empty() || env.terminfo_colours >= kSixteenColours || XtermLike(term)) {
    caps.render.colours = ColourMode::kSixteen;
  } else {
    caps.render.colours = ColourMode::kEight;
  }
  const std::string locale = Lower(env.locale);
  caps.render.utf8 = Contains(locale, "utf-8") || Contains(locale, "utf8");
  caps.keys.utf8 = caps.render.utf8;
  caps.render.latin1 = !caps.render.utf8 && Latin1Locale(locale);
  // The Linux console takes no DECSCUSR (it would print it).
  caps.render.cursor_shapes = env.terminfo_cursor_shapes && !caps.linux_console;
  if (!caps.render.utf8) caps.render.line_drawing = env.terminfo_line_drawing;
  if (env.term.empty()) {
    caps.unusable = "TERM is not set, so the terminal is not known";
  } else if (!env.terminfo_found) {
    caps.unusable = "the terminal TERM=" + env.term + " has no description (terminfo) here";
  } else if (!env.terminfo_cursor_addressing) {
    caps.unusable =
        "the terminal TERM=" + env.term + " cannot put the cursor anywhere on the screen";
  }
  caps.xterm_meta = StartsWith(term, "xterm");
  if (const std::optional<PictureForm> form = PictureFormFor(Lower(env.pictures), term)) {
    caps.pictures = *form;
  } else {
    caps.pictures_refused = std::string(kPicturesSetting) + "=" + env.pictures +
                            " names no way to draw pictures: say sixel, kitty or symbols";
  }
  caps.keys.shift_function_keys_as_f11 = caps.linux_console || StartsWith(term, "rxvt");
  int escdelay = kEscTimeoutMs;
  if (!env.escdelay.empty()) {
    char* end = nullptr;
    long value = std::strtol(env.escdelay.c_str(), &end, 10);
    if (end != env.escdelay.c_str() && *end == '\0') {
      escdelay = static_cast<int>(std::clamp<long>(value, kEscTimeoutMs, kMaxEscTimeoutMs));
    }
  }
  caps.keys.esc_timeout = std::chrono::milliseconds(escdelay);
  caps.key_strings = env.terminfo_keys;
  return caps;
}

TerminalModes TerminalModeBytes(const TerminalCapabilities& capabilities) {
  TerminalModes modes;
  modes.enter =
      std::string(kAlternateScreenOn) + std::string(kAutowrapOff) + std::string(kCursorHidden);
  // xterm sends Alt with a letter as the letter with its eighth bit set unless asked for Esc
  // before it (metaSendsEscape, altSendsEscape), and then Alt-I typed "é" into a field. The
  // user's own setting is saved first and put back on leaving.
  if (capabilities.xterm_meta)
    modes.enter += std::string(kSaveMetaModes) + std::string(kMetaSendsEscape);
  modes.leave = std::string(kResetStyle) + std::string(kAutowrapOn);
  if (capabilities.xterm_meta) modes.leave += kRestoreMetaModes;
  // The shell must not go on in the line-drawing set the screen may have been left in.
  if (capabilities.render.line_drawing.available())
    modes.leave += capabilities.render.line_drawing.exit;
  if (capabilities.render.cursor_shapes) modes.leave += kDefaultCursorShape;
  if (capabilities.linux_console) modes.leave += kLinuxBellDefaults;
  modes.leave += kCursorShown;
  modes.leave += kAlternateScreenOff;
  // The Linux console has no alternate screen: clear what the program drew instead.
  if (capabilities.linux_console) modes.leave += kClearScreen;
  return modes;
}

std::unique_ptr<Terminal> Terminal::Open(const TerminalCapabilities& capabilities,
                                         std::string& error) {
  return Open(capabilities, HasJobControl(), error);
}

std::unique_ptr<Terminal> Terminal::Open(const TerminalCapabilities& capabilities, bool job_control,
                                         std::string& error) {
  if (active_terminal != nullptr) {
    error = "the terminal is already open";
    return nullptr;
  }
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
    return nullptr;
  }
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) {
    error = std::string("/dev/tty is not a terminal: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  int wake[2];
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal(
      new Terminal(fd, wake[0], wake[1], saved, capabilities, job_control));
  active_terminal = terminal.get();
  terminal->InstallSignalHandlers();
  terminal->EnterProgramMode();
  return terminal;
}

Terminal::Terminal(int fd, int wake_read, int wake_write, const termios& saved,
                   const TerminalCapabilities& capabilities, bool job_control)
    : fd_(fd),
      wake_read_(wake_read),
      wake_write_(wake_write),
      saved_(saved),
      raw_(saved),
      capabilities_(capabilities),
      job_control_(job_control) {
  // Raw: every byte as typed, no echo, no signals from keys, no flow control, no output
  // processing. Reads return as soon as one byte is there.
  raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  // Signals from keys stay on for the suspend character alone, and only where a shell can
  // continue the program: Ctrl-C and Ctrl-\ are keys of this system and come as bytes, while
  // Ctrl-Z, which it never uses, suspends it as the shell expects. Without job control no key
  // makes a signal; Ctrl-Z then only beeps.
  if (job_control_) {
    raw_.c_lflag |= ISIG;
  } else {
    raw_.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    raw_.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  raw_.c_cc[VINTR] = _POSIX_VDISABLE;
  raw_.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;

  TerminalModes modes = TerminalModeBytes(capabilities_);
  enter_bytes_ = std::move(modes.enter);
  leave_bytes_ = std::move(modes.leave);
}

Terminal::~Terminal() {
  Close("");
}

void Terminal::EnterProgramMode() {
  ::tcsetattr(fd_, TCSADRAIN, &raw_);
  Write(enter_bytes_);
}

void Terminal::RestoreModes() const {
  WriteAll(fd_, leave_bytes_.data(), leave_bytes_.size());
  ::tcsetattr(fd_, TCSADRAIN, &saved_);
}

void Terminal::Close(std::string_view closing_text) {
  if (closed_) return;
  closed_ = true;
  RestoreModes();
  if (!closing_text.empty()) WriteAll(fd_, closing_text.data(), closing_text.size());
  RemoveSignalHandlers();
  active_terminal = nullptr;
  ::close(wake_read_);
  ::close(wake_write_);
  ::close(fd_);
}

struct sigaction* Terminal::PreviousAction(int signal) {
  for (size_t i = 0; i < kAllSignals.size(); ++i) {
    if (kAllSignals[i] == signal) return &previous_[i];
  }
  return nullptr;
}

void Terminal::InstallSignalHandlers() {
  static_assert(kAllSignals.size() == kCaughtSignals);
  static_assert(kEndingSignals.size() + kAbruptSignals.size() + kCrashSignals.size() +
                    kEventSignals.size() ==
                kCaughtSignals);
  for (size_t i = 0; i < kAllSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = SignalHandler;
    action.sa_flags = SA_SIGINFO;
    // No signal of ours may break off the program's reads and writes (a save under way
    // finishes); the wait for a key wakes through the pipe.
    action.sa_flags |= SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kAllSignals[i], &action, &previous_[i]);
  }
}

void Terminal::RemoveSignalHandlers() {
  for (size_t i = 0; i < kAllSignals.size(); ++i) {
    ::sigaction(kAllSignals[i], &previous_[i], nullptr);
  }
}

void Terminal::Notify(char event) const {
  [[maybe_unused]] ssize_t n = ::write(wake_write_, &event, 1);
}

void Terminal::HandleSignal(int signal, const siginfo_t* info) {
  if (signal == SIGWINCH) {
    Notify(kResizeEvent);
    return;
  }
  if (signal == SIGCONT) {
    Notify(kResumeEvent);
    return;
  }
  if (signal == SIGTSTP) {
    // The stop is made by the next wait, between two keys: here the program may be halfway
    // through writing a screen, and the terminal must stay in its raw modes until it really
    // stops.
    Notify(kSuspendEvent);
    return;
  }
  if (std::find(kEndingSignals.begin(), kEndingSignals.end(), signal) != kEndingSignals.end()) {
    // The orderly end: the program saves what was changed and restores the terminal itself.
    if (ending_signal_ == 0) ending_signal_ = signal;
    Notify(kEndEvent);
    return;
  }
  RestoreModes();
  for (const AbruptEndText& end : kAbruptEndTexts) {
    if (end.signal == signal) WriteAll(fd_, end.text.data(), end.text.size());
  }
  if (std::find(kAbruptSignals.begin(), kAbruptSignals.end(), signal) != kAbruptSignals.end()) {
    // Die of the same signal, as the parent expects.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);  // delivered when the handler returns
    return;
  }
  // A crash: put the previous handler back. A fault re-runs the faulting instruction on return
  // and reaches it with its own details; a signal sent by someone is sent again.
  if (struct sigaction* previous = PreviousAction(signal)) ::sigaction(signal, previous, nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

Terminal::Size Terminal::size() const {
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    return {PcScreen::kMinRows, PcScreen::kColumns};
  }
  return {ws.ws_row, ws.ws_col, ws.ws_xpixel, ws.ws_ypixel};
}

bool Terminal::Write(std::string_view bytes) {
  if (closed_) return false;
  return WriteAll(fd_, bytes.data(), bytes.size());
}

Terminal::Input Terminal::Wait(std::optional<std::chrono::milliseconds> timeout) {
  Input input;
  if (closed_) return input;
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
  int wait_ms = timeout ? static_cast<int>(std::max<int64_t>(0, timeout->count())) : -1;
  int ready = ::poll(fds, 2, wait_ms);
  if (ready <= 0) return input;  // timeout, or a signal (its event is in the pipe)
  if (fds[1].revents & POLLIN && ReadEvents(input)) {
    if (Suspend()) {
      // Continued: what came meanwhile (a resize, the SIGCONT's own event) is taken now, and
      // the keys are left for the next wait, as the shell may have read what was typed.
      ReadEvents(input);
      input.resumed = true;
      EnterProgramMode();
      input.signal = ending_signal_;
      return input;
    }
  }
  if (input.resumed) EnterProgramMode();
  input.signal = ending_signal_;
  if (fds[0].revents & POLLIN) {
    char buffer[kReadChunk];
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      input.bytes.assign(buffer, static_cast<size_t>(n));
      // Where nothing can continue a stopped program, Ctrl-Z arrives as a byte: it is the
      // suspend key still, and says with the bell that it cannot suspend here.
      if (!job_control_ && std::erase(input.bytes, kSuspendCharacter) > 0) Bell(0, 0);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // End of file or EIO: the line has been hung up (a closed window, a dropped connection).
      input.hung_up = true;
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    input.hung_up = true;
  }
  return input;
}

bool Terminal::ReadEvents(Input& input) {
  bool suspend = false;
  char events[64];
  ssize_t n;
  while ((n = ::read(wake_read_, events, sizeof events)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      input.resized |= events[i] == kResizeEvent;
      input.resumed |= events[i] == kResumeEvent;
      suspend |= events[i] == kSuspendEvent;
    }
  }
  return suspend;
}

bool Terminal::Suspend() {
  // Asked again, as a shell may have gone since the run started (its group then orphaned).
  if (!HasJobControl()) {
    Bell(0, 0);
    return false;
  }
  // Stopped as the shell expects, with the terminal as the shell left it; on the way back the
  // program takes it over again and draws everything anew.
  RestoreModes();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  // Running again (SIGCONT).
  ::sigaction(SIGTSTP, &ours, nullptr);
  return true;
}

void Terminal::Bell(int hertz, int milliseconds) {
  std::string bytes;
  if (capabilities_.linux_console && hertz > 0 && milliseconds > 0) {
    bytes += "\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(milliseconds) + "]";
  }
  bytes += '\a';
  Write(bytes);
}

ShiftState Terminal::Shifts() const {
  ShiftState state;
  if (!capabilities_.linux_console) return state;
  char leds = 0;
  if (::ioctl(fd_, KDGKBLED, &leds) == 0) {
    state.scroll_lock = (leds & LED_SCR) != 0;
    state.num_lock = (leds & LED_NUM) != 0;
    state.caps_lock = (leds & LED_CAP) != 0;
  }
  // TIOCLINUX subcode 6: the console's shift state (bits of KG_SHIFT, KG_CTRL, KG_ALT).
  constexpr char kShiftStateSubcode = 6;
  constexpr int kShiftBit = 0, kCtrlBit = 2, kAltBit = 3;
  char request = kShiftStateSubcode;
  if (::ioctl(fd_, TIOCLINUX, &request) == 0) {
    state.shift = (request >> kShiftBit) & 1;
    state.ctrl = (request >> kCtrlBit) & 1;
    state.alt = (request >> kAltBit) & 1;
  }
  return state;
}

}  // namespace thb

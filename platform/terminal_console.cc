#include "platform/terminal_console.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <utility>

#include "platform/program_end.h"

namespace thb {
namespace {

// The BIOS timer: 1193182 Hz divided by 65536, about 18.2 ticks a second.
// kitty's graphics: take every picture off the screen.
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d\x1b\\";
constexpr int64_t kTimerHertz = 1193182;
constexpr int64_t kTicksDivisor = 65536;

struct LocalTime {
  TimeOfDay time;
  int64_t milliseconds_since_midnight = 0;
};

LocalTime ReadLocalTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  LocalTime t;
  t.time.hour = local.tm_hour;
  t.time.minute = local.tm_min;
  t.time.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  const int64_t milliseconds = now.tv_nsec / 1'000'000;
  t.time.hundredths = static_cast<int>(milliseconds / 10);
  t.milliseconds_since_midnight =
      ((t.time.hour * 60LL + t.time.minute) * 60 + t.time.second) * 1000 + milliseconds;
  return t;
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  OpenFailure failure;
  std::unique_ptr<TerminalConsole> console = Open(failure);
  if (!console) error = failure.message;
  return console;
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(OpenFailure& failure) {
  // The screen goes to /dev/tty whatever the standard streams are, but a program started with
  // them redirected is not being run by someone at the terminal (a script, a pipe, a job
  // without input): it would wait there for keys no one types. Refused before anything is
  // drawn, so the table stays as it was; in lines an 80-column terminal does not break.
  for (const auto& [fd, name] : {std::pair{STDIN_FILENO, "input"}, {STDOUT_FILENO, "output"}}) {
    if (::isatty(fd) == 0) {
      failure = {std::string("the standard ") + name +
                     " is not a terminal:\nit is redirected to a file or a pipe. Start it in a "
                     "terminal window, with\nneither its input nor its output redirected.",
                 kExitNotATerminal};
      return nullptr;
    }
  }
  TerminalCapabilities caps = DescribeTerminal(TerminalEnvironment::FromProcess());
  if (!caps.unusable.empty()) {
    // In lines that an 80-column terminal does not break, with a way out for the terminals
    // that are like xterm but whose own description this system lacks.
    failure = {caps.unusable +
                   ".\nIt needs a terminal that can place the cursor and has a description, such "
                   "as\nxterm, the Linux console, tmux or screen; TERM names it (a terminal like "
                   "xterm\nwhose own description is missing here can be named "
                   "TERM=xterm-256color).",
               kExitNotATerminal};
    return nullptr;
  }
  std::unique_ptr<Terminal> terminal = Terminal::Open(caps, failure.message);
  if (!terminal) {
    failure.exit_code = 1;
    return nullptr;
  }
  const bool monochrome = caps.render.colours == ColourMode::kMonochrome;
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(terminal), monochrome));
}

TerminalConsole::TerminalConsole(std::unique_ptr<Terminal> terminal, bool monochrome)
    : terminal_(std::move(terminal)),
      // The text mode of 25 rows, whatever the terminal's height: the windows the table places
      // and the status rows below them belong together on one 25-row screen, which a taller
      // terminal frames rather than stretches.
      screen_(PcScreen::kMinRows),
      bios_(
          monochrome ? AdapterProfile::Monochrome() : AdapterProfile::VgaColour(PcScreen::kMinRows),
          screen_),
      renderer_(terminal_->capabilities().render),
      decoder_(terminal_->capabilities().keys) {
  for (const auto& [bytes, key] : terminal_->capabilities().key_strings) {
    decoder_.AddSequence(bytes, key);
  }
  Terminal::Size size = terminal_->size();
  renderer_.SetTerminalSize(size.rows, size.columns);
}

TerminalConsole::~TerminalConsole() {
  Close();
}

void TerminalConsole::Close(std::string_view note, bool with_screen) {
  if (closed_) return;
  closed_ = true;
  std::string text = with_screen ? ClosingScreen(screen_, renderer_.options()) : std::string();
  for (char c : note) {
    if (c == '\n') text += '\r';
    text += c;
  }
  terminal_->Close(text);
}

void TerminalConsole::Present() {
  frame_.clear();
  renderer_.Render(screen_, frame_);
  if (picture_on_terminal_ && !frame_.empty()) {
    // The screen changed under a picture: it goes, and the screen is drawn again whole (a
    // sixel or kitty picture is not part of the cells the renderer knows).
    picture_on_terminal_ = false;
    frame_.clear();
    if (terminal_->capabilities().pictures == PictureForm::kKitty) frame_ += kKittyDeleteAll;
    renderer_.Invalidate();
    renderer_.Render(screen_, frame_);
  }
  if (!frame_.empty()) terminal_->Write(frame_);
  notice_on_terminal_ = renderer_.TooSmall(screen_);
}

void TerminalConsole::Pump(Clock::time_point until, bool stop_at_key) {
  for (;;) {
    const Clock::time_point now = Clock::now();
    // Keys typed while the notice stands where the screen should be would act unseen (in the
    // data window Del deletes the record shown): they are read and not taken. Keys
    // typed before it showed were typed at the screen, and wait until it is back.
    const bool unseen = notice_on_terminal_;
    TakeKeys(decoder_.Tick(now), unseen);
    if (stop_at_key && KeyReady()) return;
    // Wait no longer than the caller allows, and no longer than a lone ESC may wait.
    std::optional<std::chrono::milliseconds> timeout;
    if (!stop_at_key || until != Clock::time_point::max()) {
      timeout = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    }
    if (auto deadline = decoder_.Deadline()) {
      auto to_deadline = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
      timeout = timeout ? std::min(*timeout, to_deadline) : to_deadline;
    }
    if (timeout && timeout->count() < 0) timeout = std::chrono::milliseconds(0);
    const bool last_round = now >= until;
    Terminal::Input input = terminal_->Wait(timeout);
    if (!input.bytes.empty()) TakeKeys(decoder_.Feed(input.bytes, Clock::now()), unseen);
    if (input.resized || input.resumed) {
      const TextMode largest = LargestTextMode();
      Terminal::Size size = terminal_->size();
      renderer_.SetTerminalSize(size.rows, size.columns);
      if (input.resumed) renderer_.Invalidate();
      // A view that follows the terminal's size redraws for it first: shown now, a large
      // screen on a terminal grown smaller would stand behind the notice for no reason.
      if (report_modes_ && !(LargestTextMode() == largest)) {
        mode_changed_ = true;
        return;
      }
      Present();
    }
    if (input.signal != 0) throw ProgramEnd{0, "", input.signal};
    // Nothing more can be read: end as the hang-up signal does, which soon follows.
    if (input.hung_up) throw ProgramEnd{0, "", SIGHUP};
    if (stop_at_key && KeyReady()) return;
    if (last_round || Clock::now() >= until) {
      TakeKeys(decoder_.Tick(Clock::now()), notice_on_terminal_);
      return;
    }
  }
}

void TerminalConsole::TakeKeys(const std::vector<PcKey>& keys, bool unseen) {
  if (unseen) return;
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

bool TerminalConsole::KeyReady() const {
  return !keys_.empty() && !renderer_.TooSmall(screen_);
}

void TerminalConsole::ReportModeChanges(bool on) {
  report_modes_ = on;
  mode_changed_ = false;
}

PcKey TerminalConsole::ReadKey() {
  if (!mode_changed_) Present();
  while (!KeyReady() && !mode_changed_) Pump(Clock::time_point::max(), true);
  if (mode_changed_) {
    mode_changed_ = false;
    return PcKey::Extended(scan::kModeChanged);
  }
  PcKey key = keys_.front();
  keys_.pop_front();
  return key;
}

bool TerminalConsole::KeyWaiting() {
  if (mode_changed_) return true;
  Present();
  if (!KeyReady()) Pump(Clock::now(), true);
  return KeyReady() || mode_changed_;
}

void TerminalConsole::Delay(int milliseconds) {
  Present();
  if (milliseconds <= 0) return;
  // Keys typed meanwhile are read and kept for later, as the keyboard buffer would.
  Pump(Clock::now() + std::chrono::milliseconds(milliseconds), false);
}

void TerminalConsole::Tone(int hertz, int milliseconds) {
  Present();
  terminal_->Bell(hertz, milliseconds);
  if (milliseconds > 0) Pump(Clock::now() + std::chrono::milliseconds(milliseconds), false);
}

std::string TerminalConsole::PlacedPicture(const RenderedPicture& rendered,
                                           const PictureArea& area) const {
  const ScreenView& view = renderer_.view();
  // On the terminal's rows from the area's first, one after the other: where a fold leaves a
  // row of the area out, the picture is one row shorter (TerminalRowsOf), never cut in two.
  const int first =
      view.ShownRow(area.row) != 0 ? view.ShownRow(area.row) : view.ShownRow(area.row + 1);
  std::string out;
  for (size_t i = 0; i < rendered.lines.size(); ++i) {
    out += "\x1b[" + std::to_string(view.top() + first + static_cast<int>(i)) + ";" +
           std::to_string(view.left() + area.column) + "H";
    out += rendered.lines[i];
  }
  // Whatever the picture's bytes left set, the renderer's next lines start from nothing.
  out += "\x1b[0m";
  return out;
}

int TerminalConsole::TerminalRowsOf(const PictureArea& area) const {
  const ScreenView& view = renderer_.view();
  int rows = 0;
  for (int row = area.row; row < area.row + area.rows; ++row) {
    if (view.ShownRow(row) != 0) ++rows;
  }
  return rows;
}

Status TerminalConsole::ShowPicture(const Picture& picture, const PictureArea& area,
                                    PictureArea* used) {
  Present();
  if (renderer_.TooSmall(screen_)) return Status::Invalid("the terminal is too small");
  if (chafa_ == nullptr && chafa_missing_.empty()) {
    chafa_ = ChafaLibrary::Load(ChafaLibrary::kName, &chafa_missing_);
  }
  if (chafa_ == nullptr) return Status::NotFound(chafa_missing_);
  const Terminal::Size size = terminal_->size();
  PictureCells cells{.columns = area.columns, .rows = TerminalRowsOf(area)};
  if (size.pixel_width > 0 && size.pixel_height > 0) {
    cells.cell_width = std::max(size.pixel_width / std::max(size.columns, 1), 1);
    cells.cell_height = std::max(size.pixel_height / std::max(size.rows, 1), 1);
  }
  if (!terminal_->capabilities().pictures_refused.empty()) {
    return Status::Invalid(terminal_->capabilities().pictures_refused);
  }
  const PictureStyle style{.form = terminal_->capabilities().pictures,
                           .colours = renderer_.options().colours,
                           .utf8 = renderer_.options().utf8};
  const RenderedPicture rendered = chafa_->Render(picture, style, cells);
  if (rendered.lines.empty()) return Status::Invalid("the picture has no pixels to show");
  terminal_->Write(PlacedPicture(rendered, area));
  picture_on_terminal_ = true;
  *used = {area.row, area.column, rendered.rows, rendered.columns};
  return Status::Ok();
}

TimeOfDay TerminalConsole::Now() {
  return ReadLocalTime().time;
}

uint32_t TerminalConsole::BiosTicks() {
  return static_cast<uint32_t>(ReadLocalTime().milliseconds_since_midnight * kTimerHertz /
                               kTicksDivisor / 1000);
}

}  // namespace thb

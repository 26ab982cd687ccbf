// TerminalConsole: the PC over the real terminal. It owns the PC screen (80 x 25, or the larger
// mode a view may set where the terminal has the room, which the
// renderer frames on a larger terminal and folds on one of 24 rows), the production BIOS stand-in
// (a VGA in colour, or the monochrome adapter where the terminal has no colours or NO_COLOR is
// set), the renderer and the key decoder. The screen is presented whenever the program waits:
// before every key read, key test, delay and tone, and at no other time.
// When the program ends (Close, or the destructor while ProgramEnd unwinds), the terminal is
// restored and what the program left on the screen is written to the normal screen, so its
// closing lines stay readable at the prompt. While the terminal is too small for the screen, its
// notice shows: the keys typed while it shows are not taken (they would act unseen), and those
// typed before wait until the screen is back. A resize redraws at once, whatever the program
// waits for.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"
#include "platform/terminal.h"
#include "platform/terminal_picture.h"

namespace thb {

class TerminalConsole : public Console {
 public:
  // Why there is no console: the words for the user, and the exit status that fits them.
  struct OpenFailure {
    std::string message;
    int exit_code = 1;  // kExitNotATerminal: cannot be run here at all; 1: no terminal to open
  };
  // A terminal that cannot be drawn on (TERM=dumb, unknown), or standard input or output that
  // is not a terminal.
  static constexpr int kExitNotATerminal = 2;
  // Takes over the terminal; nullptr and why when there is none. A terminal the programs cannot
  // draw on (TERM=dumb, or one the system has no description of) is refused before anything
  // is written to it, and so is a program whose standard input or output is not a terminal.
  static std::unique_ptr<TerminalConsole> Open(OpenFailure& failure);
  static std::unique_ptr<TerminalConsole> Open(std::string& error);
  ~TerminalConsole() override;

  // Console.
  PcScreen& Screen() override { return screen_; }
  Bios& VideoBios() override { return bios_; }
  PcKey ReadKey() override;
  bool MonochromeByChoice() override { return terminal_->capabilities().colours_declined; }
  bool KeyWaiting() override;
  void Delay(int milliseconds) override;
  void Tone(int hertz, int milliseconds) override;
  void Present() override;
  TimeOfDay Now() override;
  uint32_t BiosTicks() override;
  ShiftState Shifts() override { return terminal_->Shifts(); }
  Status ShowPicture(const Picture& picture, const PictureArea& area, PictureArea* used) override;
  TextMode LargestTextMode() override { return renderer_.view().LargestTextMode(); }
  void ReportModeChanges(bool on) override;

  // Ends the program's use of the terminal, leaving the closing screen (where `with_screen`)
  // and then `note` at the prompt. Later calls do nothing.
  void Close(std::string_view note = "", bool with_screen = true);

 private:
  using Clock = std::chrono::steady_clock;

  TerminalConsole(std::unique_ptr<Terminal> terminal, bool monochrome);
  // Reads and decodes input until `until` (at once when it has passed; for ever when
  // `wait_for_key` and no key is there yet), redrawing after resizes and resumes. An ending
  // signal, or a terminal that hangs up (as SIGHUP), asks for the orderly end: ProgramEnd with
  // the signal, which the program turns into its end with a save.
  void Pump(Clock::time_point until, bool stop_at_key);
  // Queues keys read, unless they were typed while the notice showed (`unseen`).
  void TakeKeys(const std::vector<PcKey>& keys, bool unseen);
  // A key is there and the screen shows: the program may take it.
  bool KeyReady() const;

  // The cursor moves that put each line of a picture at its row of the screen's place.
  std::string PlacedPicture(const RenderedPicture& rendered, const PictureArea& area) const;
  // The rows of the area the terminal shows (one fewer where a fold leaves one out).
  int TerminalRowsOf(const PictureArea& area) const;

  std::unique_ptr<Terminal> terminal_;
  PcScreen screen_;
  Bios bios_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::deque<PcKey> keys_;
  std::string frame_;
  bool notice_on_terminal_ = false;  // the last Present left the too-small notice showing
  bool report_modes_ = false;        // ReportModeChanges is on
  bool mode_changed_ = false;        // a change of the largest mode not yet read as its key
  bool closed_ = false;
  // Pictures: the library, loaded when the first one is shown, and what the terminal shows.
  std::unique_ptr<ChafaLibrary> chafa_;
  std::string chafa_missing_;
  bool picture_on_terminal_ = false;
};

}  // namespace thb

// Console: the PC the programs run on, as one object they are handed: its text screen, its
// video BIOS, the keyboard, the speaker, the delay, the clock and the shift state.
// Two implementations: the real terminal (platform/terminal_console.h) and the headless console
// of the tests (platform/headless_console.h). Every call that waits presents the screen first,
// so what the user sees is always what the program has drawn before it waits. Present() shows
// it at other moments where the program asks.
#pragma once

#include <cstdint>

#include "platform/calendar.h"
#include "platform/file_system.h"
#include "platform/pc_key.h"
#include "platform/pc_screen.h"
#include "platform/terminal_picture.h"

namespace thb {

class Bios;

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

// Where on the screen a picture may be drawn: cells of the PC screen, 1-based.
struct PictureArea {
  int row = 1;
  int column = 1;
  int rows = 0;
  int columns = 0;
};

// Lock indicators and held shift keys where the platform can tell; all off elsewhere.
struct ShiftState {
  bool insert = false;
  bool caps_lock = false;
  bool num_lock = false;
  bool scroll_lock = false;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual PcScreen& Screen() = 0;
  virtual Bios& VideoBios() = 0;

  // Presents the screen, then waits for one key.
  virtual PcKey ReadKey() = 0;
  // Presents the screen; true when a key is waiting (it stays waiting).
  virtual bool KeyWaiting() = 0;
  // Presents the screen, then waits.
  virtual void Delay(int milliseconds) = 0;
  // Presents the screen, then sounds the speaker (the terminal bell).
  virtual void Tone(int hertz, int milliseconds) = 0;
  // Presents the screen without waiting: for a notice that must be seen while the program works
  // on something that takes a while and reads no key (writing the table file).
  virtual void Present() = 0;

  virtual TimeOfDay Now() = 0;
  // The day it is, in local time (THB_TODAY names another where it is set).
  virtual LocalDate Today() { return SettingOrClockToday(); }
  // The BIOS tick counter: about 18.2 ticks a second since midnight.
  virtual uint32_t BiosTicks() = 0;
  virtual ShiftState Shifts() = 0;
  // True where the monochrome adapter stands in only because the user asked for no colours
  // (NO_COLOR) on a terminal that shows them: a choice for this run, not the display the table
  // is kept for.
  virtual bool MonochromeByChoice() { return false; }

  // The widest text mode the terminal shows whole: PcScreen::kWideColumns where it has the
  // columns for it, else PcScreen::kColumns. The programs learn the terminal's width from this
  // alone, and only a view that can use the width asks.
  virtual int WidestTextMode() { return PcScreen::kColumns; }
  // While on, a resize of the terminal that changes WidestTextMode() comes to ReadKey as the
  // key scan::kWidthChanged, ahead of keys typed and before the screen is shown again, even
  // where the screen is now wider than the terminal: the view lays itself out for the new width
  // and the terminal never shows the notice meanwhile. Off (as the programs start), a resize
  // only redraws.
  virtual void ReportWidthChanges(bool on) { (void)on; }
  // Presents the screen, then draws `picture` over the cells of `area` in the form the terminal
  // has for pictures (sixel, kitty's graphics, or block symbols), as large as fits with its
  // proportions; *used is the cells it took from the area's corner. It stays until the screen
  // next changes, which then is drawn again whole, the picture gone. A console without
  // pictures, or without the library that draws them, says why.
  virtual Status ShowPicture(const Picture& picture, const PictureArea& area, PictureArea* used) {
    (void)picture;
    (void)area;
    (void)used;
    return Status::Invalid("this screen shows no pictures");
  }
  // The largest text mode the terminal shows whole: PcScreen::kWideColumns where it has the
  // columns for it, else PcScreen::kColumns, and as many rows as it has (25 to 50; 25 on a
  // terminal of 24, which folds them). The programs learn the terminal's size from this alone,
  // and only a view that can use the room asks. Without a terminal: the screen's own mode.
  virtual TextMode LargestTextMode() { return {Screen().columns(), Screen().rows()}; }
  // While on, a resize of the terminal that changes LargestTextMode() comes to ReadKey as the
  // key scan::kModeChanged, ahead of keys typed and before the screen is shown again, even
  // where the screen is now larger than the terminal: the view lays itself out for the new size
  // and the terminal never shows the notice meanwhile. Off (as the programs start), a resize
  // only redraws.
  virtual void ReportModeChanges(bool on) { (void)on; }
};

}  // namespace thb

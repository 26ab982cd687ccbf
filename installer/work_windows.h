// The installer's five work windows: the banner (a virtual window, always on the screen) and
// the floppy-drive, hard-drive, instructions and form windows (hidden windows, prepared
// off-screen and brought to the front in turn), their fixed texts, and the idle display that
// keeps the file status and the clock in the banner up to date whichever window is in front.
// Drawn through the window layer only; the table and the clock come in as values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "screen/windows.h"

namespace thb {

inline constexpr int kBannerWindow = 14;
inline constexpr int kFloppyWindow = 15;
inline constexpr int kHardDriveWindow = 16;
inline constexpr int kInstructionsWindow = 17;
inline constexpr int kFormWindow = 18;

// The top row before the work windows are built.
inline constexpr std::string_view kInstallerTopRow = "THBINSTall v1.0       T.H.B. Installation";

struct WorkWindowSpec {
  int number;
  std::string_view label;
  std::string_view title;
  int top, left;
  int height;  // 0: the screen's rows less 3
  int width;   // 0: the screen's columns
  uint8_t attr, border_attr;
  int style;
  uint16_t options;
};

// clang-format off
inline constexpr std::array<WorkWindowSpec, 5> kWorkWindows = {{
    {kBannerWindow,       "1 Virtual Window", "",                3,  1, 0,  0,  30,  7,   2, 194},
    {kFloppyWindow,       "2",                " Floppy Drive ",  9,  4, 14, 70, 15,  2,   2, 32},
    {kHardDriveWindow,    "3",                " Hard Drive ",    6,  8, 15, 70, 14,  4,   2, 32},
    {kInstructionsWindow, "I",                " Instructions ",  4, 12, 18, 52, 113, 113, 4, 160},
    {kFormWindow,         "",                 "",                4, 28, 18, 38, 3,   3,   4, 160},
}};
// clang-format on

// The file status of the idle display, in the banner.
inline constexpr int kFileStatusRow = 18;
inline constexpr int kFileStatusColumn = 14;
inline constexpr std::string_view kFileLoadedStatus = "File: THBTABLE.FIL has been loaded..";
inline constexpr std::string_view kFileCreatedStatus = "File: THBTABLE.FIL being created...";

// Opens the five windows and draws their fixed texts; the banner is on the screen, the others
// wait hidden. The layer's title margin is 0 from here on.
void BuildWorkWindows(Windows& windows);

// Makes the form window (in front and current) ready for a form: its interior and top frame line
// cleared, then the form's label left-aligned and its title centred on the frame.
void PrepareFormWindow(Windows& windows, std::string_view label, std::string_view title);

// The time of day as the clock shows it: hours, minutes and seconds, each right-aligned in two
// places with blanks, joined by ":" (" 9: 5: 0").
std::string ClockText(const TimeOfDay& time);

// Where the clock stands on the screen: the row above the status rows, 20 columns from the
// right; that is the banner's last row.
int ClockScreenRow(int screen_rows);
int ClockScreenColumn(int screen_columns);

// The idle display: the file status for the marks and the clock, written into the banner's
// virtual screen and shown where the banner is not covered (what is covered appears when the
// covering window goes). The current window stays as it was. False when there is no banner yet.
bool DrawIdleDisplay(Windows& windows, bool loaded_mark, bool new_file_mark, const TimeOfDay& time);

}  // namespace thb

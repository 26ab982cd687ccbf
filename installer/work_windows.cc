/*
 * Builds the installer's work windows from the kWorkWindows table and redraws the parts that
 * change later. BuildWorkWindows opens them in table order and, for each, selects the drawing
 * target, writes the frame titles and fixed texts, and goes back to the top window. The write
 * calls name no window: they act on the one the layer has selected, so code that selects a hidden
 * window or the banner's virtual screen has to put the selection back. DrawIdleDisplay does the
 * same around its update of the banner, returning to a hidden window if that was current.
 */
#include "installer/work_windows.h"

#include <algorithm>
#include <cstdio>

#include "screen/frame_styles.h"

namespace thb {
namespace {

// The banner's title block: rule lines 70 columns wide around two lines of text.
constexpr int kTitleBlockWidth = 70;
constexpr std::string_view kTitleBlockLines[] = {"Tallyvane Holdings Book",
                                                 "Installation and Configuration"};
constexpr std::string_view kAltInstructions = "Hold the Alt key and hit I for instructions.";
constexpr int kAltInstructionsRow = 16;
constexpr int kLineStyleSingle = 2;

struct PlacedText {
  int row;
  std::string_view text;
};

constexpr PlacedText kFloppyTexts[] = {
    {1, "THB installation instructions:  Floppy drive."},
    {3, "1.  Copy THB files from the distribution disk. (i.e. COPY A:*.* B:)"},
    {5, "2.  Move working copy to desired disk drive."},
    {7, "3.  Make that disk drive the default. (i.e. A:)"},
    {9, "4.  Use this program to make modifications. (i.e. THBINST)"},
};

constexpr PlacedText kHardDriveTexts[] = {
    {1, "THB Hard Drive installation procedure."},
    {3, "1.  Enter the drive containing the master diskette:"},
    {5, "2.  Create the working copy on drive:"},
    {7, "3.  Enter the hard drive directory:"},
    {9, "4.  Copy THB files to the directory (Y/N)"},
    {11, "5.  Hit Esc when finished to continue."},
    {13, "The data file will be created when you exit."},
};

constexpr PlacedText kInstructionCommands[] = {
    {5, "Alt-3 - Hard Drive Instructions"},
    {6, "Alt-2 - Floppy Drive Instructions"},
    {10, "Alt-F - Select a File Option (First)"},
    {11, "Alt-C - Add,Delete,Modify a Choice Menu"},
    {12, "Alt-P - Modify Printer Defaults"},
    {13, "Alt-Q - Quit to DOS"},
    {14, "Alt-X - Exit"},
};

constexpr PlacedText kInstructionHeadings[] = {
    {1, "Tallyvane Holdings Book"},
    {3, "Installation Instructions:"},
    {8, "Modification Instructions:"},
    {16, "Read keys notes on bottom of screen."},
};

void WriteTexts(Windows& windows, int column, std::span<const PlacedText> texts) {
  for (const PlacedText& t : texts) windows.WriteInWindow(t.row, column, t.text);
}

// Empty strings are skipped: the form window has neither in the table, and PrepareFormWindow
// writes them for each form.
void WriteLabelAndTitle(Windows& windows, const WorkWindowSpec& wanted) {
  if (!wanted.label.empty()) {
    windows.WriteTitle(Windows::kTitleTop, Windows::kTitleLeft, wanted.border_attr, wanted.label);
  }
  if (!wanted.title.empty()) {
    windows.WriteTitle(Windows::kTitleTop, 0, wanted.border_attr, wanted.title);
  }
}

void DrawTitleBlock(Windows& windows) {
  const int width = windows.current().inner_width;
  // Columns count from 1. An inner width of 78 gives (78 - 70) / 2 + 1 = 5, so the block covers
  // columns 5 to 74; a width below 70 could give a start under 1, which max raises to 1.
  const int left = std::max(1, (width - kTitleBlockWidth) / 2 + 1);
  const std::string rule(kTitleBlockWidth, static_cast<char>(0xCD));
  windows.WriteInWindow(1, left, rule);
  windows.WriteCentredInWindow(2, kTitleBlockLines[0]);
  windows.WriteCentredInWindow(3, kTitleBlockLines[1]);
  windows.WriteInWindow(4, left, rule);
}

void DrawBanner(Windows& windows) {
  windows.SelectVirtual(kBannerWindow);
  DrawTitleBlock(windows);
  windows.WriteCentredInWindow(kAltInstructionsRow, kAltInstructions);
  // The writes above went to the virtual screen; this brings them to the display.
  windows.RefreshVirtual();
  windows.SelectTop();
}

void DrawInstructions(Windows& windows) {
  WindowRecord& w = windows.current();
  // An inner width of 50 gives 44, so the line covers columns 3 to 46 and leaves four free.
  const int length = w.inner_width - 4 - 3 + 1;  // from column 3 to four short of the edge
  windows.DrawSeparator(2);
  windows.DrawLine(7, 3, length);
  // w refers to the layer's own record, so this style holds for the lines at rows 4 and 9 until
  // the border style is put back below.
  w.line_style = kLineStyleSingle;
  windows.DrawLine(4, 3, length);
  windows.DrawLine(9, 3, length);
  w.line_style = w.border_style;
  for (const PlacedText& t : kInstructionHeadings) windows.WriteCentredInWindow(t.row, t.text);
  WriteTexts(windows, 3, kInstructionCommands);
}

void OpenWorkWindow(Windows& windows, const WorkWindowSpec& wanted) {
  const int rows = windows.slot(0).height;
  const int columns = windows.slot(0).width;
  // Slot 0 supplies the screen size where the table has 0. On 25 rows and 80 columns the banner
  // becomes 22 by 80, and its virtual screen 20 by 78.
  const int height = wanted.height != 0 ? wanted.height : rows - 3;
  const int width = wanted.width != 0 ? wanted.width : columns;
  if (wanted.options & kWindowVirtual) {
    // The virtual screen is the size of the window's interior, so its rows and columns are the
    // window's own.
    windows.SetVirtualSize(height - 2, width - 2);
  }
  // OpenWindow has no parameter for the options or the virtual size, so both are set in the layer
  // before it is called.
  windows.SetWindowOptions(wanted.options);
  windows.OpenWindow(wanted.top, wanted.left, height, width, wanted.attr, wanted.border_attr,
                     wanted.style, wanted.number);
}

}  // namespace

void BuildWorkWindows(Windows& windows) {
  windows.SetTitleMargin(0);
  for (const WorkWindowSpec& wanted : kWorkWindows) {
    OpenWorkWindow(windows, wanted);
    // Makes the hidden window the drawing target, so that the titles and texts below go into it
    // and not into the window on top.
    if (wanted.options & kWindowHidden) windows.SelectHidden(wanted.number);
    WriteLabelAndTitle(windows, wanted);
    switch (wanted.number) {
      case kFloppyWindow:
        WriteTexts(windows, 2, kFloppyTexts);
        break;
      case kHardDriveWindow:
        WriteTexts(windows, 2, kHardDriveTexts);
        break;
      case kInstructionsWindow:
        DrawInstructions(windows);
        break;
      default:
        break;
    }
    windows.SelectTop();
    // Runs after SelectTop because DrawBanner makes its own selection: the label belongs to the
    // frame, the banner's text to the virtual screen.
    if (wanted.number == kBannerWindow) DrawBanner(windows);
  }
  // The options stay set in the layer between calls, so they are reset here to keep the last work
  // window's from applying to windows opened later.
  windows.SetWindowOptions(0);
}

void PrepareFormWindow(Windows& windows, std::string_view label, std::string_view title) {
  const WindowRecord& w = windows.current();
  windows.ClearWindow();
  // ClearWindow leaves the frame alone, so an earlier form's longer title would show beside a
  // shorter new one. The fill starts one column in and is two short of the width, which spares the
  // corners: 36 cells for a width of 38. A style without frame characters skips it.
  if (const FrameStyle* chars = FrameStyleChars(w.border_style)) {
    windows.video().FillRect(w.top, w.left + 1, 1, w.width - 2, w.border_attr, (*chars)[kTop]);
  }
  const uint8_t attr = static_cast<uint8_t>(w.border_attr);
  if (!label.empty()) windows.WriteTitle(Windows::kTitleTop, Windows::kTitleLeft, attr, label);
  if (!title.empty()) windows.WriteTitle(Windows::kTitleTop, 0, attr, title);
}

std::string ClockText(const TimeOfDay& time) {
  char text[16];
  // The remainders hold each part of a time to two places, so eight characters and the terminator
  // fit the buffer.
  std::snprintf(text, sizeof text, "%2d:%2d:%2d", time.hour % 100, time.minute % 100,
                time.second % 100);
  return text;
}

int ClockScreenRow(int screen_rows) {
  return screen_rows - 2;
}
int ClockScreenColumn(int screen_columns) {
  return screen_columns - 20;
}

bool DrawIdleDisplay(Windows& windows, bool loaded_mark, bool new_file_mark,
                     const TimeOfDay& time) {
  const int banner = windows.FindWindow(kBannerWindow);
  // An index at or past slots() means that no window has this number.
  if (banner >= windows.slots()) return false;
  // Copied before the selection changes, so the clock position below is worked out from the
  // banner's place on the screen.
  const WindowRecord on_screen = windows.slot(banner);
  // This and the hidden flag must be read before SelectVirtual makes the banner current.
  const int current = windows.current().number;
  const bool hidden_current = (windows.current().options & kKindHidden) != 0;

  windows.SelectVirtual(kBannerWindow);
  if (loaded_mark) windows.WriteInWindow(kFileStatusRow, kFileStatusColumn, kFileLoadedStatus);
  // The same place: the second covers the first.
  if (new_file_mark) windows.WriteInWindow(kFileStatusRow, kFileStatusColumn, kFileCreatedStatus);
  const int rows = windows.slot(0).height;
  const int columns = windows.slot(0).width;
  // Turns a screen position into one inside the banner, both counted from 1. On 25 rows and 80
  // columns, with the interior starting at row 4 and column 2, row 23 and column 60 become row 20
  // and column 59.
  windows.WriteInWindow(ClockScreenRow(rows) - on_screen.inner_top + 1,
                        ClockScreenColumn(columns) - on_screen.inner_left + 1, ClockText(time));
  windows.RefreshVirtual();

  // Back to where the caller was drawing.
  if (hidden_current) {
    // A hidden window is not on top, so SelectTop would send the rest of the caller's drawing to
    // another window.
    windows.SelectHidden(current);
  } else {
    windows.SelectTop();
  }
  return true;
}

}  // namespace thb

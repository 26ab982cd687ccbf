#include "main/core/thb_program.h"

#include <string>

#include "main/core/main_menu.h"
#include "main/core/menus.h"
#include "main/core/message_box.h"
#include "main/core/thb_state.h"
#include "platform/pc_screen.h"
#include "platform/program_end.h"
#include "screen/window_record.h"
#include "table/default_table.h"
#include "table/table_file.h"

namespace thb {
namespace {

// The screen output's colour when the program started: light grey on black.
constexpr uint16_t kStartTextAttr = 0x07;

// The monochrome attributes.
constexpr uint8_t kMonoNormal = 0x0F;
constexpr uint8_t kMonoInverse = 0x70;
constexpr uint8_t kDoubleFrame = 3;

constexpr int kNoticeBorderStyle = 7;
constexpr int kNoticeTextColumn = 3;
// The closing screen covers 25 rows whatever the display has.
constexpr int kClosingRows = 25;
constexpr int kClosingTitleRow = 13;
constexpr int kClosingThanksRow = 15;

// The exit handler: however the run ends (the shutdown, or a ProgramEnd thrown from deep
// inside), the cursor gets its normal shape back before the terminal is handed back.
class CursorRestorer {
 public:
  explicit CursorRestorer(Video& video) : video_(video) {}
  CursorRestorer(const CursorRestorer&) = delete;
  CursorRestorer& operator=(const CursorRestorer&) = delete;
  ~CursorRestorer() { video_.SetCursorShape(video_.state().normal_cursor_shape); }

 private:
  Video& video_;
};

// A monochrome adapter whose BIOS was set up like a colour one leaves the colour underline in
// the data area; the monochrome cell's own lowest lines replace it.
void FixUpCursor(Thb& thb) {
  Video& video = thb.video;
  if (video.state().display_code == kDisplayMonochrome &&
      video.GetCursorShape() == PcScreen::kColourCursor) {
    video.SetCursorShape(PcScreen::kMonochromeBottomCursor);
  } else {
    video.SetCursorShape(video.state().normal_cursor_shape);
  }
  // Hidden from here on, except while the input editor shows it.
  video.SetCursorShape(PcScreen::kHiddenCursor);
}

[[noreturn]] void EndForMissingTableFile(Thb& thb) {
  // No window set-up has been read yet, and its zeros would draw the message black on black:
  // it speaks in the colours of the default Disk Warning window instead.
  thb.descriptor(kDiskWarningWindow) = DefaultTable().window_setup.window(kDiskWarningWindow);
  MessageBox(thb, kDiskWarningWindow, kMessageTableFileNotFound);
  throw ProgramEnd{kExitOk};
}

void LoadTheTable(Thb& thb) {
  if (!CheckTableFile(thb.files, thb.directory).ok()) EndForMissingTableFile(thb);
  const Status loaded = LoadTable(thb.files, thb.directory, thb.table);
  if (loaded.IsNotFound()) EndForMissingTableFile(thb);
  // A table read only in part must never be saved over the whole one: end at once.
  if (!loaded.ok()) FatalMessage(thb.console, kDiskReadError, kExitDiskError);
}

void StartUp(Thb& thb) {
  thb.table.changes.records_changed = false;
  thb.windows.InitWindows(thb.descriptor(kBackgroundWindow).attr, true);
  FixUpCursor(thb);
  // Every window takes its cursor shape when it becomes current, and the layer's default is the
  // shape found before the cursor was hidden: without this each menu and list would show the
  // cursor again. It stays hidden except while the input editor shows it.
  thb.windows.SetWindowOptions(kWindowCursorHidden);
  LoadTheTable(thb);
  if (IsMonochromeDisplay(thb.video.state().display_code)) UseMonochromeColours(thb);
}

void SaveIfChanged(Thb& thb) {
  if (!thb.table.changes.any()) return;
  const WindowDescriptor& d = thb.descriptor(kDiskWarningWindow);
  thb.windows.OpenWindow({.number = kDiskWarningWindow,
                          .top = d.top,
                          .left = d.left,
                          .height = d.height,
                          .width = d.width,
                          .attr = d.attr,
                          .border_attr = d.border_attr,
                          .style = kNoticeBorderStyle});
  thb.windows.WriteInWindow(1, kNoticeTextColumn, kWritingNotice);
  // Writing a large table takes a moment and reads no key: show the notice while it runs.
  thb.console.Present();
  if (!SaveTable(thb.files, thb.directory, thb.table).ok()) {
    // The old table file is as it was. The notice makes way for the message, which stays on the
    // screen under the command prompt.
    thb.windows.ClearWindow();
    thb.windows.WriteInWindow(1, 1, kDiskWriteError);
    throw ProgramEnd{kExitDiskError};
  }
  thb.windows.CloseWindow();
}

void LeaveClosingScreen(Thb& thb) {
  Video& video = thb.video;
  const uint8_t attr = thb.descriptor(kBackgroundWindow).attr;
  const int columns = video.target().columns;
  video.FillRect(1, 1, kClosingRows, columns, attr, ' ');
  video.WriteCentred(kClosingTitleRow, 1, columns, attr,
                     "This concludes the " + std::string(kProductName) + std::string(kVersion));
  video.WriteCentred(kClosingThanksRow, 1, columns, attr, kClosingLine);
  // The title line is the one window left: its interior goes back to the start colour.
  thb.windows.current().text_attr = kStartTextAttr;
  thb.windows.ClearWindow();
  video.SetCursorShape(video.state().normal_cursor_shape);
}

void Shutdown(Thb& thb) {
  // Every window but the title line, the most recent first.
  while (thb.windows.top_index() > 1) thb.windows.CloseWindow();
  SaveIfChanged(thb);
  for (int subject = 0; subject < kSubjectCount; ++subject) FreeList(thb.table, subject);
  LeaveClosingScreen(thb);
}

}  // namespace

bool IsMonochromeDisplay(int display_code) {
  return display_code == kDisplayMonochrome || display_code == kDisplayEgaMonochrome ||
         display_code == kDisplayVgaMonochrome || display_code == kDisplayMcgaMonochrome ||
         display_code == kDisplayUnknown;
}

void UseMonochromeColours(Thb& thb) {
  for (WindowDescriptor& d : thb.table.definitions.window_setup.windows) {
    d.attr = kMonoNormal;
    d.highlight = kMonoInverse;
    d.extra1 = kMonoNormal;
    d.extra2 = kMonoInverse;
    d.reserved10 = kMonoInverse;
    d.reserved11 = kMonoInverse;
    d.message_attr = kMonoNormal;
    d.title_attr = kMonoNormal;
  }
  thb.descriptor(kMainMenuWindow).border = kDoubleFrame;
}

int RunThb(Thb& thb) {
  thb.video.InitVideo();
  thb.table.definitions.printer_codes = PrinterCodes::BuiltIn();
  const CursorRestorer exit_handler(thb.video);
  StartUp(thb);
  MainMenu menu;
  StartOfScreen(thb, menu);
  TitleScreenAndMainMenu(thb, menu);
  Shutdown(thb);
  return kExitOk;
}

}  // namespace thb

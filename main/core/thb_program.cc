#include "main/core/thb_program.h"

#include <string>

#include "main/base/menus.h"
#include "main/base/message_box.h"
#include "main/base/monochrome.h"
#include "main/base/thb_state.h"
#include "main/core/main_menu.h"
#include "main/core/save_trouble.h"
#include "platform/pc_screen.h"
#include "platform/program_end.h"
#include "screen/frame_styles.h"
#include "screen/window_record.h"
#include "table/default_table.h"
#include "table/table_backups.h"
#include "table/table_file.h"

namespace thb {
namespace {

// The screen output's colour when the program started: light grey on black.
constexpr uint16_t kStartTextAttr = 0x07;

constexpr int kNoticeBorderStyle = 7;
constexpr int kNoticeTextColumn = 3;
constexpr int kClosingTitleRow = 13;
constexpr int kClosingThanksRow = 15;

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
  // The box goes with the screen: the prompt is told as well, where and how to make a table.
  std::string where = thb.directory;
  std::string current;
  if ((where.empty() || where.front() != '/') && thb.files.CurrentDirectory(&current).ok()) {
    where = where.empty() || where == "." ? current : current + "/" + where;
  }
  // In short lines, so that an 80-column terminal does not break them inside a word, and the
  // command on a line of its own, to be copied as it stands.
  throw ProgramEnd{kExitNoTable, "THBTABLE.FIL not found in " + where +
                                     ".\nMake one there with thbinst (\"Create new file\"), or "
                                     "with:\n  thbtool init " +
                                     where + "\n"};
}

// A table file that is not one is refused before anything is drawn, and never written: the
// user reads why at the prompt.
[[noreturn]] void RefuseTableFile(const Status& status) {
  if (status.IsNotRegularFile()) {
    throw ProgramEnd{kExitRefused, std::string(kTableNotAFile) + " (" + status.message() + ")\n"};
  }
  if (status.IsCorruption()) throw ProgramEnd{kExitRefused, std::string(kTableDamaged) + "\n"};
  // There, but not to be opened: it is no missing table, and making one would replace it.
  throw ProgramEnd{kExitRefused, std::string(kTableUnreadable) + " (" + status.message() + ")\n"};
}

// The papers beside the table, followed through every change of the run. An index that cannot
// be read is left as it is, and the run goes on without following it: the user reads why.
void LoadThePapers(Thb& thb) {
  std::string name;
  FindTableFile(thb.files, thb.directory, &name).IgnoreError();  // it was just loaded
  const Status loaded = thb.table.papers.Load(thb.files, JoinPath(thb.directory, name),
                                              [&thb] { return FingerprintOf(thb.table); });
  if (!loaded.ok()) {
    thb.closing_note += "THB: the papers index could not be read (" + loaded.message() +
                        "); the records' papers did not follow this run's changes (thbtool "
                        "check tells more).\n";
  }
}

void LoadTheTable(Thb& thb) {
  const Status checked = CheckTableFile(thb.files, thb.directory);
  if (checked.IsNotFound()) EndForMissingTableFile(thb);
  if (!checked.ok()) RefuseTableFile(checked);
  LoadReport report;
  const Status loaded = LoadTable(thb.files, thb.directory, thb.table, &report);
  if (loaded.IsNotFound()) EndForMissingTableFile(thb);
  if (loaded.IsNotRegularFile() || loaded.IsCorruption()) RefuseTableFile(loaded);
  // A table read only in part must never be saved over the whole one: end at once.
  if (!loaded.ok()) FatalMessage(thb.console, kDiskReadError, kExitDiskError);
  thb.table_damaged = report.damaged();
  LoadThePapers(thb);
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
  if (IsMonochromeDisplay(thb.video.state().display_code)) {
    if (thb.console.MonochromeByChoice()) {
      thb.colours_as_loaded = thb.table.definitions.window_setup;
    }
    UseMonochromeColours(thb);
  }
  // Before anything is typed.
  WarnWhenTableCannotBeSaved(thb);
}

// Gives `to` the colours and the main menu's frame of `from`: what the monochrome display
// changes, and nothing else of the window set-up.
void TakeColours(const WindowSetup& from, WindowSetup& to) {
  for (size_t i = 0; i < to.windows.size(); ++i) {
    const WindowDescriptor& f = from.windows[i];
    WindowDescriptor& t = to.windows[i];
    t.attr = f.attr;
    t.highlight = f.highlight;
    t.extra1 = f.extra1;
    t.extra2 = f.extra2;
    t.reserved10 = f.reserved10;
    t.reserved11 = f.reserved11;
    t.message_attr = f.message_attr;
    t.title_attr = f.title_attr;
  }
  to.window(kMainMenuWindow).border = from.window(kMainMenuWindow).border;
}

// The save, keeping the file it replaces as a backup generation. A backup that could not be
// made does not stop the save; the user reads at the prompt why there is none.
Status SaveKeepingBackup(Thb& thb, const std::string& dir) {
  const BackupPolicy policy{.generations = thb.backup_generations, .now = thb.calendar()};
  BackupOutcome outcome;
  Status saved = SaveTableKeepingBackup(thb.files, dir, thb.table, policy, &outcome);
  if (saved.ok() && !outcome.problem.empty()) {
    thb.closing_note += "THB: " + outcome.problem + "; THBTABLE.FIL was saved.\n";
  }
  return saved;
}

// Writes the table; where the run's monochrome colours were only the user's choice, the file
// gets the colours it had, and the run goes on in monochrome.
Status WriteTheTable(Thb& thb, const std::string& dir) {
  if (!thb.colours_as_loaded) return SaveKeepingBackup(thb, dir);
  WindowSetup& setup = thb.table.definitions.window_setup;
  const WindowSetup shown = setup;
  TakeColours(*thb.colours_as_loaded, setup);
  Status status = SaveKeepingBackup(thb, dir);
  setup = shown;
  return status;
}

// The save of the run, in the table's directory unless the user chose another: a table that
// loaded damaged is first kept as THBTable.DMG, once, and the user is told so at the end.
Status SaveTheTable(Thb& thb, const std::string& dir) {
  if (dir != thb.directory) return WriteTheTable(thb, dir);
  if (thb.table_damaged && !thb.damaged_table_kept) {
    Status kept = KeepDamagedTable(thb.files, thb.directory);
    if (!kept.ok()) return kept;  // never replace it unkept
    thb.damaged_table_kept = true;
    thb.closing_note += std::string(kDamagedTableKept) + "\n";
  }
  return WriteTheTable(thb, dir);
}

// The end a signal asked for: the changes saved as at "exit to DOS", without drawing (the
// terminal may be gone), and a line saying so.
[[noreturn]] void EndOnSignal(Thb& thb, int signal) {
  std::string outcome;
  int exit_code = kExitOk;
  if (!TableNeedsSave(thb.table)) {
    outcome = "nothing had changed, THBTABLE.FIL is as it was.";
  } else if (const Status saved = SaveTheTable(thb, thb.directory); saved.ok()) {
    outcome = "the changed records were saved.";
  } else if (saved.IsNotDurable()) {
    outcome =
        "the changed records were saved in THBTABLE.FIL, but the disk did not confirm that "
        "they are lasting (" +
        saved.message() + ").";
  } else {
    outcome = std::string(kDiskWriteError) +
              ": the changes could not be saved, THBTABLE.FIL is as it was.";
    exit_code = kExitDiskError;
  }
  throw ProgramEnd{exit_code, "THB ended on " + SignalName(signal) + ": " + outcome + "\n", signal};
}

void SaveIfChanged(Thb& thb) {
  if (!TableNeedsSave(thb.table)) return;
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
  // A failed save loses nothing by itself: the user tries again, saves elsewhere, or says to leave.
  SaveThroughFailures(thb, [&thb](const std::string& dir) { return SaveTheTable(thb, dir); });
  thb.windows.CloseWindow();
}

void LeaveClosingScreen(Thb& thb) {
  Video& video = thb.video;
  const uint8_t attr = thb.descriptor(kBackgroundWindow).attr;
  const int columns = video.target().columns;
  // The whole screen, however many rows it has: nothing of the run (the status line's memory
  // figure on the last rows of a tall one) is left at the command prompt.
  video.FillRect(1, 1, video.target().rows, columns, attr, ' ');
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

int RunThb(Thb& thb) {
  thb.video.InitVideo();
  thb.table.definitions.printer_codes = PrinterCodes::BuiltIn();
  const CursorRestorer exit_handler(thb.video, CursorRestorer::Shape::kNormal);
  try {
    StartUp(thb);
    MainMenu menu;
    StartOfScreen(thb, menu);
    TitleScreenAndMainMenu(thb, menu);
    Shutdown(thb);
  } catch (ProgramEnd& end) {
    if (end.signal != 0) EndOnSignal(thb, end.signal);
    // An end from deep inside that says nothing (Ctrl-C in an entry) never saves: the user is
    // told so at the prompt where there was something to save.
    if (end.note.empty() && thb.table.changes.any()) end.note = std::string(kChangesNotSavedNote);
    throw;
  }
  return kExitOk;
}

}  // namespace thb

#include "installer/thbinst_program.h"

#include "installer/save_trouble_window.h"
#include "installer/table_actions.h"
#include "installer/thbinst_state.h"
#include "installer/work_windows.h"
#include "platform/program_end.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/window_descriptor.h"

namespace thb {
namespace {

constexpr uint8_t kStartAttr = 0x07;
constexpr int kClosingRows = 25;
constexpr int kClosingRow = 13;
// The closing screen is cleared in the colours of the set-up's background window.
constexpr int kBackgroundDescriptor = 5;

// A THBTable.FIL that links to a file that is no table is refused before anything is drawn, as
// thb refuses it: the file it stands for is not the installer's to replace.
void RefuseForeignLink(Thbinst& thbinst) {
  std::string name;
  if (!FindTableFile(thbinst.files, thbinst.directory, &name).ok()) return;
  const std::string path = JoinPath(thbinst.directory, name);
  std::string resolved;
  if (!thbinst.files.ResolveLinks(path, &resolved).ok() || resolved == path) return;
  const PresentTable present = AssessPresentTable(thbinst.files, thbinst.directory, thbinst.table);
  if (present.kind == PresentTable::Kind::kForeign) {
    throw ProgramEnd{kExitDiskError, ForeignNote(present)};
  }
}

void StartUp(Thbinst& thbinst) {
  RefuseForeignLink(thbinst);
  thbinst.video.InitVideo();
  std::string name;
  thbinst.table_file_at_start = FindTableFile(thbinst.files, thbinst.directory, &name).ok();
  thbinst.menus.StartMenus(kStartAttr, true);
  thbinst.video.WriteAt(1, 1, kStartAttr, kInstallerTopRow);
  // The idle display is due at once.
  thbinst.work.key_seen_tick = thbinst.console.BiosTicks() - 18;
  thbinst.windows.SetErrorProcedure(
      [](Windows& windows, int code) { windows.ShowErrorAndHalt(code); });
  thbinst.table.new_file_mark = true;
  // Before anything is done.
  WarnWhenTableCannotBeWritten(thbinst);
}

void LeaveClosingScreen(Thbinst& thbinst) {
  Windows& windows = thbinst.windows;
  while (windows.top_index() > 0) windows.CloseWindow();
  Video& video = thbinst.video;
  const uint8_t attr = static_cast<uint8_t>(
      thbinst.table.definitions.window_setup.window(kBackgroundDescriptor).attr);
  const int columns = video.target().columns;
  video.FillRect(1, 1, std::min(kClosingRows, video.target().rows), columns, attr, ' ');
  video.WriteCentred(kClosingRow, 1, columns, attr, kInstallerClosingLine);
  video.SetCursorShape(video.state().start_cursor_shape);
  video.SetCursorPos(video.target().rows, 1);
}

}  // namespace

int RunThbinst(Thbinst& thbinst) {
  const CursorRestorer restorer(thbinst.video, CursorRestorer::Shape::kAtStart);
  StartUp(thbinst);
  try {
    thbinst.menus.RunMenus();
  } catch (const ProgramEnd& end) {
    // A closed window or a kill ends the run the way leaving it does: the table is written.
    if (end.signal == 0) throw;
    EndOnSignal(thbinst, end.signal);
  }
  try {
    WriteTableAtEnd(thbinst);
  } catch (const ProgramEnd& end) {
    // Closed while it asked before records would be lost: the file stays as it was, and the
    // line at the prompt says so.
    if (end.signal == 0) throw;
    EndOnSignal(thbinst, end.signal);
  }
  LeaveClosingScreen(thbinst);
  return kExitOk;
}

}  // namespace thb

// Thbinst: the one state object of an installer run. main builds it and every part of the
// installer is handed it by reference; what the installer keeps for the whole run lives here
// (the table in memory and its marks, the window layer, the menu system, the work-window state,
// the values its forms edit, the current directory), so tests can run many sessions in one
// process.
//
// It owns nothing of the platform: the Console and the FileSystem belong to main (or to the
// test) and outlive it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "installer/choice_menu_edit.h"
#include "installer/hard_disk_copy.h"
#include "installer/installer_menus.h"
#include "installer/installer_table.h"
#include "installer/printer_notation.h"
#include "platform/console.h"
#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "screen/menu_system.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "table/table_lock.h"

namespace thb {

// The form the form window runs when it is next in front.
enum class FormKind : uint8_t { kNone, kAddMenu, kModifyMenu, kPrinter };

// Which work window is in front, what the form window runs, and where each form was left.
struct WorkState {
  int front = 0;  // 14..18; 0 until the work windows are built
  bool built = false;
  FormKind form = FormKind::kNone;
  // Form cursors, kept from one use to the next.
  int floppy_field = 1;
  int hard_disk_field = 3;
  int choice_field = 5;
  int printer_field = 18;
  // The tick count at which a key was last seen waiting.
  uint32_t key_seen_tick = 0;
  // What the idle display last put in the banner (the clock and the marks): drawing the same
  // again would change no cell.
  std::string idle_shown;
  // A form of a work window is running: a key that changes the work window in front ends it
  // first.
  bool in_form = false;
  // A work window asked for while a pull-down was open: it comes once the menus have closed.
  int pending_front = 0;
};

// Marks a work window's form as running while it lives.
class RunningForm {
 public:
  explicit RunningForm(WorkState& work) : work_(work) { work_.in_form = true; }
  RunningForm(const RunningForm&) = delete;
  RunningForm& operator=(const RunningForm&) = delete;
  ~RunningForm() { work_.in_form = false; }

 private:
  WorkState& work_;
};

// The printer form's editing copies: the two numbers and a display text per code string.
struct PrinterCopies {
  uint8_t lines_per_page = 0;
  uint8_t chars_per_line = 0;
  std::array<std::string, PrinterCodes::kCodeCount> codes{};
};

// The choice-menu form's editing copies, and the menu a modify works on.
struct ChoiceCopies {
  MenuEdit edit;
  int menu = 0;
};

struct Thbinst {
  // `directory` is the current directory at start; `drives` maps the drive letters.
  Thbinst(Console& console_in, FileSystem& files_in, DriveMap drives_in, std::string directory_in)
      : console(console_in),
        files(files_in),
        drives(std::move(drives_in)),
        directory(std::move(directory_in)),
        video(console_in),
        windows(video, WindowConfig::Installer()),
        program(*this),
        menus(windows, program) {}
  Thbinst(const Thbinst&) = delete;
  Thbinst& operator=(const Thbinst&) = delete;

  Console& console;
  FileSystem& files;
  DriveMap drives;
  // The current drive and directory (a Linux path): where the table file is read and written.
  // The copy to the hard disk moves it to the target directory.
  std::string directory;
  // The directory the run started in.
  std::string start_directory = directory;
  // After the copy to the hard disk: the lock on the new directory's table file (main holds the
  // one of the directory the run started in).
  std::unique_ptr<TableLock> directory_lock;
  Video video;
  Windows windows;
  InstallerMenus program;
  MenuSystem menus;

  InstallerTable table;
  // THBTable.FIL was present in the current directory at start: "Update existing file" can be
  // chosen.
  bool table_file_at_start = false;
  // Lines left at the prompt when the run ends (a table kept aside as THBTable.DMG).
  std::string closing_note;
  WorkState work;
  HardDiskAnswers hard_disk;
  PrinterCopies printer;
  ChoiceCopies choice;
  // The directory typed in after a failed write of the table file.
  std::string save_directory;
};

}  // namespace thb

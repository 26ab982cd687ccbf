// Thb: the one state object of a thb run. main builds it and every part of thb is handed it by
// reference; what the program keeps for the whole run lives here and nowhere else (the table,
// the window layer, the key state, the editor state, the field values), so tests can run many
// sessions in one process.
//
// It owns nothing of the platform: the Console and the FileSystem belong to main (or to the
// test) and outlive it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fields/field_values.h"
#include "fields/subject_totals.h"
#include "main/base/editor_state.h"
#include "platform/calendar.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "screen/keys.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "table/papers_kept.h"
#include "table/table_backups.h"
#include "table/table_state.h"
#include "table/window_descriptor.h"

namespace thb {

struct Thb {
  // `directory` is where the table file is looked for: the current directory in production.
  Thb(Console& console_in, FileSystem& files_in, std::string directory_in)
      : console(console_in),
        files(files_in),
        directory(std::move(directory_in)),
        video(console_in),
        windows(video, WindowConfig::Thb()) {}
  Thb(const Thb&) = delete;
  Thb& operator=(const Thb&) = delete;

  // Window descriptor n (1..13) of the window set-up.
  WindowDescriptor& descriptor(int n) { return table.definitions.window_setup.window(n); }
  // The last screen row as the video layer found it.
  int bottom_row() const { return video.target().rows; }

  Console& console;
  FileSystem& files;
  std::string directory;
  // Where printing goes; main sets it from THB_PRINTER. Unset, printing appends to THB.PRN in
  // `directory`. Not owned.
  Printer* printer = nullptr;
  Video video;
  Windows windows;
  TableState table;
  KeyState keys;
  EditorState editor;
  FieldValues field_values;
  // The accumulators and subtotals of each subject, kept until its records or layout change.
  TotalsCache totals;
  // The papers index of the table, read when first asked for and again after every change of
  // the papers (or of a record text they follow): the record counter asks it at every record.
  KeptPapers papers;
  // The text the data window's find looked for last; Shift-F3 looks for it again.
  std::string last_find;
  // The table loaded with anomalies: it is kept as THBTable.DMG before its first save.
  bool table_damaged = false;
  // The window colours as loaded, where the run shows monochrome ones only by the user's choice
  // (Console::MonochromeByChoice): the save writes these, so that a run under NO_COLOR does not
  // take the table's colours away for good.
  std::optional<WindowSetup> colours_as_loaded;
  bool damaged_table_kept = false;
  // The backup generations every save keeps of the table it replaces (THB_BACKUPS), and the
  // clock that names them (a test sets its own).
  int backup_generations = kDefaultBackupGenerations;
  std::function<CalendarTime()> calendar = &LocalCalendarTime;
  // Lines for the normal screen when the run ends, after the closing screen (UTF-8).
  std::string closing_note;
};

}  // namespace thb

// ProgramHarness: the ground every whole-program test stands on, for thb and the installer
// alike: a fresh temporary directory with table files made to order, the machine a run starts on
// (the adapter, file-system faults), the run's console with its key script, and reading the
// screen the run left. A program's harness derives from it and adds Run, which calls StartRun
// for a new console and file system and then runs its program over them:
//
//   class ThbHarness : public ProgramHarness {
//     ThbOutcome Run(const KeyScript& keys) { StartRun(keys); ... RunThb(...) ... }
//   };
//
// The program's end is the derived harness's business; the screen and the files stay readable
// after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bios.h"
#include "platform/faulty_file_system.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "table/table_definitions.h"
#include "tests/support/golden_screen.h"
#include "tests/support/key_script.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_dir.h"

namespace thb {

class ProgramHarness : public ::testing::Test {
 protected:
  ProgramHarness();
  ~ProgramHarness() override;

  // --- the table file in the run's directory ---
  const std::filesystem::path& directory() const { return dir_; }
  std::filesystem::path TablePath() const { return dir_ / "THBTable.FIL"; }
  // The default table, no records, as the installer writes it.
  void WriteDefaultTable();
  // A table file made from these definitions and records (subject index, then the text).
  void WriteTable(const TableDefinitions& definitions,
                  const std::vector<std::pair<int, std::string>>& records = {});
  void WriteTableBytes(const std::vector<uint8_t>& bytes, const std::string& name = "THBTable.FIL");
  bool TableExists() const { return std::filesystem::exists(TablePath()); }
  std::vector<uint8_t> FileBytes(const std::string& name = "THBTable.FIL") const;
  std::filesystem::file_time_type FileTime(const std::string& name = "THBTable.FIL") const;

  // --- the machine the run starts on (set before Run) ---
  void UseAdapter(const AdapterProfile& profile) { profile_ = profile; }
  // The monochrome adapter as the user's choice (NO_COLOR on a terminal with colours).
  void MonochromeByChoice(bool by_choice) { monochrome_by_choice_ = by_choice; }
  // Makes the file system fail: the nth call of `op` from the start of the run.
  void FailAt(FileOp op, int nth, Fault fault = Fault::kIoError) {
    faults_.push_back({op, nth, fault});
  }
  void ClearFaults() {
    faults_.clear();
    fail_reads_after_.reset();
    unopenable_.clear();
  }
  // Makes every open for reading of the file called `name` fail with "Permission denied".
  void RefuseOpening(std::string name) { unopenable_ = std::move(name); }
  // Makes reading a file fail with an I/O error once `bytes` of it have been read.
  void FailReadsAfter(size_t bytes) { fail_reads_after_ = bytes; }
  // When the key script runs out, the run is asked to end by `signal` (a closed window, kill).
  void SignalWhenKeysRunOut(int signal) { signal_ = signal; }

  // --- the run ---
  // A new console on the adapter with the keys, and a new file system with the planned faults.
  // Whatever the derived harness built on the old ones must be gone before it is called.
  void StartRun(const KeyScript& keys);
  HeadlessConsole& console() { return *console_; }
  FileSystem& files() { return *files_; }

  // --- what the user saw when the run ended ---
  ScreenReader screen() const { return ScreenReader(console_->Screen()); }
  std::string Row(int row) const { return console_->Row(row); }
  std::string RowBytes(int row) const { return console_->RowBytes(row); }
  std::string Text() const { return console_->Text(); }
  uint8_t Attr(int row, int col) const { return console_->Attr(row, col); }
  // The text of `length` cells of a row from `col`.
  std::string Cells(int row, int col, int length) const { return screen().Cells(row, col, length); }
  // The attributes of a row as hex, two digits a cell.
  std::string AttrRow(int row) const { return screen().AttrRow(row); }

  // The runs show their screen on a terminal of rows by columns: the golden screens are then
  // what that terminal shows (folded, framed).
  void SetTerminalSize(int rows, int columns) { terminal_ = {rows, columns}; }
  // That terminal's rows as the run left them, joined by newlines: what the user read.
  std::string TerminalText() const {
    std::string text;
    for (int row = 1; row <= console_->view().terminal_rows(); ++row) {
      text += console_->TerminalRow(row) + "\n";
    }
    return text;
  }

  // Compares the whole screen, text and attributes, with its golden file ("thb/main_menu":
  // tests/golden/thb/main_menu.80x25.txt at 25 rows; tests/support/golden_screen.h); where a
  // terminal size is set, the terminal's rows as it shows the screen (at 80 x 24:
  // tests/golden/thb/main_menu.80x24.txt).
  void ExpectGoldenScreen(const std::string& name) const;

 private:
  struct PlannedFault {
    FileOp op;
    int nth;
    Fault fault;
  };

  TempDir temp_;
  std::filesystem::path dir_;
  AdapterProfile profile_ = AdapterProfile::VgaColour(25);
  bool monochrome_by_choice_ = false;
  std::vector<PlannedFault> faults_;
  std::optional<size_t> fail_reads_after_;
  std::string unopenable_;
  int signal_ = 0;
  std::optional<std::pair<int, int>> terminal_;  // rows, columns
  PosixFileSystem posix_;
  std::unique_ptr<FileSystem> reads_;
  std::unique_ptr<FaultyFileSystem> files_;
  std::unique_ptr<HeadlessConsole> console_;
};

}  // namespace thb

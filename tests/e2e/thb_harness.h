// ThbHarness: runs thb's real start-up, menus and shutdown in-process on the headless console,
// in a fresh temporary directory holding a table file, with a key script that reads like the
// user's hands; then shows what the user saw and what was written.
//
//   class MyTest : public ThbHarness {};
//   TEST_F(MyTest, Something) {
//     WriteDefaultTable();
//     const ThbOutcome out = Run({"Enter", "End", "Enter"});   // title, menu, "exit to DOS"
//     EXPECT_EQ(out.end, ThbEnd::kFinished);
//     EXPECT_EQ(Row(13), ...);  EXPECT_EQ(Attr(13, 1), 0x10);  EXPECT_EQ(FileBytes().size(), ...);
//   }
//
// A run ends when thb returns (kFinished), when it ends from deep inside (kProgramEnd, with its
// exit code), or when the key script runs out while thb waits for a key (kKeysRanOut): a test
// can stop anywhere and look at the screen as it was at that moment.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/core/thb_state.h"
#include "platform/bios.h"
#include "platform/faulty_file_system.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "table/table_definitions.h"

namespace thb {

enum class ThbEnd { kFinished, kProgramEnd, kKeysRanOut };

struct ThbOutcome {
  ThbEnd end = ThbEnd::kFinished;
  int exit_code = 0;
  std::string note;  // the lines left on the normal screen after the closing screen
  int signal = 0;    // the signal the run ended on
};

std::ostream& operator<<(std::ostream& out, ThbEnd end);

class ThbHarness : public ::testing::Test {
 protected:
  ThbHarness();
  ~ThbHarness() override;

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
  // Makes the file system fail: the nth call of `op` from the start of the run.
  void FailAt(FileOp op, int nth, Fault fault = Fault::kIoError) {
    faults_.push_back({op, nth, fault});
  }
  void ClearFaults() {
    faults_.clear();
    fail_reads_after_.reset();
  }
  // Makes reading a file fail with an I/O error once `bytes` of it have been read.
  void FailReadsAfter(size_t bytes) { fail_reads_after_ = bytes; }
  // When the key script runs out, the run is asked to end by `signal` (a closed window, kill).
  void SignalWhenKeysRunOut(int signal) { signal_ = signal; }
  // Called each time the screen is presented (before each wait), with the session and screen.
  void OnPresent(std::function<void(Thb&, const PcScreen&)> hook) { on_present_ = std::move(hook); }

  // --- the run ---
  ThbOutcome Run(const std::vector<ScriptEntry>& keys);

  // --- what the user saw when the run ended ---
  HeadlessConsole& console() { return *console_; }
  // The session of the last run (its table, windows and keys as they were at the end).
  Thb& session() { return *thb_; }
  std::string Row(int row) const { return console_->Row(row); }
  std::string RowBytes(int row) const { return console_->RowBytes(row); }
  std::string Text() const { return console_->Text(); }
  uint8_t Attr(int row, int col) const { return console_->Attr(row, col); }
  // The text of `length` cells of a row from `col`.
  std::string Cells(int row, int col, int length) const;
  // The attributes of a row as hex, two digits a cell.
  std::string AttrRow(int row) const;

  // Compares the screen, text rows and attributes, with tests/e2e/golden/<name>.txt (the rows
  // as UTF-8, a line "--", then the attributes of each row in hex). With THB_UPDATE_GOLDEN set
  // in the environment the file is written instead; look at it before keeping it.
  void ExpectGoldenScreen(const std::string& name) const;

 private:
  struct PlannedFault {
    FileOp op;
    int nth;
    Fault fault;
  };

  std::filesystem::path dir_;
  AdapterProfile profile_ = AdapterProfile::VgaColour(25);
  std::vector<PlannedFault> faults_;
  std::optional<size_t> fail_reads_after_;
  int signal_ = 0;
  std::function<void(Thb&, const PcScreen&)> on_present_;
  PosixFileSystem posix_;
  std::unique_ptr<FileSystem> reads_;
  std::unique_ptr<FaultyFileSystem> files_;
  std::unique_ptr<HeadlessConsole> console_;
  std::unique_ptr<Thb> thb_;
};

}  // namespace thb

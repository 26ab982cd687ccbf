// ThbinstHarness: runs the installer's real start-up, menus and end in-process on the headless
// console, on the ground every whole-program test stands on (tests/support/program_harness.h):
// a fresh temporary directory, the machine's file-system faults, the key script, the screen the
// run left. The run's current directory is work/ in it; the drive letters map A: and B: to
// master/ (where the test puts the program files) and C: to home/.
//
//   class MyTest : public ThbinstHarness {};
//   TEST_F(MyTest, Something) {
//     const ThbinstOutcome out = Run({"Esc", "Alt-F", "C", "Alt-X"});
//     EXPECT_EQ(out.end, ThbinstEnd::kFinished);
//     EXPECT_EQ(WorkBytes(), DefaultTableBytes());
//   }
//
// A run ends when the installer returns (kFinished), when it ends from deep inside
// (kProgramEnd, with its exit code), or when the key script runs out while it waits for a key
// (kKeysRanOut): a test can stop anywhere and look at the screen as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "installer/thbinst_state.h"
#include "table/table_definitions.h"
#include "tests/support/key_script.h"
#include "tests/support/program_harness.h"

namespace thb {

enum class ThbinstEnd { kFinished, kProgramEnd, kKeysRanOut };
std::ostream& operator<<(std::ostream& out, ThbinstEnd end);

struct ThbinstOutcome {
  ThbinstEnd end = ThbinstEnd::kFinished;
  int exit_code = 0;
  std::string note;  // the line left at the prompt
  int signal = 0;    // the signal the run ended on
};

class ThbinstHarness : public ProgramHarness {
 protected:
  ThbinstHarness();
  ~ThbinstHarness() override;

  // --- the directories of the run ---
  std::filesystem::path Work() const { return directory() / "work"; }
  std::filesystem::path Master() const { return directory() / "master"; }
  std::filesystem::path Home() const { return directory() / "home"; }

  // A table file in `dir` (work/ unless given) with these definitions and `records` records.
  void WriteTable(const TableDefinitions& definitions, int records,
                  const std::filesystem::path& dir = {}, const std::string& name = "THBTable.FIL");
  std::vector<uint8_t> Bytes(const std::filesystem::path& path) const;
  std::vector<uint8_t> WorkBytes(const std::string& name = "THBTable.FIL") const {
    return Bytes(Work() / name);
  }
  bool WorkHas(const std::string& name) const { return std::filesystem::exists(Work() / name); }
  // The bytes of a table file with the default table and no records.
  static std::vector<uint8_t> DefaultTableBytes();
  // The definitions of a table file's bytes (through the installer's own reader).
  TableDefinitions DefinitionsIn(const std::filesystem::path& path);
  // Program files on the master diskette, runnable.
  void PutOnMaster(const std::string& binary, const std::string& content);

  // --- the run ---
  void SetTime(TimeOfDay time) { time_ = time; }
  // Called each time the screen is presented (before each wait).
  void OnPresent(std::function<void(const PcScreen&)> hook) { on_present_ = std::move(hook); }
  ThbinstOutcome Run(const KeyScript& keys);

  // --- what the user saw when the run ended ---
  Thbinst& session() { return *thbinst_; }
  bool ScreenHas(std::string_view text);

 private:
  TimeOfDay time_{10, 30, 0, 0};
  std::function<void(const PcScreen&)> on_present_;
  std::unique_ptr<Thbinst> thbinst_;
};

}  // namespace thb

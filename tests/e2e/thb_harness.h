// ThbHarness: runs thb's real start-up, menus and shutdown in-process on the headless console,
// in a fresh temporary directory holding a table file, with a key script that reads like the
// user's hands; then shows what the user saw and what was written. The directory, the table
// files, the machine and the screen reading are the ProgramHarness's (tests/support/).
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

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "main/base/thb_state.h"
#include "tests/support/key_script.h"
#include "tests/support/program_harness.h"

namespace thb {

enum class ThbEnd { kFinished, kProgramEnd, kKeysRanOut };

struct ThbOutcome {
  ThbEnd end = ThbEnd::kFinished;
  int exit_code = 0;
  std::string note;  // the lines left on the normal screen after the closing screen
  int signal = 0;    // the signal the run ended on
};

std::ostream& operator<<(std::ostream& out, ThbEnd end);

class ThbHarness : public ProgramHarness {
 protected:
  ~ThbHarness() override;

  // Called each time the screen is presented (before each wait), with the session and screen.
  void OnPresent(std::function<void(Thb&, const PcScreen&)> hook) { on_present_ = std::move(hook); }

  // --- the run ---
  ThbOutcome Run(const KeyScript& keys);

  // The session of the last run (its table, windows and keys as they were at the end).
  Thb& session() { return *thb_; }

 private:
  std::function<void(Thb&, const PcScreen&)> on_present_;
  std::unique_ptr<Thb> thb_;
};

}  // namespace thb

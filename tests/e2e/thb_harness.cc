/*
 * Runs one scripted session and turns the way it stops, a normal return or one of two exceptions,
 * into a ThbOutcome. The session outlives Run so that a test can inspect it, until the next Run or
 * the destructor drops it.
 */
#include "tests/e2e/thb_harness.h"

#include <ostream>

#include "main/core/thb_program.h"
#include "platform/program_end.h"

namespace thb {

std::ostream& operator<<(std::ostream& out, ThbEnd end) {
  switch (end) {
    case ThbEnd::kFinished:
      return out << "finished";
    case ThbEnd::kProgramEnd:
      return out << "ended from inside";
    case ThbEnd::kKeysRanOut:
      return out << "keys ran out";
  }
  return out;
}

ThbHarness::~ThbHarness() {
  // The session holds the console and the file system: it goes first.
  thb_.reset();
}

ThbOutcome ThbHarness::Run(const KeyScript& keys) {
  thb_.reset();
  StartRun(keys);
  thb_ = std::make_unique<Thb>(console(), files(), directory().string());
  // A hook given to OnPresent stays for later runs until a test replaces it or passes nullptr.
  if (on_present_) {
    console().SetPresentHook([this](const PcScreen& screen) { on_present_(*thb_, screen); });
  }
  ThbOutcome outcome;
  try {
    outcome.exit_code = RunThb(*thb_);
    outcome.end = ThbEnd::kFinished;
    outcome.note = thb_->closing_note;
  } catch (const ProgramEnd& end) {
    outcome.end = ThbEnd::kProgramEnd;
    outcome.exit_code = end.exit_code;
    outcome.note = thb_->closing_note + end.note;
    outcome.signal = end.signal;
  } catch (const KeyScriptExhausted&) {
    // exit_code stays 0 and note empty, so only end tells this from a normal return.
    outcome.end = ThbEnd::kKeysRanOut;
  }
  // The lambda dereferences thb_, so it must not be called after the session is dropped.
  console().SetPresentHook(nullptr);
  return outcome;
}

}  // namespace thb

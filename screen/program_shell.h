// The program shell both full-screen programs (thb, thbinst) start through: the command line
// (--help, --version, a wrong call, the table directory), what must be held before anything is
// drawn (the program's table lock), the terminal, the end (the closing screen and the lines left
// at the prompt, the terminal handed back however the run ends) and the exit status, including
// the ending signal passed on to the parent once everything is saved and restored.
// The programs' own work is a ProgramRun; the shell never reads or writes a table itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"
#include "screen/video.h"

namespace thb {

// Exit codes both programs end with. A save that fails loses the changes of the run: the shell
// is told so, as it is when the table file is refused (in use, no regular file, damaged).
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiskError = 1;
inline constexpr int kExitRefused = 1;
// The run went wrong in a way the program has no words of its own for.
inline constexpr int kExitInternalError = 70;

// The words both programs end with when the table file cannot be written or read.
inline constexpr std::string_view kDiskWriteError = "Disk Write Error";
inline constexpr std::string_view kDiskReadError = "Disk Read Error: THBTABLE.FIL";

// One run of a program, made before the terminal is taken. It holds what the run needs from
// before the first thing is drawn to after the last (the table lock).
class ProgramRun {
 public:
  virtual ~ProgramRun() = default;
  // Runs the program on the terminal and returns its exit status; throws ProgramEnd for the
  // ends from deep inside and for an ending signal.
  virtual int Run(Console& console) = 0;
  // The lines for the prompt the run left (its closing screen's), written before the note of
  // a ProgramEnd. Read after Run has returned or thrown.
  virtual std::string ClosingNote() const { return {}; }
};

// The programs' exit handler: however a run ends (its shutdown, or a ProgramEnd from deep inside),
// the cursor gets its shape back before the terminal is handed back: thb's the normal shape of
// the display, thbinst's the one the cursor had when the program started.
class CursorRestorer {
 public:
  enum class Shape { kNormal, kAtStart };
  CursorRestorer(Video& video, Shape shape) : video_(video), shape_(shape) {}
  CursorRestorer(const CursorRestorer&) = delete;
  CursorRestorer& operator=(const CursorRestorer&) = delete;
  ~CursorRestorer() {
    const VideoState& state = video_.state();
    video_.SetCursorShape(shape_ == Shape::kNormal ? state.normal_cursor_shape
                                                   : state.start_cursor_shape);
  }

 private:
  Video& video_;
  Shape shape_;
};

struct ProgramShell {
  std::string_view name;  // "thb": the start of every line the shell writes
  std::string_view help;  // --help's text
  // Makes the run for the table directory before the terminal is touched. nullptr refuses the
  // run (a second writer of the table): `refusal` is the line for standard error.
  std::function<std::unique_ptr<ProgramRun>(FileSystem& files, const std::string& directory,
                                            std::string* refusal)>
      prepare;
};

// The whole life of the program: what main returns.
int RunProgramShell(const ProgramShell& shell, int argc, char** argv);

}  // namespace thb

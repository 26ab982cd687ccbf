// ProgramEnd: the one way the system ends the program from deep inside ("Program terminated
// by user", "Disk Write Error", "THBTABLE.FIL not found", a window-layer error).
// Thrown by the layer that decides to end, caught only in a program's main, which restores the
// terminal and exits with the code it carries. Nothing else throws across a layer.
#pragma once

namespace thb {

struct ProgramEnd {
  int exit_code = 0;
};

}  // namespace thb

// ProgramEnd: the one way the system ends the program from deep inside ("Program terminated
// by user", "Disk Write Error", "THBTABLE.FIL not found", a window-layer error), and the way
// the console asks for the orderly end when a signal (SIGTERM, SIGHUP, SIGINT) came or the
// terminal went away. Thrown by the layer that decides to end, caught only in a program's main
// (and, for a signal, by the program's run, which first saves what was changed), which
// restores the terminal and exits with the code it carries. Nothing else throws across a layer.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace thb {

struct ProgramEnd {
  explicit ProgramEnd(int exit_code_in = 0, std::string note_in = {}, int signal_in = 0)
      : exit_code(exit_code_in), note(std::move(note_in)), signal(signal_in) {}

  int exit_code = 0;
  // A line for the normal screen, written after the terminal is restored (UTF-8); may be empty.
  std::string note;
  // The signal that asked for the orderly end; 0 for the system's own ends.
  int signal = 0;
};

// "SIGHUP (the terminal was closed)", "SIGTERM", ...: how a signal is named to the user.
std::string SignalName(int signal);

}  // namespace thb

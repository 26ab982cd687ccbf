// The terminal description (terminfo) of a TERM: its number of colours and the strings its
// function and cursor keys send, for the key decoder to know besides its built-in forms.
// Reads the description only; never writes to the terminal.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc_key.h"

namespace thb {

struct TerminfoEntry {
  int colours = 0;  // 0 for a description without colours
  std::vector<std::pair<std::string, PcKey>> keys;
  bool cursor_addressing = false;   // cup: the cursor can be put anywhere
  bool cursor_shapes = false;       // Ss: the cursor's shape can be set (DECSCUSR)
  std::string line_drawing;         // acsc: the VT100 line-drawing letters and its own
  std::string enter_line_drawing;   // smacs
  std::string exit_line_drawing;    // rmacs
  std::string enable_line_drawing;  // enacs: makes the set ready, once, where a terminal needs it
};

// Nothing when the system has no description of `term`.
std::optional<TerminfoEntry> ReadTerminfo(const std::string& term);

}  // namespace thb

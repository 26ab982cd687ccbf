// Reading a named table file for the tool's commands, and showing its texts: code page 437
// as UTF-8, so every byte shows as a glyph and none reaches the terminal as a control.
#pragma once

#include <string>
#include <string_view>

#include "table/table_file.h"
#include "tools/commands.h"

namespace thb {

// Loads `path` as THB would; on failure tells the user (prefixed by the command) and
// returns false.
bool ReadTableForTool(ToolContext& context, std::string_view command, const std::string& path,
                      TableState& state, LoadReport& report);

// A stored text for the terminal: UTF-8, in double quotes where `quoted`.
std::string Shown(std::string_view cp437);
std::string Quoted(std::string_view cp437);

}  // namespace thb

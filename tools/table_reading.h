// Reading a named table file for the tool's commands, and showing its texts: code page 437
// as UTF-8, so every byte shows as a glyph and none reaches the terminal as a control.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_file.h"
#include "tools/commands.h"

namespace thb {

// Loads `path` as THB would; on failure tells the user (prefixed by the command) and
// returns false.
bool ReadTableForTool(ToolContext& context, std::string_view command, const std::string& path,
                      TableState& state, LoadReport& report);

// Reads `path` as ReadTableForTool does but keeps no record: each goes to `visit`
// (ScanTableFile).
bool ScanTableForTool(ToolContext& context, std::string_view command, const std::string& path,
                      TableState& state, const RecordVisitor& visit, LoadReport& report);

// Everything `check` reports beside the listing: the reader's anomalies, over-long texts (those
// of the records as found while reading), subjects behind a free slot, numbers out of range,
// broken field layouts.
std::vector<std::string> TableAnomalies(const TableDefinitions& definitions,
                                        const LoadReport& report,
                                        const std::vector<std::string>& overlong_records);

// The subject a command line names: its index as `check` lists it (0..17), or its title
// (letter case and surrounding blanks ignored). Nothing, with *error set, when no subject in
// use answers to it.
std::optional<int> FindSubject(const TableDefinitions& definitions, std::string_view named,
                               std::string* error);
// The subjects in use, for a message: 0 "Insurance Policies", 1 "Art, ...", ...
std::string ListSubjects(const TableDefinitions& definitions);

// A stored text for the terminal: UTF-8, in double quotes where `quoted`.
std::string Shown(std::string_view cp437);
std::string Quoted(std::string_view cp437);

// A count for a message, in the singular for one: Counted(1, "field") is "1 field",
// Counted(0, "anomaly", "anomalies") "0 anomalies".
std::string Counted(size_t count, std::string_view one, std::string_view many = {});
// A count of records for a message: "1 record", "0 records", "300 records".
std::string RecordCount(size_t count);

}  // namespace thb

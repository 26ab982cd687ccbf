// The pieces the table file's reading, writing and replacing share (table_file*.cc); nothing
// outside them uses these. The public steps are table/table_file.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "table/table_definitions.h"
#include "table/table_state.h"

namespace thb::table_file_parts {

// Where the bytes of a table go: the new file, or memory.
using Sink = std::function<Status(const uint8_t*, size_t)>;

// The header part: the subject blocks, then the window, choice, printer and formula blocks.
Status WriteHeaders(const TableDefinitions& definitions, const Sink& sink);
// The end block: its tag and the end marker text.
Status WriteEndBlock(const Sink& sink);
// The whole table: headers, record chunks and the end block, gathered into large writes.
Status WriteTable(const TableState& state, const Sink& file);

// Finds the table file and opens it for reading; a file that cannot be opened counts as not
// found, as the programs tell the user.
Status OpenTableFile(FileSystem& fs, const std::string& dir, std::string* name,
                     std::unique_ptr<ReadableFile>* file);

}  // namespace thb::table_file_parts

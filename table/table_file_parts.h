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
#include "table/table_file.h"
#include "table/table_state.h"

namespace thb::table_file_parts {

// Where the bytes of a table go: the new file, or memory.
using Sink = std::function<Status(const uint8_t*, size_t)>;

// The header part: the subject blocks, then the window, choice, printer and formula blocks.
Status WriteHeaders(const TableDefinitions& definitions, const Sink& sink);
// The end block: its tag and the end marker text.
Status WriteEndBlock(const Sink& sink);
// The whole table: headers, record chunks and the end block, gathered into large writes, all
// on the calling thread.
Status WriteTable(const TableState& state, const Sink& file);

// How a save makes the file's bytes: `parts` threads at once (the caller's writing, the others
// making blocks ahead of it), blocks of `block` bytes, `ring` blocks made ahead at most.
struct WriteSplit {
  size_t parts = 1;
  size_t block = 0;
  size_t ring = 1;
};
// One part per this many records at least: a smaller table is written as one thread writes it.
inline constexpr size_t kRecordsPerWritePart = 25000;
// Split, the blocks are smaller and made a few ahead: the buffers together hold no more than one
// whole block of a single writer, since a big table's save happens with all its records held.
inline constexpr size_t kSplitWriteBlockSize = size_t{1} << 17;
inline constexpr size_t kSplitWriteRing = 8;
// The split a save of `state` uses: by the number of records and the processors available.
WriteSplit WriteSplitFor(const TableState& state);
// The same bytes as WriteTable, made in the parts `split` gives and written in order through
// `file`; stops at the first write that fails, and returns its status.
Status WriteTableInParts(const TableState& state, const Sink& file, const WriteSplit& split);
// SaveTable, its bytes made as `split` says.
Status SaveTableSplit(FileSystem& fs, const std::string& dir, const TableState& state,
                      const BeforeReplace& before_replace, const WriteSplit& split);

// Finds the table file and opens it for reading; a file that cannot be opened counts as not
// found, as the programs tell the user.
Status OpenTableFile(FileSystem& fs, const std::string& dir, std::string* name,
                     std::unique_ptr<ReadableFile>* file);

}  // namespace thb::table_file_parts

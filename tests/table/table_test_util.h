// Helpers the table tests share: a scratch directory, whole-file reads and writes, records.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "table/default_table.h"
#include "table/record.h"
#include "table/table_state.h"
#include "tests/support/temp_dir.h"

namespace thb::testing {

// The scratch directory of every suite.
using ::thb::TempDir;

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  // In blocks, not a character at a time: the tests read files of megabytes many times over.
  std::array<char, 1 << 16> block;
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    bytes.insert(bytes.end(), block.begin(), block.begin() + in.gcount());
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

// A record of `subject` whose text is `text`.
inline Record MakeRecord(uint8_t subject, std::string_view text) {
  Record record;
  record.subject = subject;
  record.text.Assign(text);
  return record;
}

// The default table with `count` records of subject 0, "record 0", "record 1", ... (their
// subjects taking turns over the first `subjects` where more are asked), lists prepared.
inline TableState StateWithRecords(size_t count, int subjects = 1) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  state.context.subject = 0;
  for (size_t i = 0; i < count; ++i) {
    AppendRecord(state, MakeRecord(static_cast<uint8_t>(i % static_cast<size_t>(subjects)),
                                   "record " + std::to_string(i)));
  }
  return state;
}

}  // namespace thb::testing

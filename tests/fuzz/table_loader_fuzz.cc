// Fuzzes the table file reader: whatever the bytes, loading never reads or writes out of
// bounds, and a loaded table written and loaded again gives the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "table/table_check.h"
#include "table/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  thb::MemoryReadableFile file(data, size);
  thb::TableState state;
  thb::LoadReport report;
  if (!thb::LoadTableFrom(file, state, &report).ok()) return 0;
  thb::FindOverlongTexts(state);
  for (const thb::SubjectDefinition& subject : state.definitions.subjects) {
    thb::FindLayoutProblems(subject);
  }

  // What the writer makes of it must read back as the same table, byte for byte.
  const std::vector<uint8_t> written = thb::EncodeTable(state);
  thb::MemoryReadableFile again(written.data(), written.size());
  thb::TableState reloaded;
  if (!thb::LoadTableFrom(again, reloaded).ok()) std::abort();
  if (thb::EncodeTable(reloaded) != written) std::abort();
  return 0;
}

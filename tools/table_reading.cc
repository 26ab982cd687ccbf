#include "tools/table_reading.h"

#include <ostream>

#include "platform/cp437.h"

namespace thb {

bool ReadTableForTool(ToolContext& context, std::string_view command, const std::string& path,
                      TableState& state, LoadReport& report) {
  std::unique_ptr<ReadableFile> file;
  Status status = context.fs.OpenForReading(path, &file);
  if (status.ok()) status = LoadTableFrom(*file, state, &report);
  if (!status.ok()) {
    context.err << "thbtool " << command << ": cannot read " << path << ": " << status.ToString()
                << "\n";
    return false;
  }
  return true;
}

std::string Shown(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

std::string Quoted(std::string_view cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

}  // namespace thb

// A scratch directory for the installer's file tests, with table files made to order.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "table/table_state.h"
#include "tests/support/temp_dir.h"

namespace thb::testing {

class InstallerFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.File(name); }
  const std::string& dir() const { return temp_.path(); }

  // A table file in `sub` (relative to the scratch directory) with the default definitions,
  // changed by `change`, and `records` records of the first subject.
  void WriteTable(const std::string& sub, int records, const std::string& name = "THBTable.FIL",
                  void (*change)(TableDefinitions&) = nullptr) {
    TableState state;
    state.definitions = DefaultTable();
    if (change != nullptr) change(state.definitions);
    // The list must exist before the loop reaches through it, and it is created even for zero
    // records.
    state.lists[0].emplace();
    for (int i = 0; i < records; ++i) {
      Record record;
      record.subject = 0;
      record.text.Assign("Record " + std::to_string(i));
      state.lists[0]->Append(record);
    }
    std::filesystem::create_directories(Path(sub));
    WriteBytes(Path(sub) + "/" + name, EncodeTable(state));
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A path that cannot be opened gives an empty vector, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  }
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the mode changes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ::chmod(path.c_str(), mode);
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  PosixFileSystem posix_;
  // Declared after posix_ because members are initialised in declaration order and this one is
  // built from it.
  FaultyFileSystem fs_{posix_};

 private:
  TempDir temp_{"inst"};
};

}  // namespace thb::testing

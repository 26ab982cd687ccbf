// thb_bench_table COUNT DIR [--sorted] [--texts FILE]: writes DIR/THBTable.FIL, the default table
// with COUNT realistic Household Inventory records (household_table.h), in the order entered or,
// with --sorted, as a save after opening the subject leaves them. --texts also writes the record
// texts one a line (254 characters and a newline), in file order: what `sort -s` is given to
// compare the subject's sort with.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/household_table.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"

namespace {

int Usage() {
  std::cerr << "usage: thb_bench_table COUNT DIR [--sorted] [--texts FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  size_t count = 0;
  const std::string_view count_text = argv[1];
  auto [end, ec] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  if (ec != std::errc() || end != count_text.data() + count_text.size()) return Usage();
  const std::string dir = argv[2];
  bool sorted = false;
  std::string texts;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sorted") == 0) {
      sorted = true;
    } else if (std::strcmp(argv[i], "--texts") == 0 && i + 1 < argc) {
      texts = argv[++i];
    } else {
      return Usage();
    }
  }
  const thb::TableState table = thb::bench::HouseholdTable(count, sorted);
  thb::PosixFileSystem files;
  const thb::Status saved = thb::SaveTable(files, dir, table);
  if (!saved.ok()) {
    std::cerr << "thb_bench_table: " << saved.ToString() << "\n";
    return 1;
  }
  if (!texts.empty()) {
    std::ofstream out(texts, std::ios::binary);
    for (const thb::Record& record : *table.list(thb::bench::kHouseholdInventory)) {
      out.write(reinterpret_cast<const char*>(record.text.chars()), thb::kRecordTextCapacity);
      out.put('\n');
    }
    if (!out) {
      std::cerr << "thb_bench_table: cannot write " << texts << "\n";
      return 1;
    }
  }
  return 0;
}

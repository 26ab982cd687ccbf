// thb_bench_table COUNT DIR [--sorted] [--texts FILE] [--papers N]: writes DIR/THBTable.FIL, the
// default table with COUNT realistic Household Inventory records (household_table.h), in the order
// entered or, with --sorted, as a save after opening the subject leaves them. --texts also writes
// the record texts one a line (254 characters and a newline), in file order: what `sort -s` is
// given to compare the subject's sort with. --papers gives N records one small paper each, spread
// evenly over the subject as it is browsed (sorted), its first record among them: the papers
// folder beside the table, a file for each and the index naming them.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/household_table.h"
#include "platform/posix_file_system.h"
#include "table/paper_names.h"
#include "table/papers_index.h"
#include "table/table_file.h"

namespace {

int Usage() {
  std::cerr << "usage: thb_bench_table COUNT DIR [--sorted] [--texts FILE] [--papers N]\n";
  return 2;
}

bool ParseCount(std::string_view text, size_t* count) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *count);
  return ec == std::errc() && end == text.data() + text.size();
}

// One paper for every (COUNT / papers)th record of the subject in its browsing order.
bool WritePapers(const thb::TableState& table, const std::string& dir, size_t papers) {
  thb::RecordList sorted = *table.list(thb::bench::kHouseholdInventory);
  sorted.Sort();
  const size_t step = std::max<size_t>(1, sorted.size() / papers);
  const std::filesystem::path folder = std::filesystem::path(dir) / thb::kPapersFolderName;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  thb::PapersIndex index;
  for (size_t i = 0; i < sorted.size() && index.entries.size() < papers; i += step) {
    thb::PaperEntry entry;
    entry.subject = thb::bench::kHouseholdInventory;
    entry.record_text = std::string(thb::PaperIdentity(sorted[i].text.str()));
    entry.shown = "receipt.txt";
    entry.stored = thb::StoredPaperName(static_cast<int>(index.entries.size() + 1), entry.shown);
    const std::string_view body = "receipt\n";
    entry.size = body.size();
    std::ofstream(folder / entry.stored, std::ios::binary) << body;
    index.entries.push_back(std::move(entry));
  }
  std::ofstream out(folder / thb::kPapersIndexName, std::ios::binary);
  out << thb::FormatPapersIndex(index);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  size_t count = 0;
  if (!ParseCount(argv[1], &count)) return Usage();
  const std::string dir = argv[2];
  bool sorted = false;
  std::string texts;
  size_t papers = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sorted") == 0) {
      sorted = true;
    } else if (std::strcmp(argv[i], "--texts") == 0 && i + 1 < argc) {
      texts = argv[++i];
    } else if (std::strcmp(argv[i], "--papers") == 0 && i + 1 < argc) {
      if (!ParseCount(argv[++i], &papers) || papers == 0) return Usage();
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
  if (papers > 0 && !WritePapers(table, dir, papers)) {
    std::cerr << "thb_bench_table: cannot write the papers in " << dir << "\n";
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

#include "table/record_list.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

namespace thb {

bool TextSortsBefore(const Record& a, const Record& b) {
  return std::memcmp(a.text.chars(), b.text.chars(), kRecordTextCapacity) < 0;
}

namespace {

// The first eight text bytes as one number that orders like the bytes do, so that most
// comparisons are settled without reaching into the 256-byte records.
uint64_t SortPrefix(const Record& record) {
  uint64_t prefix = 0;
  const uint8_t* text = record.text.chars();
  for (int i = 0; i < 8; ++i) prefix = (prefix << 8) | text[i];
  return prefix;
}

struct SortEntry {
  uint64_t prefix;
  size_t index;
};

}  // namespace

void RecordList::Sort() {
  Changed();
  // The system's insertion sort put each record before the first equal one already placed, so
  // equal texts end up in reverse order. A stable sort of the reversed list gives exactly that
  // order in O(n log n). Entries holding a prefix of the text and the record's index are sorted
  // rather than the 256-byte records themselves.
  std::vector<SortEntry> order(records_.size());
  for (size_t i = 0; i < records_.size(); ++i) {
    const size_t index = records_.size() - 1 - i;
    order[i] = {SortPrefix(records_[index]), index};
  }
  std::stable_sort(order.begin(), order.end(), [this](const SortEntry& a, const SortEntry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return TextSortsBefore(records_[a.index], records_[b.index]);
  });
  std::vector<Record> sorted;
  sorted.reserve(records_.size());
  for (const SortEntry& entry : order) sorted.push_back(records_[entry.index]);
  records_.swap(sorted);
}

}  // namespace thb

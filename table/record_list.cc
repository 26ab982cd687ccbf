#include "table/record_list.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace thb {

bool TextSortsBefore(const Record& a, const Record& b) {
  return std::memcmp(a.text.chars(), b.text.chars(), kRecordTextCapacity) < 0;
}

void RecordList::Sort() {
  // The system's insertion sort put each record before the first equal one already placed, so
  // equal texts end up in reverse order. A stable sort of the reversed list gives exactly that
  // order in O(n log n). Indexes are sorted rather than the 256-byte records themselves.
  std::vector<size_t> order(records_.size());
  std::iota(order.rbegin(), order.rend(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    return TextSortsBefore(records_[a], records_[b]);
  });
  std::vector<Record> sorted;
  sorted.reserve(records_.size());
  for (size_t i : order) sorted.push_back(records_[i]);
  records_.swap(sorted);
}

}  // namespace thb

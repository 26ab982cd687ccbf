#include "table/record_list.h"

#include <cstring>

#include "table/record_sort.h"

namespace thb {

bool TextSortsBefore(const Record& a, const Record& b) {
  return std::memcmp(a.text.chars(), b.text.chars(), kRecordTextCapacity) < 0;
}

void RecordList::Sort() {
  Changed();
  SortRecords(records_);
}

}  // namespace thb

#include "table/record_list.h"

#include <cstring>

#include "platform/large_memory.h"
#include "table/record_sort.h"

namespace thb {

void RecordList::Reserve(size_t more) {
  const size_t wanted = records_.size() + more;
  if (wanted <= records_.capacity()) return;
  records_.reserve(wanted);
  // The room beyond the records held has not been written yet: a big list fills it faster, and
  // frees it faster, in large pages.
  AdviseLargePages(records_.data() + records_.size(),
                   (records_.capacity() - records_.size()) * sizeof(Record));
}

void RecordList::Sort() {
  Changed();
  SortRecords(records_);
}

}  // namespace thb

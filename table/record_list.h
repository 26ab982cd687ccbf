// RecordList: the records of one subject in their list order (the order the data window walks
// and the file stores). The order is part of what users see and of the file; the in-memory form
// is a plain vector. Sorting never changes a record's bytes.
#pragma once

#include <cstddef>
#include <vector>

#include "table/record.h"

namespace thb {

class RecordList {
 public:
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }

  Record& operator[](size_t i) { return records_[i]; }
  const Record& operator[](size_t i) const { return records_[i]; }
  std::vector<Record>& records() { return records_; }
  const std::vector<Record>& records() const { return records_; }
  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // Adds a record at the end of the list.
  void Append(const Record& record) { records_.push_back(record); }

  // Orders the records ascending by the 254 bytes of their text (the bytes behind the used
  // length too, as unsigned bytes); the length byte takes no part. Records with equal texts
  // come out in the reverse of their previous order: this is the order the system has always
  // shown, and users rely on it (sorting twice swaps them back). O(n log n).
  void Sort();

 private:
  std::vector<Record> records_;
};

// True when a's text sorts before b's: its 254 character bytes compared as unsigned bytes.
bool TextSortsBefore(const Record& a, const Record& b);

}  // namespace thb

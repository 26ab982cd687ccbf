// RecordList: the records of one subject in their list order (the order the data window walks
// and the file stores). The order is part of what users see and of the file; the in-memory form
// is a plain vector. Sorting never changes a record's bytes.
//
// The list counts its changes, so that what is worked out from its records once (the totals of a
// subject) is kept until the records change. Every access that could change the list counts as a
// change: Append, Sort, assignment, and each non-const operator[], records(), begin() and end().
// Reading through a const list changes nothing. A reference or iterator taken from a non-const
// access and written through later, after something has been worked out from the list again,
// would not be seen: write through it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "table/record.h"

namespace thb {

class RecordList {
 public:
  // Which list and which state of it: equal stamps mean the same records in the same order.
  // A copy is another list, with a stamp of its own.
  struct Stamp {
    std::weak_ptr<const char> list;
    uint64_t changes = 0;
    bool Matches(const RecordList& other) const {
      return !list.expired() && list.lock() == other.identity_ && changes == other.changes_;
    }
  };

  RecordList() = default;
  RecordList(const RecordList& other) : records_(other.records_) {}
  RecordList(RecordList&& other) noexcept : records_(std::move(other.records_)) { other.Changed(); }
  RecordList& operator=(const RecordList& other) {
    records_ = other.records_;
    Changed();
    return *this;
  }
  RecordList& operator=(RecordList&& other) noexcept {
    records_ = std::move(other.records_);
    Changed();
    other.Changed();
    return *this;
  }
  ~RecordList() = default;

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }

  Record& operator[](size_t i) {
    Changed();
    return records_[i];
  }
  const Record& operator[](size_t i) const { return records_[i]; }
  std::vector<Record>& records() {
    Changed();
    return records_;
  }
  const std::vector<Record>& records() const { return records_; }
  auto begin() {
    Changed();
    return records_.begin();
  }
  auto end() {
    Changed();
    return records_.end();
  }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // Adds a record at the end of the list.
  void Append(const Record& record) {
    Changed();
    records_.push_back(record);
  }

  // Adds the record stored in the 256 bytes at `slot` (subject index, then the text).
  void AppendDecoded(const uint8_t* slot) {
    Changed();
    // A record is its 256 bytes as stored, subject index first: copied whole, and written once
    // (not cleared first).
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    std::memcpy(&record, slot, Record::kSize);
    records_.push_back(record);
  }
  // Makes room for `more` records beyond those held, so that adding them moves none.
  void Reserve(size_t more);

  Stamp stamp() const { return Stamp{identity_, changes_}; }

  // Orders the records ascending by the 254 bytes of their text (the bytes behind the used
  // length too, as unsigned bytes); the length byte takes no part. Records with equal texts
  // come out in the reverse of their previous order: this is the order the system has always
  // shown, and users rely on it (sorting twice swaps them back). In place (record_sort.h).
  void Sort();

 private:
  void Changed() { ++changes_; }

  std::vector<Record> records_;
  // What a stamp names this list by: no other list, living or made later, has it.
  std::shared_ptr<const char> identity_ = std::make_shared<const char>('\0');
  uint64_t changes_ = 0;
};

}  // namespace thb

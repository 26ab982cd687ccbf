#include "table/record_list.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "table/record_sort.h"

namespace thb {

Record* RecordList::OwnRoom::Add(const Record& record) {
  if (!free_.empty()) {
    Record* place = free_.back();
    free_.pop_back();
    *place = record;
    return place;
  }
  if (used_in_last_ == kRecordsPerPiece) {
    pieces_.push_back(std::make_unique_for_overwrite<Record[]>(kRecordsPerPiece));
    used_in_last_ = 0;
  }
  Record* place = &pieces_.back()[used_in_last_++];
  *place = record;
  return place;
}

RecordList::RecordList(const RecordList& other) {
  CopyFrom(other);
}

RecordList::RecordList(RecordList&& other) noexcept
    : block_(std::move(other.block_)),
      entries_(std::move(other.entries_)),
      own_(std::move(other.own_)) {
  other.block_.reset();
  other.entries_.clear();
  other.own_ = OwnRoom();
  other.Changed();
}

RecordList& RecordList::operator=(const RecordList& other) {
  if (this != &other) {
    RecordList copy(other);
    block_ = std::move(copy.block_);
    entries_ = std::move(copy.entries_);
    own_ = std::move(copy.own_);
  }
  Changed();
  return *this;
}

RecordList& RecordList::operator=(RecordList&& other) noexcept {
  if (this != &other) {
    block_ = std::move(other.block_);
    entries_ = std::move(other.entries_);
    own_ = std::move(other.own_);
    other.block_.reset();
    other.entries_.clear();
    other.own_ = OwnRoom();
    other.Changed();
  }
  Changed();
  return *this;
}

void RecordList::CopyFrom(const RecordList& other) {
  block_ = other.block_;
  entries_.reserve(other.entries_.size());
  for (const Record* record : other.entries_) {
    entries_.push_back(other.Owns(record) ? own_.Add(*record) : record);
  }
}

Record& RecordList::operator[](size_t i) {
  Changed();
  const Record*& entry = entries_[i];
  if (!Owns(entry)) entry = own_.Add(*entry);
  // Every record outside the block lies in own_, which holds it writable.
  return const_cast<Record&>(*entry);
}

void RecordList::Append(const Record& record) {
  Changed();
  entries_.push_back(own_.Add(record));
}

void RecordList::AppendDecoded(const uint8_t* slot) {
  // A record is its 256 bytes as stored, subject index first: copied whole.
  static_assert(std::is_trivially_copyable_v<Record>);
  Record record;
  std::memcpy(&record, slot, Record::kSize);
  Append(record);
}

void RecordList::Insert(size_t i, const Record& record) {
  Changed();
  const Record* added = own_.Add(record);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), added);
}

void RecordList::Erase(size_t i) {
  Changed();
  const Record* erased = entries_[i];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  if (Owns(erased)) own_.GiveBack(const_cast<Record*>(erased));
}

void RecordList::Clear() {
  Changed();
  entries_.clear();
  own_ = OwnRoom();
  block_.reset();
}

void RecordList::Reserve(size_t more) {
  entries_.reserve(entries_.size() + more);
}

void RecordList::ViewIn(std::shared_ptr<const RecordBlock> block) {
  block_ = std::move(block);
}

void RecordList::AppendViewed(size_t offset) {
  Changed();
  entries_.push_back(block_->RecordAt(offset));
}

std::vector<Record> RecordList::ToVector() const {
  std::vector<Record> records;
  records.reserve(entries_.size());
  for (const Record* record : entries_) records.push_back(*record);
  return records;
}

bool operator==(const RecordList& a, const RecordList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

void RecordList::Sort() {
  Changed();
  std::vector<uint8_t> lengths;
  SortRecordOrder(entries_, &lengths);
  for (size_t p = 0; p < lengths.size(); ++p) {
    if (entries_[p]->text.length_byte() != lengths[p]) (*this)[p].text.set_length_byte(lengths[p]);
  }
}

}  // namespace thb

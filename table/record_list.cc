#include "table/record_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "table/record_sort.h"

namespace thb {

RecordEntry RecordList::OwnRoom::Add(const Record& record) {
  if (!free_.empty()) {
    const RecordEntry number = free_.back();
    free_.pop_back();
    *records_[number] = record;
    return number;
  }
  // More than an entry can name: no memory would hold them anyway.
  if (records_.size() >= kMostEntries) throw std::bad_alloc();
  if (used_in_last_ == last_piece_size_) {
    last_piece_size_ = std::clamp(2 * last_piece_size_, kFirstPiece, kLargestPiece);
    pieces_.push_back(std::make_unique_for_overwrite<Record[]>(last_piece_size_));
    used_in_last_ = 0;
  }
  Record* place = &pieces_.back()[used_in_last_++];
  *place = record;
  records_.push_back(place);
  return static_cast<RecordEntry>(records_.size() - 1);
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
  const RecordPlaces places = other.Places();
  for (const RecordEntry entry : other.entries_) {
    entries_.push_back(RecordPlaces::Owned(entry) ? Own(*places(entry)) : entry);
  }
}

Record& RecordList::operator[](size_t i) {
  Changed();
  RecordEntry& entry = entries_[i];
  if (!RecordPlaces::Owned(entry)) entry = Own(*Places()(entry));
  return *own_.At(entry & ~kOwnedEntry);
}

void RecordList::Append(const Record& record) {
  Changed();
  entries_.push_back(Own(record));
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
  const RecordEntry added = Own(record);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), added);
}

void RecordList::Erase(size_t i) {
  Changed();
  const RecordEntry erased = entries_[i];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  if (RecordPlaces::Owned(erased)) own_.GiveBack(erased & ~kOwnedEntry);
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
  // Slots lie a record apart from the block's start.
  const size_t slot = offset / Record::kSize;
  if (slot >= kMostEntries) throw std::bad_alloc();
  entries_.push_back(static_cast<RecordEntry>(slot));
}

std::vector<uint32_t> RecordList::PlacesInMemoryOrder() const {
  static_assert(kMostEntries <= std::numeric_limits<uint32_t>::max());
  RecordEntry slots = 0;
  for (const RecordEntry entry : entries_) {
    if (!RecordPlaces::Owned(entry)) slots = std::max(slots, entry + 1);
  }
  // The place of the record at each slot of the block (the block holds other subjects' records
  // too, and records since changed: their slots name no place of this list).
  constexpr uint32_t kNoPlace = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> place_of_slot(slots, kNoPlace);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!RecordPlaces::Owned(entries_[i])) place_of_slot[entries_[i]] = static_cast<uint32_t>(i);
  }
  std::vector<uint32_t> places;
  places.reserve(entries_.size());
  for (const uint32_t place : place_of_slot) {
    if (place != kNoPlace) places.push_back(place);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (RecordPlaces::Owned(entries_[i])) places.push_back(static_cast<uint32_t>(i));
  }
  return places;
}

RecordEntry* RecordList::AppendViewedSlots(size_t count) {
  Changed();
  const size_t first = entries_.size();
  if (count > kMostEntries - first) throw std::bad_alloc();
  entries_.resize(first + count);
  return entries_.data() + first;
}

std::vector<Record> RecordList::ToVector() const {
  std::vector<Record> records;
  records.reserve(entries_.size());
  for (const Record& record : *this) records.push_back(record);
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
  SortRecordOrder(entries_, Places(), &lengths);
  for (size_t p = 0; p < lengths.size(); ++p) {
    if (std::as_const(*this)[p].text.length_byte() != lengths[p]) {
      (*this)[p].text.set_length_byte(lengths[p]);
    }
  }
}

}  // namespace thb

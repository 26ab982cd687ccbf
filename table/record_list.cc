#include "table/record_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/parallel_work.h"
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

std::vector<uint32_t> RecordList::PlacesInMemoryOrder(size_t parts) const {
  static_assert(kMostEntries <= std::numeric_limits<uint32_t>::max());
  const size_t n = entries_.size();
  parts = std::clamp<size_t>(parts, 1, std::max<size_t>(n, 1));
  const auto stretch = [parts](size_t count, size_t part) { return PartOf(count, parts, part); };
  // The block's slots that hold this list's records go up to the last of them.
  std::vector<size_t> ends(parts, 0);
  RunInParts(parts, [&](size_t part) {
    const auto [begin, end] = stretch(n, part);
    size_t last = 0;
    for (size_t i = begin; i < end; ++i) {
      if (!RecordPlaces::Owned(entries_[i])) last = std::max<size_t>(last, entries_[i] + size_t{1});
    }
    ends[part] = last;
  });
  const size_t slots = *std::max_element(ends.begin(), ends.end());
  // First the place of the record at each slot, or none where the slot holds no record of this
  // list (another subject's, or one changed since); then, in the same room, the places pulled
  // together in the order of the slots, each part its own stretch of them, the stretches then
  // closing up; then the list's own records.
  constexpr uint32_t kNoPlace = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> places(std::max(slots, n), kNoPlace);
  RunInParts(parts, [&](size_t part) {
    const auto [begin, end] = stretch(n, part);
    for (size_t i = begin; i < end; ++i) {
      if (!RecordPlaces::Owned(entries_[i])) places[entries_[i]] = static_cast<uint32_t>(i);
    }
  });
  std::vector<size_t> taken(parts, 0);
  RunInParts(parts, [&](size_t part) {
    const auto [begin, end] = stretch(slots, part);
    size_t to = begin;
    for (size_t slot = begin; slot < end; ++slot) {
      if (places[slot] != kNoPlace) places[to++] = places[slot];
    }
    taken[part] = to - begin;
  });
  size_t size = 0;
  for (size_t part = 0; part < parts; ++part) {
    const auto from = places.begin() + static_cast<std::ptrdiff_t>(stretch(slots, part).first);
    std::copy(from, from + static_cast<std::ptrdiff_t>(taken[part]),
              places.begin() + static_cast<std::ptrdiff_t>(size));
    size += taken[part];
  }
  for (size_t i = 0; i < n; ++i) {
    if (RecordPlaces::Owned(entries_[i])) places[size++] = static_cast<uint32_t>(i);
  }
  places.resize(size);
  // A small subject's list among many other records gives back the room of their slots.
  if (places.capacity() > 2 * size) places.shrink_to_fit();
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

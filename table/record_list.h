// RecordList: the records of one subject in their list order (the order the data window walks
// and the file stores). The order is part of what users see and of the file; the records are not
// held side by side in that order: the list keeps one reference per record, in list order, to
// where the record lies. A list loaded from the table file views its records where the load read
// them, in the file's RecordBlock; a record added, or changed (through a writable access), is held
// in the list's own room. So a load copies no record, and a sort moves references, not records.
// Sorting never changes a record's bytes.
//
// Writable access to a record the list views in the block first copies it into the list's own
// room: only records that change are ever copied. A reference from a writable access stays valid
// until that record is erased or the list is cleared; a reference from a read-only access stays
// valid as long as the list holds its block, but does not see a later writable access's change of
// a record viewed in the block. Read through a const list, or a const reference to one, wherever
// nothing is changed.
//
// The list counts its changes, so that what is worked out from its records once (the totals of a
// subject) is kept until the records change. Every access that could change the list counts as a
// change: Append, Insert, Erase, Clear, Sort, assignment, and each non-const operator[]. Reading
// through a const list changes nothing. A reference taken from a non-const access and written
// through later, after something has been worked out from the list again, would not be seen:
// write through it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "table/record.h"
#include "table/record_block.h"
#include "table/record_places.h"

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

  // Walks the records in list order, read-only.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = const Record*;
    using reference = const Record&;

    const_iterator() = default;
    const_iterator(const RecordEntry* at, RecordPlaces places) : at_(at), places_(places) {}
    reference operator*() const { return *places_(*at_); }
    pointer operator->() const { return places_(*at_); }
    reference operator[](difference_type n) const { return *places_(at_[n]); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator before = *this;
      --at_;
      return before;
    }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
    friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

   private:
    const RecordEntry* at_ = nullptr;
    RecordPlaces places_;
  };
  using iterator = const_iterator;

  RecordList() = default;
  RecordList(const RecordList& other);
  RecordList(RecordList&& other) noexcept;
  RecordList& operator=(const RecordList& other);
  RecordList& operator=(RecordList&& other) noexcept;
  ~RecordList() = default;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Writable: a record viewed in the block is copied into the list's own room first.
  Record& operator[](size_t i);
  const Record& operator[](size_t i) const { return *Places()(entries_[i]); }
  // Asks for record i from memory ahead of its reading (i may be past the end: nothing then).
  // After a sort a list's records lie anywhere in memory: a walk over all of them that asks a
  // few records ahead does not wait for each in turn.
  void Prefetch(size_t i) const {
    if (i >= entries_.size()) return;
    const auto* bytes = reinterpret_cast<const char*>(Places()(entries_[i]));
    for (size_t at = 0; at < Record::kSize; at += 64) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + Record::kSize - 1);
  }
  // The places 0..size()-1 of the list in the order their records lie in memory: those viewed
  // in the block by where they lie there, then those the list holds itself, in list order. A
  // walk over many records reads them several times faster in this order than in the list's,
  // which after a sort jumps all over the block. Worked out in `parts` parts at once; the places
  // are the same whatever their number.
  std::vector<uint32_t> PlacesInMemoryOrder(size_t parts = 1) const;
  // Read-only, in list order. A record is changed through operator[].
  const_iterator begin() const { return const_iterator(entries_.data(), Places()); }
  const_iterator end() const { return const_iterator(entries_.data() + entries_.size(), Places()); }

  // Adds a record at the end of the list.
  void Append(const Record& record);
  // Adds the record stored in the 256 bytes at `slot` (subject index, then the text).
  void AppendDecoded(const uint8_t* slot);
  // Puts a record at place i (0..size()), the records from i on one place further.
  void Insert(size_t i, const Record& record);
  // Takes the record at place i out, the records behind it one place forward.
  void Erase(size_t i);
  // Empties the list.
  void Clear();
  // Makes room for `more` records beyond those held, so that adding them moves none.
  void Reserve(size_t more);

  // The list views its records in `block` (the table file as loaded): ViewIn once, before the
  // first AppendViewed. A list views records in one block at most.
  void ViewIn(std::shared_ptr<const RecordBlock> block);
  // Adds the record that lies at `offset` in the block, viewed where it lies.
  void AppendViewed(size_t offset);
  // Adds `count` records viewed in the block, and hands back where their entries go: the caller
  // writes each added record's slot there (its offset in the block / Record::kSize, below
  // kMostEntries) in list order, before the list is next used. A load that finds a list's records
  // in several stretches of the block at once so puts each in its place.
  RecordEntry* AppendViewedSlots(size_t count);

  // The records in list order, as copies.
  std::vector<Record> ToVector() const;
  // The same records in the same order, byte for byte.
  friend bool operator==(const RecordList& a, const RecordList& b);

  Stamp stamp() const { return Stamp{identity_, changes_}; }

  // Orders the records ascending by the 254 bytes of their text (the bytes behind the used
  // length too, as unsigned bytes); the length byte takes no part. Records with equal texts
  // come out in the reverse of their previous order: this is the order the system has always
  // shown, and users rely on it (sorting twice swaps them back). Only the references move
  // (record_sort.h).
  void Sort();

 private:
  // The room of the records a list holds itself: records added or changed, each known by its
  // number. Each keeps its place until it is given back; places given back are used again.
  class OwnRoom {
   public:
    // The number of the place the record was put in.
    RecordEntry Add(const Record& record);
    Record* At(RecordEntry number) const { return records_[number]; }
    void GiveBack(RecordEntry number) { free_.push_back(number); }
    const Record* const* records() const { return records_.data(); }

   private:
    // Pieces grow with the room held, from a few records (a subject of a handful of records
    // takes little memory) to a few hundred (a big import makes few allocations).
    static constexpr size_t kFirstPiece = 8;
    static constexpr size_t kLargestPiece = 512;
    std::vector<std::unique_ptr<Record[]>> pieces_;
    size_t last_piece_size_ = 0;
    size_t used_in_last_ = 0;
    std::vector<Record*> records_;  // by number
    std::vector<RecordEntry> free_;
  };

  void Changed() { ++changes_; }
  RecordPlaces Places() const {
    return {block_ == nullptr ? nullptr : block_->data(), own_.records()};
  }
  // An entry for a record put in the list's own room.
  RecordEntry Own(const Record& record) { return own_.Add(record) | kOwnedEntry; }
  // The copy of another list's records: those it views stay viewed, its own are copied.
  void CopyFrom(const RecordList& other);

  std::shared_ptr<const RecordBlock> block_;
  // In list order: where each record lies, in the block or in own_.
  std::vector<RecordEntry> entries_;
  OwnRoom own_;
  // What a stamp names this list by: no other list, living or made later, has it.
  std::shared_ptr<const char> identity_ = std::make_shared<const char>('\0');
  uint64_t changes_ = 0;
};

}  // namespace thb

#include "table/record_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace thb {
namespace {

constexpr size_t kTextBytes = kRecordTextCapacity;
constexpr size_t kKeyBytes = sizeof(uint64_t);
// Groups this small are put in order by comparing the rest of their texts at once.
constexpr size_t kSmallGroup = 12;
// How far ahead of the entry at hand its record is asked for from memory.
constexpr ptrdiff_t kLookAhead = 8;

// One record's place in the order being made: its index in the list, and eight bytes of its
// text, from the depth its group has reached, as a number that orders as the bytes do.
struct SortEntry {
  uint64_t key;
  size_t index;
};

class TextSorter {
 public:
  explicit TextSorter(const std::vector<Record>& records) : records_(records) {}

  // Puts entries [begin, end), whose texts agree on their first `depth` bytes, in order.
  void SortGroup(SortEntry* begin, SortEntry* end, size_t depth) {
    for (;;) {
      const size_t n = static_cast<size_t>(end - begin);
      if (n <= 1) return;
      if (depth >= kTextBytes) return EqualTexts(begin, end);
      if (n <= kSmallGroup) return SortSmallGroup(begin, end, depth);
      for (SortEntry* e = begin; e != end; ++e) {
        // The records lie anywhere in memory: ask for those a few entries on while this one
        // is read.
        if (end - e > kLookAhead) Prefetch(e[kLookAhead].index, depth);
        e->key = KeyAt(e->index, depth);
      }
      const bool all_agree =
          std::all_of(begin + 1, end, [begin](const SortEntry& e) { return e.key == begin->key; });
      if (all_agree) {
        // The whole group shares these bytes: go on from the first byte at which any of them
        // differs from the first, without sorting on what they share.
        depth = FirstDifference(begin, end, depth + kKeyBytes);
        continue;
      }
      std::sort(begin, end, [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
      for (SortEntry* run = begin; run != end;) {
        SortEntry* run_end = run + 1;
        while (run_end != end && run_end->key == run->key) ++run_end;
        SortGroup(run, run_end, depth + kKeyBytes);
        run = run_end;
      }
      return;
    }
  }

 private:
  const uint8_t* Text(size_t index) const { return records_[index].text.chars(); }
  void Prefetch(size_t index, size_t depth) const { __builtin_prefetch(Text(index) + depth); }

  uint64_t KeyAt(size_t index, size_t depth) const {
    uint8_t bytes[kKeyBytes] = {};
    std::memcpy(bytes, Text(index) + depth, std::min(kKeyBytes, kTextBytes - depth));
    uint64_t key = 0;
    for (uint8_t b : bytes) key = (key << 8) | b;
    return key;
  }

  size_t FirstDifference(const SortEntry* begin, const SortEntry* end, size_t from) const {
    size_t first = kTextBytes;
    if (from >= first) return first;
    const uint8_t* base = Text(begin->index);
    for (const SortEntry* e = begin + 1; e != end && first > from; ++e) {
      if (end - e > kLookAhead) Prefetch(e[kLookAhead].index, from);
      const uint8_t* text = Text(e->index);
      if (std::memcmp(base + from, text + from, first - from) == 0) continue;
      const auto [a, b] = std::mismatch(base + from, base + first, text + from);
      first = static_cast<size_t>(a - base);
    }
    return first;
  }

  // Equal texts come out in the reverse of their order before.
  static void EqualTexts(SortEntry* begin, SortEntry* end) {
    std::sort(begin, end, [](const SortEntry& a, const SortEntry& b) { return a.index > b.index; });
  }

  void SortSmallGroup(SortEntry* begin, SortEntry* end, size_t depth) const {
    std::sort(begin, end, [this, depth](const SortEntry& a, const SortEntry& b) {
      const int order =
          std::memcmp(Text(a.index) + depth, Text(b.index) + depth, kTextBytes - depth);
      return order != 0 ? order < 0 : a.index > b.index;
    });
  }

  const std::vector<Record>& records_;
};

int CompareTexts(const Record& a, const Record& b) {
  return std::memcmp(a.text.chars(), b.text.chars(), kTextBytes);
}

// A list already in ascending order needs only its runs of equal texts turned round. False when
// it is not in order; nothing is moved then.
bool OrderAlreadySorted(std::vector<Record>& records) {
  for (size_t i = 1; i < records.size(); ++i) {
    if (CompareTexts(records[i - 1], records[i]) > 0) return false;
  }
  for (size_t run = 0; run < records.size();) {
    size_t run_end = run + 1;
    while (run_end < records.size() && CompareTexts(records[run], records[run_end]) == 0) ++run_end;
    std::reverse(records.begin() + static_cast<std::ptrdiff_t>(run),
                 records.begin() + static_cast<std::ptrdiff_t>(run_end));
    run = run_end;
  }
  return true;
}

void PrefetchRecord(const Record& record) {
  const auto* bytes = reinterpret_cast<const char*>(&record);
  for (size_t at = 0; at < sizeof(Record); at += 64) __builtin_prefetch(bytes + at);
  __builtin_prefetch(bytes + sizeof(Record) - 1);
}

// Moves each record to its place, following the cycles of the order: one record is held aside
// per cycle, none is copied twice. `order[i]` names the record that goes to place i; the entries
// are used up.
void MoveIntoPlace(std::vector<Record>& records, std::vector<SortEntry>& order) {
  constexpr size_t kPlaced = SIZE_MAX;
  for (size_t start = 0; start < order.size(); ++start) {
    if (order[start].index == kPlaced || order[start].index == start) continue;
    Record held = records[start];
    size_t place = start;
    for (;;) {
      const size_t from = order[place].index;
      order[place].index = kPlaced;
      if (from == start) {
        records[place] = held;
        break;
      }
      // The records that come next lie anywhere in the list: ask for them now.
      const size_t next = order[from].index;
      if (next != kPlaced) {
        const size_t after = order[next].index;
        if (after != kPlaced) PrefetchRecord(records[after]);
      }
      records[place] = records[from];
      place = from;
    }
  }
}

}  // namespace

void SortRecords(std::vector<Record>& records) {
  if (records.size() < 2 || OrderAlreadySorted(records)) return;
  std::vector<SortEntry> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = {0, i};
  TextSorter(records).SortGroup(order.data(), order.data() + order.size(), 0);
  MoveIntoPlace(records, order);
}

}  // namespace thb

#include "table/record_sort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

#include "platform/parallel_work.h"

namespace thb {
namespace {

constexpr size_t kTextBytes = kRecordTextCapacity;
constexpr size_t kKeyBytes = sizeof(uint64_t);
// Groups this small are put in order by comparing the rest of their texts at once.
constexpr size_t kSmallGroup = 12;
// How far ahead of the entry at hand its record is asked for from memory.
constexpr ptrdiff_t kLookAhead = 8;
// Groups at least this large are put in order of their keys a byte at a time, in place; smaller
// ones by comparing keys.
constexpr size_t kBucketedGroup = 64;
// A list is sorted in parts from this many records a part: below it a thread costs more than it
// saves.
constexpr size_t kLeastPerPart = size_t{1} << 15;
// Groups per part when a list is sorted in parts: more groups than parts, each taken by the next
// part that comes free, even out what the groups differ in size and in the time their texts take.
constexpr size_t kGroupsPerPart = 4;
// Records sampled per group: enough for groups of about equal size.
constexpr size_t kSamplesPerGroup = 32;

// One record's place in the order being made: its index in the list, and eight bytes of its
// text, from the depth its group has reached, as a number that orders as the bytes do.
struct SortEntry {
  uint64_t key;
  size_t index;
};

// The eight bytes at `bytes` as a number that orders as they do.
uint64_t KeyOf(const uint8_t* bytes) {
  uint64_t key = 0;
  std::memcpy(&key, bytes, sizeof key);
  if constexpr (std::endian::native == std::endian::little) key = __builtin_bswap64(key);
  return key;
}

// A list's entries with what turns them into records: records[i] is the record at place i.
struct Listed {
  std::vector<RecordEntry>& entries;
  RecordPlaces at;
  size_t size() const { return entries.size(); }
  const Record* operator[](size_t i) const { return at(entries[i]); }
};

class TextSorter {
 public:
  // The entries and places are held here by value: the sort reads them for every record it
  // looks at.
  explicit TextSorter(const Listed& records) : entries_(records.entries.data()), at_(records.at) {}

  // Puts entries [begin, end), whose texts agree on their first `depth` bytes, in order.
  // `keyed`: the entries hold their keys at `depth` already.
  void SortGroup(SortEntry* begin, SortEntry* end, size_t depth, bool keyed = false) {
    for (;; keyed = false) {
      const size_t n = static_cast<size_t>(end - begin);
      if (n <= 1) return;
      if (depth >= kTextBytes) return EqualTexts(begin, end);
      if (n <= kSmallGroup) return SortSmallGroup(begin, end, depth);
      for (SortEntry* e = begin; e != end && !keyed; ++e) {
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
      SortByKey(begin, end, kKeyBytes - 1);
      for (SortEntry* run = begin; run != end;) {
        SortEntry* run_end = run + 1;
        while (run_end != end && run_end->key == run->key) ++run_end;
        SortGroup(run, run_end, depth + kKeyBytes);
        run = run_end;
      }
      return;
    }
  }

  // Puts entries [begin, end), whose keys agree above byte `byte` (7 the highest), in order of
  // their keys: the entries are dealt into 256 buckets by that byte where they lie, and each
  // bucket goes on with the next byte. Entries of equal keys may come out in any order: the
  // rest of their texts decides theirs.
  static void SortByKey(SortEntry* begin, SortEntry* end, size_t byte) {
    const size_t n = static_cast<size_t>(end - begin);
    if (n < kBucketedGroup) {
      std::sort(begin, end, [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
      return;
    }
    // The bytes at which any of them differ, in one look: real keys agree on most of theirs
    // (a room's name fills its bytes the same way in every record of that room), and dealing
    // at a byte they all share would be a pass for nothing.
    uint64_t varying = 0;
    for (const SortEntry* e = begin + 1; e != end; ++e) varying |= e->key ^ begin->key;
    if (varying == 0) return;
    byte = std::min(byte, static_cast<size_t>(std::bit_width(varying) - 1) / 8);
    const unsigned shift = static_cast<unsigned>(byte * 8);
    const auto bucket_of = [shift](const SortEntry& e) {
      return static_cast<size_t>((e.key >> shift) & 0xFF);
    };
    std::array<size_t, 256> count{};
    for (const SortEntry* e = begin; e != end; ++e) ++count[bucket_of(*e)];
    std::array<size_t, 256> next{};
    std::array<size_t, 256> bucket_end{};
    size_t at = 0;
    for (size_t b = 0; b < 256; ++b) {
      next[b] = at;
      at += count[b];
      bucket_end[b] = at;
    }
    // Each entry taken from where it lies goes to its bucket's next free place, and the one
    // found there is taken on, until an entry for the bucket at hand comes round.
    for (size_t b = 0; b < 256; ++b) {
      while (next[b] < bucket_end[b]) {
        SortEntry held = begin[next[b]];
        for (size_t to = bucket_of(held); to != b; to = bucket_of(held)) {
          std::swap(held, begin[next[to]++]);
        }
        begin[next[b]++] = held;
      }
    }
    if (byte == 0) return;
    size_t from = 0;
    for (size_t b = 0; b < 256; ++b) {
      if (count[b] > 1) SortByKey(begin + from, begin + bucket_end[b], byte - 1);
      from = bucket_end[b];
    }
  }

 private:
  const uint8_t* Text(size_t index) const { return at_(entries_[index])->text.chars(); }
  void Prefetch(size_t index, size_t depth) const { __builtin_prefetch(Text(index) + depth); }

  uint64_t KeyAt(size_t index, size_t depth) const {
    if (depth + kKeyBytes <= kTextBytes) return KeyOf(Text(index) + depth);
    uint8_t bytes[kKeyBytes] = {};
    std::memcpy(bytes, Text(index) + depth, kTextBytes - depth);
    return KeyOf(bytes);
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

  const RecordEntry* entries_;
  RecordPlaces at_;
};

int CompareTexts(const Record* a, const Record* b) {
  return std::memcmp(a->text.chars(), b->text.chars(), kTextBytes);
}

// What one look at a list's order tells.
struct OrderSeen {
  bool ascending = true;      // no text orders before the one in front of it
  bool lengths_agree = true;  // every record is of the first one's length
  bool equal_texts = false;   // some text equals the one in front of it
};

// Looks at the list in `parts` parts at once, each over its stretch and the record in front of
// it. Texts are compared only until a part finds one out of order; the lengths are all looked at.
OrderSeen LookAtOrder(const Listed& records, size_t parts) {
  const RecordEntry* entries = records.entries.data();
  const RecordPlaces at = records.at;
  const size_t n = records.size();
  const uint8_t first = at(entries[0])->text.length_byte();
  std::vector<OrderSeen> seen(parts);
  std::atomic<bool> out_of_order{false};
  RunInParts(parts, [&](size_t part) {
    OrderSeen& s = seen[part];
    const size_t begin = std::max<size_t>(PartBegin(n, parts, part), 1);
    const size_t end = PartBegin(n, parts, part + 1);
    if (begin >= end) return;
    const Record* previous = at(entries[begin - 1]);
    for (size_t i = begin; i < end; ++i) {
      // The records lie anywhere in memory after a sort: ask for those a few places on.
      if (i + kLookAhead < end) __builtin_prefetch(at(entries[i + kLookAhead]));
      const Record* current = at(entries[i]);
      s.lengths_agree = s.lengths_agree && current->text.length_byte() == first;
      if (s.ascending) {
        const int order = CompareTexts(previous, current);
        s.equal_texts = s.equal_texts || order == 0;
        // Once any part has found the list out of order the rest of the texts tell nothing.
        s.ascending = order <= 0 && !out_of_order.load(std::memory_order_relaxed);
        if (order > 0) out_of_order = true;
      }
      previous = current;
    }
  });
  OrderSeen whole;
  for (const OrderSeen& s : seen) {
    whole.ascending = whole.ascending && s.ascending;
    whole.lengths_agree = whole.lengths_agree && s.lengths_agree;
    whole.equal_texts = whole.equal_texts || s.equal_texts;
  }
  return whole;
}

// Turns round every run of equal texts of a list in ascending order, in parts at once: each part
// finds the runs that begin in its stretch, wherever they end, and once all are found (the texts
// are read while no entry moves) turns its own round.
void TurnEqualTextsRound(const Listed& records, size_t parts) {
  const size_t n = records.size();
  const auto same = [&records](size_t a, size_t b) {
    return CompareTexts(records[a], records[b]) == 0;
  };
  std::vector<std::vector<std::pair<size_t, size_t>>> runs(parts);
  RunInParts(parts, [&](size_t part) {
    size_t run = PartBegin(n, parts, part);
    const size_t end = PartBegin(n, parts, part + 1);
    // A run that began in front of the stretch is the part's in front.
    while (run > 0 && run < end && same(run - 1, run)) ++run;
    while (run < end) {
      size_t run_end = run + 1;
      while (run_end < n && same(run, run_end)) ++run_end;
      if (run_end - run > 1) runs[part].emplace_back(run, run_end);
      run = run_end;
    }
  });
  RunInParts(parts, [&](size_t part) {
    for (const auto& [run, run_end] : runs[part]) {
      std::reverse(records.entries.begin() + static_cast<std::ptrdiff_t>(run),
                   records.entries.begin() + static_cast<std::ptrdiff_t>(run_end));
    }
  });
}

// The length bytes the system's insertion sort leaves: each comparison gives both records the
// larger of their two lengths. Inserting the t-th record of the old list walks the new list from
// its first record to the first one not smaller, so it reaches every record placed before it
// and the one it is placed in front of, and gives them all the longest length of the first t
// records (the new list's first record has been reached by every walk, so it holds that length
// already). A record therefore ends with the longest length among the records up to the last
// one whose walk reached it: its own, the latest of those placed behind it, or its neighbour in
// front if that came later. `order[p].index` is the old place of the record that goes to p.
std::vector<uint8_t> LengthsAfterInsertion(const Listed& records, const SortEntry* order) {
  const size_t n = records.size();
  std::vector<uint8_t> longest_so_far(n);
  for (size_t t = 0; t < n; ++t) {
    const uint8_t length = records[t]->text.length_byte();
    longest_so_far[t] = t == 0 ? length : std::max(longest_so_far[t - 1], length);
  }
  std::vector<uint8_t> lengths(n);
  size_t latest_behind = 0;  // the latest old place among the records behind p
  for (size_t p = n; p-- > 0;) {
    size_t last_walk = std::max(order[p].index, latest_behind);
    if (p > 0) last_walk = std::max(last_walk, order[p - 1].index);
    lengths[p] = longest_so_far[last_walk];
    latest_behind = std::max(latest_behind, order[p].index);
  }
  return lengths;
}

int CompareTextBytes(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a, b, kTextBytes);
}

// A text that splits a list into groups, with its first sixteen bytes as two keys: most texts
// are placed beside it by those alone.
struct Splitter {
  uint64_t high = 0;
  uint64_t low = 0;
  const uint8_t* text = nullptr;
  explicit Splitter(const uint8_t* t) : high(KeyOf(t)), low(KeyOf(t + kKeyBytes)), text(t) {}
  // Whether its first sixteen bytes order before those given (computed without a jump: which
  // way it goes is as good as random).
  bool PrefixBefore(uint64_t other_high, uint64_t other_low) const {
    return (high < other_high) | ((high == other_high) & (low < other_low));
  }
  bool SamePrefix(uint64_t other_high, uint64_t other_low) const {
    return high == other_high && low == other_low;
  }
};

// The number of splitters before text `t`: those whose first sixteen bytes order before its
// own, found by halving, and of those that share them, the ones whose rest orders before its.
uint8_t GroupOf(const std::vector<Splitter>& splitters, const uint8_t* t) {
  const uint64_t high = KeyOf(t);
  const uint64_t low = KeyOf(t + kKeyBytes);
  const Splitter* const first = splitters.data();
  const Splitter* const past = first + splitters.size();
  const Splitter* at = first;
  for (size_t left = splitters.size(); left > 1;) {
    const size_t half = left / 2;
    at = at[half - 1].PrefixBefore(high, low) ? at + half : at;
    left -= half;
  }
  if (at != past && at->PrefixBefore(high, low)) ++at;
  constexpr size_t kRest = kTextBytes - 2 * kKeyBytes;
  while (at != past && at->SamePrefix(high, low) &&
         std::memcmp(at->text + 2 * kKeyBytes, t + 2 * kKeyBytes, kRest) < 0) {
    ++at;
  }
  return static_cast<uint8_t>(at - first);
}

// Sorts the list into `order` in parts at once. The texts of records sampled evenly over the list
// split it into groups: a text belongs to the group after the last splitter smaller than it, so
// equal texts share their group and every text of a group orders before every text of the next.
// Each part deals the records of its stretch of the list to their groups' places in `order` (the
// groups one after another), then the parts sort the groups, each taking the next group left.
void SortInParts(const Listed& records, SortEntry* order, size_t parts) {
  const RecordEntry* entries = records.entries.data();
  const RecordPlaces at = records.at;
  const auto text = [entries, at](size_t index) { return at(entries[index])->text.chars(); };
  const size_t n = records.size();

  // At most 255 groups: a record's group is kept in a byte.
  const size_t wanted_groups = std::min<size_t>(parts * kGroupsPerPart, 255);
  const size_t sample_count = std::min(n, wanted_groups * kSamplesPerGroup);
  std::vector<const uint8_t*> samples(sample_count);
  for (size_t k = 0; k < sample_count; ++k) samples[k] = text((2 * k + 1) * n / (2 * sample_count));
  std::sort(samples.begin(), samples.end(),
            [](const uint8_t* a, const uint8_t* b) { return CompareTextBytes(a, b) < 0; });
  std::vector<Splitter> splitters;
  for (size_t g = 1; g < wanted_groups; ++g) {
    const uint8_t* splitter = samples[g * sample_count / wanted_groups];
    if (splitters.empty() || CompareTextBytes(splitters.back().text, splitter) != 0) {
      splitters.emplace_back(splitter);
    }
  }
  const size_t groups = splitters.size() + 1;
  // Each record's group, found once. next[part * groups + group]: first the count of the part's
  // records in the group, then the place its next record of the group goes to. The parts'
  // records of one group lie in order of the parts: which order they come in makes no difference
  // to the sorted order (equal texts are told apart by their places in the list), only to where
  // a part writes.
  const std::unique_ptr<uint8_t[]> group = std::make_unique_for_overwrite<uint8_t[]>(n);
  std::vector<size_t> next(parts * groups);
  RunInParts(parts, [&](size_t part) {
    size_t* count = next.data() + part * groups;
    const size_t end = PartBegin(n, parts, part + 1);
    for (size_t i = PartBegin(n, parts, part); i < end; ++i) {
      if (i + kLookAhead < end) __builtin_prefetch(text(i + kLookAhead));
      group[i] = GroupOf(splitters, text(i));
      ++count[group[i]];
    }
  });
  std::vector<size_t> group_begin(groups + 1);
  size_t place = 0;
  for (size_t g = 0; g < groups; ++g) {
    group_begin[g] = place;
    for (size_t part = 0; part < parts; ++part) {
      const size_t count = next[part * groups + g];
      next[part * groups + g] = place;
      place += count;
    }
  }
  group_begin[groups] = place;
  // Each entry goes with its first eight bytes, which the sort of its group starts from.
  RunInParts(parts, [&](size_t part) {
    size_t* to = next.data() + part * groups;
    const size_t end = PartBegin(n, parts, part + 1);
    for (size_t i = PartBegin(n, parts, part); i < end; ++i) {
      if (i + kLookAhead < end) __builtin_prefetch(text(i + kLookAhead));
      order[to[group[i]]++] = {KeyOf(text(i)), i};
    }
  });

  // The largest groups first, so that no part is left with a big one at the end.
  std::vector<size_t> by_size(groups);
  std::iota(by_size.begin(), by_size.end(), size_t{0});
  const auto size_of = [&group_begin](size_t g) { return group_begin[g + 1] - group_begin[g]; };
  std::sort(by_size.begin(), by_size.end(),
            [&size_of](size_t a, size_t b) { return size_of(a) > size_of(b); });
  RunEachInParts(parts, groups, [&](size_t k) {
    const size_t g = by_size[k];
    TextSorter(records).SortGroup(order + group_begin[g], order + group_begin[g + 1], 0, true);
  });
}

}  // namespace

void SortRecordOrder(std::vector<RecordEntry>& entries, const RecordPlaces& at,
                     std::vector<uint8_t>* lengths) {
  SortRecordOrder(entries, at, lengths, PartsFor(entries.size(), kLeastPerPart));
}

void SortRecordOrder(std::vector<RecordEntry>& entries, const RecordPlaces& at,
                     std::vector<uint8_t>* lengths, size_t parts) {
  lengths->clear();
  const Listed records{entries, at};
  const size_t n = records.size();
  if (n < 2) return;
  // Records of one length, as the data window writes them, keep their lengths: only the order
  // changes. Texts of several lengths (fields shortened or lengthened in the layout editor)
  // come out with the lengths the comparisons gave them.
  const size_t steps = std::max<size_t>(parts, 1);
  // A list already in order, its records all of one length, needs only its runs of equal texts
  // turned round.
  const OrderSeen seen = LookAtOrder(records, steps);
  if (seen.ascending && seen.lengths_agree) {
    if (seen.equal_texts) TurnEqualTextsRound(records, steps);
    return;
  }
  const bool lengths_agree = seen.lengths_agree;
  // Every place is written before it is read: the memory need not be cleared first.
  const std::unique_ptr<SortEntry[]> order = std::make_unique_for_overwrite<SortEntry[]>(n);
  if (parts <= 1) {
    for (size_t i = 0; i < n; ++i) order[i] = {0, i};
    TextSorter(records).SortGroup(order.get(), order.get() + n, 0);
  } else {
    SortInParts(records, order.get(), parts);
  }
  if (!lengths_agree) *lengths = LengthsAfterInsertion(records, order.get());
  // Only the entries are put in their new order; the records stay where they lie. Each sort
  // entry is given the list entry of its record in place of its key (no longer needed), so that
  // no second list of entries is made; every entry is read before any is written.
  RunInParts(steps, [&](size_t part) {
    const size_t end = PartBegin(n, steps, part + 1);
    for (size_t p = PartBegin(n, steps, part); p < end; ++p) order[p].key = entries[order[p].index];
  });
  RunInParts(steps, [&](size_t part) {
    const size_t end = PartBegin(n, steps, part + 1);
    for (size_t p = PartBegin(n, steps, part); p < end; ++p) {
      entries[p] = static_cast<RecordEntry>(order[p].key);
    }
  });
}

}  // namespace thb

#include "main/core/list_sort.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

#include "fields/date_window.h"
#include "platform/parallel_work.h"
#include "table/field_type.h"

namespace thb {
namespace {

// Below this many records a part costs more to start than it saves.
constexpr size_t kLeastRecordsEach = 16384;
// Records asked for from memory ahead of their reading.
constexpr size_t kLookAhead = 16;

enum class KeyKind { kText, kDate, kMonthYear, kValue };

KeyKind KindOf(const ListColumn& column) {
  if (column.formula) return KeyKind::kValue;
  switch (column.shown.type) {
    case FieldType::kDate:
      return KeyKind::kDate;
    case FieldType::kMonthYear:
      return KeyKind::kMonthYear;
    case FieldType::kNumber:
    case FieldType::kDollar:
      return KeyKind::kValue;
    default:
      return KeyKind::kText;
  }
}

// key_of(i) for every place i of the list, at keys[i], the records read as the walk says (every
// place once). The keys' room is not cleared first: each key is written once, by the part that
// reads its record, and a million records' keys are megabytes of fresh memory that one
// processor would otherwise clear alone.
template <typename Key, typename KeyOf>
std::unique_ptr<Key[]> KeysOf(const RecordList& records, RecordWalk walk, KeyOf key_of) {
  const size_t n = records.size();
  auto keys = std::make_unique_for_overwrite<Key[]>(n);
  const auto place = [&walk](size_t k) -> size_t {
    return walk.reading.empty() ? k : walk.reading[k];
  };
  const size_t parts = std::max<size_t>(walk.parts, 1);
  RunInParts(parts, [&](size_t part) {
    const auto [begin, end] = PartOf(n, parts, part);
    for (size_t k = begin; k < end; ++k) {
      if (k + kLookAhead < end) {
        const size_t ahead = place(k + kLookAhead);
        records.Prefetch(ahead);
        __builtin_prefetch(&keys[ahead], 1);
      }
      const size_t i = place(k);
      keys[i] = key_of(i);
    }
  });
  return keys;
}

// Merges the sorted runs [a, middle) and [middle, b) of `from` into the same places of `to`,
// split into `parts` pieces of the output merged at once. `less` is a strict total order, so the
// merge is the one order of the elements whatever the pieces.
template <typename Less>
void MergeInParts(const std::vector<uint32_t>& from, size_t a, size_t middle, size_t b,
                  std::vector<uint32_t>& to, size_t parts, const Less& less) {
  const auto left = from.begin() + static_cast<long>(a);
  const auto right = from.begin() + static_cast<long>(middle);
  const size_t left_size = middle - a;
  const size_t right_size = b - middle;
  // How many of the first k of the merge come from the left run.
  const auto from_left = [&](size_t k) {
    size_t low = k > right_size ? k - right_size : 0;
    size_t high = std::min(k, left_size);
    while (low < high) {
      const size_t taken = low + (high - low) / 2;
      if (less(left[static_cast<long>(taken)], right[static_cast<long>(k - taken - 1)])) {
        low = taken + 1;
      } else {
        high = taken;
      }
    }
    return low;
  };
  RunInParts(parts, [&](size_t part) {
    const auto [first, last] = PartOf(b - a, parts, part);
    const size_t left_first = from_left(first);
    const size_t left_last = from_left(last);
    std::merge(left + static_cast<long>(left_first), left + static_cast<long>(left_last),
               right + static_cast<long>(first - left_first),
               right + static_cast<long>(last - left_last),
               to.begin() + static_cast<long>(a + first), less);
  });
}

// Sorts `order` by `less`, a strict total order: `parts` runs sorted at once, then merged two
// by two. The order is the one order of the elements, however many the parts.
template <typename Less>
void SortInParts(std::vector<uint32_t>& order, size_t parts, const Less& less) {
  const size_t n = order.size();
  parts = std::clamp<size_t>(parts, 1, std::max<size_t>(n, 1));
  std::vector<size_t> bounds;
  for (size_t part = 0; part <= parts; ++part) bounds.push_back(PartBegin(n, parts, part));
  RunInParts(parts, [&](size_t part) {
    std::sort(order.begin() + static_cast<long>(bounds[part]),
              order.begin() + static_cast<long>(bounds[part + 1]), less);
  });
  if (parts == 1) return;
  std::vector<uint32_t> merged(n);
  while (bounds.size() > 2) {
    std::vector<size_t> next;
    for (size_t r = 0; r + 1 < bounds.size(); r += 2) {
      next.push_back(bounds[r]);
      if (r + 2 < bounds.size()) {
        MergeInParts(order, bounds[r], bounds[r + 1], bounds[r + 2], merged, parts, less);
      } else {
        std::copy(order.begin() + static_cast<long>(bounds[r]), order.end(),
                  merged.begin() + static_cast<long>(bounds[r]));
      }
    }
    next.push_back(n);
    order.swap(merged);
    bounds = std::move(next);
  }
}

// Indices 0..n-1 sorted by their keys, equal keys by index; and which equal the one before.
template <typename Key>
void SortByKeys(const Key* keys, size_t n, size_t parts, std::vector<uint32_t>& order,
                std::vector<uint64_t>& same_as_before) {
  order.resize(n);
  std::iota(order.begin(), order.end(), 0u);
  SortInParts(order, parts, [keys](uint32_t a, uint32_t b) {
    if (keys[a] < keys[b]) return true;
    if (keys[b] < keys[a]) return false;
    return a < b;
  });
  // Each part sets the bits of whole words of its own.
  const size_t words = (order.size() + 63) / 64;
  same_as_before.assign(words, 0);
  const size_t word_parts = std::max<size_t>(std::min(parts, words), 1);
  RunInParts(word_parts, [&](size_t part) {
    const auto [first_word, last_word] = PartOf(words, word_parts, part);
    const size_t last = std::min(order.size(), last_word * 64);
    for (size_t i = std::max<size_t>(first_word * 64, 1); i < last; ++i) {
      if (!(keys[order[i - 1]] < keys[order[i]])) same_as_before[i / 64] |= uint64_t{1} << (i % 64);
    }
  });
}

}  // namespace

size_t WalkParts(size_t records) {
  return PartsFor(records, kLeastRecordsEach);
}

std::vector<uint32_t> FastestReading(const RecordList& records) {
  if (records.size() < kLeastRecordsEach) return {};
  return records.PlacesInMemoryOrder(WalkParts(records.size()));
}

ColumnOrder::ColumnOrder(const ListColumn& column, const RecordList& records,
                         const ComputedOf& computed, RecordWalk walk) {
  // A formula's value is worked out in one place for one record at a time.
  if (column.formula) walk.parts = 1;
  const size_t parts = std::max<size_t>(walk.parts, 1);
  const size_t n = records.size();
  switch (KindOf(column)) {
    case KeyKind::kText: {
      const auto keys = KeysOf<std::string>(records, walk, [&](size_t i) {
        return FoldedCase(CellValue(column, records[i].text, nullptr));
      });
      SortByKeys(keys.get(), n, parts, ascending_, same_as_before_);
      break;
    }
    case KeyKind::kDate:
    case KeyKind::kMonthYear: {
      const bool with_day = KindOf(column) == KeyKind::kDate;
      const auto keys = KeysOf<int64_t>(records, walk, [&](size_t i) {
        return DateOrderKey(
            CharactersAt(records[i].text, column.shown.position, column.shown.length), with_day);
      });
      SortByKeys(keys.get(), n, parts, ascending_, same_as_before_);
      break;
    }
    case KeyKind::kValue: {
      const auto type = static_cast<uint8_t>(column.shown.type);
      const auto keys = KeysOf<double>(records, walk, [&](size_t i) -> double {
        if (column.formula) return computed ? computed(i).Get(column.j) : 0;
        return FieldValueOfText(
            type, CharactersAt(records[i].text, column.shown.position, column.shown.length));
      });
      SortByKeys(keys.get(), n, parts, ascending_, same_as_before_);
      break;
    }
  }
}

std::vector<uint32_t> ColumnOrder::Descending() const {
  // The runs of equal values from the last to the first, each run in its own (stored) order.
  std::vector<uint32_t> order;
  order.reserve(ascending_.size());
  size_t end = ascending_.size();
  while (end > 0) {
    size_t start = end - 1;
    while (start > 0 && SameAsBefore(start)) --start;
    order.insert(order.end(), ascending_.begin() + static_cast<long>(start),
                 ascending_.begin() + static_cast<long>(end));
    end = start;
  }
  return order;
}

}  // namespace thb

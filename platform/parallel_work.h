// Work split over the machine's processors: a big table's load, sort, totals and filters are each
// many independent pieces (a stretch of the file, a group of records), and a machine of several
// processors does them in a fraction of the time one takes. Small work is never split: a thread
// costs more than it saves below a few thousand records.
//
// Every piece runs to its end before RunInParts returns, so the pieces may write into the
// caller's memory (each into its own part) without any lock; the results are the same whatever
// the number of parts, which the callers' tests hold them to.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

namespace thb {

// At most this many parts: more gives nothing a table's work can use (it waits on memory).
inline constexpr size_t kMostParts = 8;

// The processors this process may run on (at least 1).
size_t ProcessorsAvailable();

// How many parts work over `items` items is best split into: one per `least_each` items, no
// more than the processors available or kMostParts, and at least 1.
size_t PartsFor(size_t items, size_t least_each);

// The threads of RunInParts, for two parts or more.
void RunOnThreads(size_t parts, const std::function<void(size_t part)>& work);

// Runs work(0) .. work(parts - 1) at the same time, part 0 on the calling thread, and returns
// when every part has ended. Where a thread cannot be started its part runs on the calling thread
// after the others are started, so the work is done all the same. An exception thrown by a part is
// thrown again here once every part has ended: the one of the lowest part number. Work of one
// part is simply done, here and now: a small table's work costs what it did before it was split.
template <typename Work>
void RunInParts(size_t parts, const Work& work) {
  if (parts <= 1) {
    if (parts == 1) work(size_t{0});
    return;
  }
  RunOnThreads(parts, work);
}

// Runs work(0) .. work(items - 1) on `parts` parts at once, each part taking the next item no
// part has taken yet until none is left: items of uneven size (a stretch the disk is slow on, a
// big group) keep every part busy to the end.
template <typename Work>
void RunEachInParts(size_t parts, size_t items, const Work& work) {
  std::atomic<size_t> next{0};
  RunInParts(std::min(parts, items), [&](size_t) {
    for (size_t item = next++; item < items; item = next++) work(item);
  });
}

// The first of `items` items that part `part` of `parts` takes where they are split evenly
// (part == parts: the end of the last).
constexpr size_t PartBegin(size_t items, size_t parts, size_t part) {
  return items * part / parts;
}
// The first and one past the last of the items part `part` takes.
constexpr std::pair<size_t, size_t> PartOf(size_t items, size_t parts, size_t part) {
  return {PartBegin(items, parts, part), PartBegin(items, parts, part + 1)};
}

}  // namespace thb

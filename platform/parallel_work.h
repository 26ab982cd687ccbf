// Work split over the machine's processors: a big table's load, sort, totals and filters are each
// many independent pieces (a stretch of the file, a group of records), and a machine of several
// processors does them in a fraction of the time one takes. Small work is never split: a thread
// costs more than it saves below a few thousand records.
//
// Every piece runs to its end before RunInParts returns, so the pieces may write into the
// caller's memory (each into its own part) without any lock; the results are the same whatever
// the number of parts, which the callers' tests hold them to.
#pragma once

#include <cstddef>
#include <functional>

namespace thb {

// At most this many parts: more gives nothing a table's work can use (it waits on memory).
inline constexpr size_t kMostParts = 8;

// The processors this process may run on (at least 1).
size_t ProcessorsAvailable();

// How many parts work over `items` items is best split into: one per `least_each` items, no
// more than the processors available or kMostParts, and at least 1.
size_t PartsFor(size_t items, size_t least_each);

// Runs work(0) .. work(parts - 1) at the same time, part 0 on the calling thread, and returns
// when every part has ended. Where a thread cannot be started its part runs on the calling thread
// after the others are started, so the work is done all the same. An exception thrown by a part is
// thrown again here once every part has ended: the one of the lowest part number.
void RunInParts(size_t parts, const std::function<void(size_t part)>& work);

}  // namespace thb

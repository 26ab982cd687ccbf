// RecordEntry and RecordPlaces: how a record list names where each of its records lies, in four
// bytes a record (a list of a million records keeps four megabytes of them, not eight): a record
// viewed in the block the table file was read into is named by its slot there, a record the list
// holds itself by its number in the list's own room, with kOwnedEntry set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "table/record.h"

namespace thb {

using RecordEntry = uint32_t;
inline constexpr RecordEntry kOwnedEntry = RecordEntry{1} << 31;
// The most records either kind of entry can name.
inline constexpr size_t kMostEntries = kOwnedEntry;

// What turns an entry into its record: the block's first slot and the list's own records.
struct RecordPlaces {
  const uint8_t* block = nullptr;
  const Record* const* owned = nullptr;

  static bool Owned(RecordEntry entry) { return (entry & kOwnedEntry) != 0; }
  const Record* operator()(RecordEntry entry) const {
    if (Owned(entry)) return owned[entry & ~kOwnedEntry];
    // The heap's memory holds records of a trivial type wherever they were read into it.
    return std::launder(reinterpret_cast<const Record*>(block + size_t{entry} * Record::kSize));
  }
};

}  // namespace thb

// AdviseLargePages: tells the system that a large block of memory about to be filled (the records
// of a big subject) is better backed by large pages: a few hundred faults instead of tens of
// thousands when it is first written, and as few to give back. Only advice: where the system
// takes none, nothing changes, and the memory behaves the same either way.
#pragma once

#include <cstddef>

namespace thb {

void AdviseLargePages(void* data, size_t bytes);

}  // namespace thb

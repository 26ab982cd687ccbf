#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace thb {
namespace {

// The large page of x86-64 and most other machines; advice over a block that holds no whole
// large page is not given.
constexpr uintptr_t kLargePage = uintptr_t{2} << 20;

}  // namespace

void AdviseLargePages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  if (end <= begin) return;
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace thb

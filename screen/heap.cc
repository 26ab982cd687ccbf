#include "screen/heap.h"

namespace thb {

std::span<uint8_t> Heap::Allocate(size_t bytes) {
  // A zero-byte request still yields a distinct block, as DOS gives one paragraph.
  const size_t size = bytes == 0 ? 1 : bytes;
  if (size > LargestFreeBlock()) return {};
  Block block{std::make_unique<uint8_t[]>(size), size};
  uint8_t* data = block.bytes.get();
  blocks_.emplace(data, std::move(block));
  used_ += size;
  return {data, bytes};
}

void Heap::Free(const uint8_t* block) {
  const auto it = blocks_.find(block);
  if (it == blocks_.end()) return;
  used_ -= it->second.size;
  blocks_.erase(it);
}

}  // namespace thb

// Heap: the memory pool the window layer takes its save areas, virtual screens and work buffers
// from, with the two questions the system asks of it: the largest free block and the total free
// memory. On the PC this was the DOS heap left after loading the program; here it is a budget of
// bytes (kDosHeapBytes unless a program or test asks for another) over blocks that live in the
// process's own memory. Blocks do not fragment the budget, so the largest free block is the
// whole free amount. An allocation that the budget cannot meet returns nothing; the caller decides.
// It owns every block it hands out until Free or its own end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace thb {

class Heap {
 public:
  // About what a 640 KB PC had free for the heap with DOS and the program loaded.
  static constexpr size_t kDosHeapBytes = 384 * 1024;

  explicit Heap(size_t capacity = kDosHeapBytes) : capacity_(capacity) {}
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // A zero-filled block of `bytes`, or an empty span when the free memory cannot hold it.
  std::span<uint8_t> Allocate(size_t bytes);
  // Gives a block back; a null or unknown pointer is ignored.
  void Free(const uint8_t* block);

  size_t LargestFreeBlock() const { return capacity_ - used_; }
  size_t TotalFree() const { return capacity_ - used_; }
  size_t blocks() const { return blocks_.size(); }

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
  };

  size_t capacity_;
  size_t used_ = 0;
  std::map<const uint8_t*, Block> blocks_;
};

}  // namespace thb

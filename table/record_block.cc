#include "table/record_block.h"

#include <new>
#include <type_traits>

#include "platform/large_memory.h"

namespace thb {

// A record is its 256 bytes as stored, of alignment 1: one may begin at any byte of the block.
static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);

namespace {

constexpr size_t kPage = 4096;
constexpr std::align_val_t kPageAlignment{kPage};

}  // namespace

RecordBlock::RecordBlock(size_t capacity, uint64_t file_offset)
    : memory_(static_cast<uint8_t*>(::operator new(capacity + kPage, kPageAlignment))),
      data_(memory_.get() + file_offset % kPage),
      capacity_(capacity) {
  // A big table fills its block faster, and frees it faster, in large pages.
  AdviseLargePages(memory_.get(), capacity_ + kPage);
}

void RecordBlock::Free::operator()(uint8_t* p) const {
  ::operator delete(p, kPageAlignment);
}

}  // namespace thb

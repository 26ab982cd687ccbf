// RecordBlock: the record part of a table file as one load read it, in one piece of memory. The
// lists of the table view their records where they lie in it instead of each holding a copy, so a
// load is the reading of the file and no more; a record is copied out of the block only when it is
// changed (RecordList). The block is never written once it is filled, and lives as long as a
// list views a record in it.
//
// Its memory is left as it comes from the system, not cleared: only the bytes a load read into it
// are ever looked at (filled() of them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "table/record.h"

namespace thb {

class RecordBlock {
 public:
  // Room for `capacity` bytes that will be read from the file at `file_offset` on; an allocation
  // that cannot be met throws std::bad_alloc. Each byte is given the place within a page that it
  // has in the file: the kernel copies into memory so placed several times faster than into
  // memory a few bytes off.
  RecordBlock(size_t capacity, uint64_t file_offset);
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;
  ~RecordBlock() = default;

  size_t capacity() const { return capacity_; }
  // The bytes filled so far, from the start.
  size_t filled() const { return filled_; }
  // Where the next bytes go, and how many may; Filled(n) says n more were put there.
  uint8_t* free_space() { return data_ + filled_; }
  size_t free_bytes() const { return capacity_ - filled_; }
  void Filled(size_t n) { filled_ += n; }
  // The room from `at` on, for a load that reads stretches of the file into the block side by
  // side, each into its own part, before Filled says how far the block then holds the file.
  uint8_t* room_at(size_t at) { return data_ + at; }
  // Forgets the filled bytes from `size` on (a piece of the file not taken).
  void CutTo(size_t size) { filled_ = size < filled_ ? size : filled_; }

  const uint8_t* data() const { return data_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> memory_;
  uint8_t* data_;
  size_t capacity_;
  size_t filled_ = 0;
};

}  // namespace thb

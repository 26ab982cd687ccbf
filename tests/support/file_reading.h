// Reading a whole file through the file-system seam, for tests that check what a file holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_system.h"

namespace thb {

// Reads until `size` bytes or the end of the file; *read tells how many came.
inline Status ReadToEnd(ReadableFile& file, uint8_t* buffer, size_t size, size_t* read) {
  *read = 0;
  while (*read < size) {
    size_t got = 0;
    Status status = file.Read(buffer + *read, size - *read, &got);
    if (!status.ok()) return status;
    if (got == 0) break;
    *read += got;
  }
  return Status::Ok();
}

}  // namespace thb

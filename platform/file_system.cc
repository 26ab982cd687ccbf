#include "platform/file_system.h"

#include <algorithm>
#include <array>

namespace thb {

namespace {

struct CodeName {
  Status::Code code;
  const char* name;
};

constexpr std::array<CodeName, 10> kCodeNames = {{
    {Status::Code::kOk, "OK"},
    {Status::Code::kNotFound, "not found"},
    {Status::Code::kExists, "exists"},
    {Status::Code::kNoSpace, "no space"},
    {Status::Code::kIoError, "I/O error"},
    {Status::Code::kInvalid, "invalid"},
    {Status::Code::kBusy, "busy"},
    {Status::Code::kNotRegularFile, "not a regular file"},
    {Status::Code::kCorruption, "corruption"},
    {Status::Code::kNotDurable, "not confirmed on disk"},
}};

}  // namespace

std::string Status::ToString() const {
  std::string text = "unknown";
  for (const CodeName& entry : kCodeNames) {
    if (entry.code == code_) text = entry.name;
  }
  if (ok()) return text;
  return message_.empty() ? text : text + ": " + message_;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string path(dir);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

// "a/b" gives "a" and "/b" gives "/". For a bare "b" the result is empty, which JoinPath takes as
// no directory.
std::string ParentDirectory(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

Status MemoryReadableFile::Read(uint8_t* buffer, size_t size, size_t* read) {
  // offset_ never passes size_, so the subtraction cannot wrap. At the end n is 0, which callers
  // read as end of file.
  size_t n = std::min(size, size_ - offset_);
  if (n > 0) std::copy_n(data_ + offset_, n, buffer);
  offset_ += n;
  *read = n;
  return Status::Ok();
}

Status MemoryReadableFile::ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) {
  *read = 0;
  if (offset >= size_) return Status::Ok();
  const auto at = static_cast<size_t>(offset);
  *read = std::min(size, size_ - at);
  std::copy_n(data_ + at, *read, buffer);
  return Status::Ok();
}

Status WriteAll(WritableFile& file, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    size_t written = 0;
    Status status = file.Write(data + done, size - done, &written);
    if (!status.ok()) return status;
    // Without this an ok write of 0 bytes would loop forever.
    if (written == 0) return Status::NoSpace("write made no progress");
    done += written;
  }
  return Status::Ok();
}

}  // namespace thb

// FileSystem: the one door through which the programs reach files and directories (DOS file
// services on the PC). Everything above the platform layer opens, reads, writes, renames and
// removes files only through this interface, so that tests can wrap it and make any call fail
// at a chosen point. Expected failures come back as a Status value; nothing here throws.
// Writes are raw: Write may write fewer bytes than asked (as write(2) does) and the caller
// must go on or give up; nothing buffers behind the caller's back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

// The outcome of one file operation: ok, or a code and a message for the person who reads a
// log or a tool's output (the programs show their own wording, such as "Disk Write Error").
class Status {
 public:
  enum class Code : uint8_t { kOk, kNotFound, kExists, kNoSpace, kIoError, kInvalid };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string message) { return Status(Code::kNotFound, message); }
  static Status Exists(std::string message) { return Status(Code::kExists, message); }
  static Status NoSpace(std::string message) { return Status(Code::kNoSpace, message); }
  static Status IoError(std::string message) { return Status(Code::kIoError, message); }
  static Status Invalid(std::string message) { return Status(Code::kInvalid, message); }

  bool ok() const { return code_ == Code::kOk; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsNoSpace() const { return code_ == Code::kNoSpace; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // "OK", or the code's name and the message.
  std::string ToString() const;

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

// What Inspect tells about a name.
struct FileInfo {
  enum class Kind : uint8_t { kRegular, kDirectory, kOther };
  Kind kind = Kind::kOther;
  uint32_t mode = 0;  // the permission bits (rwx for owner, group, others)
  // Together they name the file itself, whatever name it is reached by.
  uint64_t device = 0;
  uint64_t inode = 0;
  // A directory whose entries may be reached (search permission): one that can be entered.
  bool enterable = false;

  bool same_file(const FileInfo& other) const {
    return device == other.device && inode == other.inode;
  }
};

// A file open for reading, from its start.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to `size` bytes; *read is 0 only at the end of the file.
  virtual Status Read(uint8_t* buffer, size_t size, size_t* read) = 0;
};

// A file open for writing, created empty.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes up to `size` bytes; *written may be less than size (a short write).
  virtual Status Write(const uint8_t* data, size_t size, size_t* written) = 0;
  // Forces what was written onto the disk.
  virtual Status Sync() = 0;
  // Closes the file; a file not closed is closed by the destructor, its error lost.
  virtual Status Close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) = 0;
  // Creates the file empty, replacing any file of that name.
  virtual Status Create(const std::string& path, std::unique_ptr<WritableFile>* file) = 0;
  // True when a file or directory of that exact name exists.
  virtual bool Exists(const std::string& path) = 0;
  // Gives `from` the name `to` in one step, replacing a file called `to`.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status Remove(const std::string& path) = 0;
  // Makes `to` a second name of `from` (a hard link), or where the file system cannot link, a
  // complete copy written and synced; `to` must not exist.
  virtual Status LinkOrCopy(const std::string& from, const std::string& to) = 0;
  // The names in a directory, without "." and "..", in no particular order.
  virtual Status ListDirectory(const std::string& dir, std::vector<std::string>* names) = 0;
  // Makes the directory's entries (a rename into it) lasting on the disk.
  virtual Status SyncDirectory(const std::string& dir) = 0;
  virtual Status CurrentDirectory(std::string* dir) = 0;
  virtual Status ChangeDirectory(const std::string& dir) = 0;
  virtual Status MakeDirectory(const std::string& dir) = 0;
  // What the name is (following links); NotFound when there is nothing of that name.
  virtual Status Inspect(const std::string& path, FileInfo* info) = 0;
  // Sets the permission bits of a file (a copied program keeps its run bits).
  virtual Status SetMode(const std::string& path, uint32_t mode) = 0;
};

// A ReadableFile over bytes held in memory (the fuzzer, tests, a file read whole).
class MemoryReadableFile final : public ReadableFile {
 public:
  MemoryReadableFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  Status Read(uint8_t* buffer, size_t size, size_t* read) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// `dir` and `name` joined with a slash; an empty dir means the current directory.
std::string JoinPath(std::string_view dir, std::string_view name);

// Writes all `size` bytes, going on after short writes; a write that makes no progress is
// reported as no space.
Status WriteAll(WritableFile& file, const uint8_t* data, size_t size);

// Reads until `size` bytes or the end of the file; *read tells how many came.
Status ReadFully(ReadableFile& file, uint8_t* buffer, size_t size, size_t* read);

}  // namespace thb

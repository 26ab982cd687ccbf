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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

// The outcome of one file operation: ok, or a code and a message for the person who reads a
// log or a tool's output (the programs show their own wording, such as "Disk Write Error").
class [[nodiscard]] Status {
 public:
  enum class Code : uint8_t {
    kOk,
    kNotFound,
    kExists,
    kNoSpace,
    kIoError,
    kInvalid,
    kBusy,            // held by another program (a lock)
    kNotRegularFile,  // a directory, FIFO, device or socket where a file is wanted
    kCorruption,      // the bytes are not what they must be
    kNotDurable,      // done (a file renamed into place), but not confirmed to be on the disk
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status NotFound(std::string message) { return Status(Code::kNotFound, message); }
  static Status Exists(std::string message) { return Status(Code::kExists, message); }
  static Status NoSpace(std::string message) { return Status(Code::kNoSpace, message); }
  static Status IoError(std::string message) { return Status(Code::kIoError, message); }
  static Status Invalid(std::string message) { return Status(Code::kInvalid, message); }
  static Status Busy(std::string message) { return Status(Code::kBusy, message); }
  static Status NotRegularFile(std::string message) {
    return Status(Code::kNotRegularFile, message);
  }
  static Status Corruption(std::string message) { return Status(Code::kCorruption, message); }
  static Status NotDurable(std::string message) { return Status(Code::kNotDurable, message); }

  bool ok() const { return code_ == Code::kOk; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsNoSpace() const { return code_ == Code::kNoSpace; }
  bool IsBusy() const { return code_ == Code::kBusy; }
  bool IsNotRegularFile() const { return code_ == Code::kNotRegularFile; }
  bool IsCorruption() const { return code_ == Code::kCorruption; }
  bool IsNotDurable() const { return code_ == Code::kNotDurable; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // "OK", or the code's name and the message.
  std::string ToString() const;
  // Says at the call that a failure changes nothing for the caller: removing a leftover that
  // may not be there, closing a file whose write already failed. Every other Status is looked at.
  void IgnoreError() const {}

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

// A regular file open for reading, from its start.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to `size` bytes; *read is 0 only at the end of the file. A file never yields more
  // than the size it had when it was opened, so a reader ends even where the file grows.
  virtual Status Read(uint8_t* buffer, size_t size, size_t* read) = 0;
  // Reads up to `size` bytes from `offset` (counted from the file's start), neither moved by the
  // reads above nor moving them. Bounded as they are by the size the file had when it was opened:
  // *read is 0 at or past it, and less than asked only where the file ends sooner (or was cut
  // short since). Several threads may read at once, each into its own buffer, so that a big file
  // is read in stretches side by side.
  virtual Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) = 0;
  // How many bytes the reads can still yield at most, where the file knows it (its size at open,
  // less what was read): lets a reader give its data room once. Unknown by default.
  virtual std::optional<uint64_t> MostLeft() const { return std::nullopt; }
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

// What Inspect tells about a name, found through any symbolic links.
struct FileInfo {
  enum class Kind : uint8_t { kRegular, kDirectory, kOther };
  Kind kind = Kind::kOther;
  uint32_t mode = 0;   // the permission bits (rwx for owner, group, others)
  uint32_t group = 0;  // the owning group's id
  uint64_t size = 0;
  int64_t modified = 0;  // when its bytes last changed: seconds since 1970-01-01 00:00 UTC
  // Together they name the file itself, whatever name it is reached by.
  uint64_t device = 0;
  uint64_t inode = 0;
  // A directory whose entries may be reached (search permission): one that can be entered.
  bool enterable = false;

  bool same_file(const FileInfo& other) const {
    return device == other.device && inode == other.inode;
  }
};

// An advisory lock, held until this object is destroyed (or the process ends, however it ends).
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens a regular file for reading, following links. Never waits: a FIFO, device, socket or
  // directory is refused as NotRegularFile without a byte read.
  virtual Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>* file) = 0;
  // Creates a new, empty file. Never replaces anything and never goes through a link: Exists
  // when the name is taken, by a link as much as by a file. Without `like` the file gets the
  // usual permissions (0666 narrowed by the umask); with it, exactly like's permission bits (mode)
  // and its group where the owner may give that group (the group's bits are dropped where not), all
  // set before the caller can write a byte, so nobody can open it more widely in between.
  virtual Status CreateNew(const std::string& path, const FileInfo* like,
                           std::unique_ptr<WritableFile>* file) = 0;
  Status Create(const std::string& path, std::unique_ptr<WritableFile>* file) {
    return CreateNew(path, nullptr, file);
  }
  // The name of the file `path` finally stands for, through any chain of symbolic links (a
  // relative link read from the link's own directory); `path` itself where it is no link.
  virtual Status ResolveLinks(const std::string& path, std::string* target) = 0;
  // The absolute name of `path` with every symbolic link on the way resolved (each directory
  // as much as the last name): of the part that exists, followed by the names that do not yet
  // exist as given. For telling where a path really leads before anything is written there.
  virtual Status RealPath(const std::string& path, std::string* real) = 0;
  // Takes an exclusive advisory lock on the file `path` (created where missing, never through a
  // link) for as long as *lock lives, and writes this process's id into it. Busy when another
  // program holds it; *holder is then that program's process id where it could be read, else
  // 0. Where the file can neither be opened nor created for lack of rights (a read-only
  // directory, in which no program can save either), *lock stays empty and the result is ok.
  virtual Status LockExclusive(const std::string& path, std::unique_ptr<FileLock>* lock,
                               long* holder) = 0;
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
  Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// `dir` and `name` joined with a slash; an empty dir means the current directory.
std::string JoinPath(std::string_view dir, std::string_view name);
// The directory part of a path, for JoinPath: "" for a bare name, "/" for a name in the root.
std::string ParentDirectory(std::string_view path);

// Writes all `size` bytes, going on after short writes; a write that makes no progress is
// reported as no space.
Status WriteAll(WritableFile& file, const uint8_t* data, size_t size);

}  // namespace thb

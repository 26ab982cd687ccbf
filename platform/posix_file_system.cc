#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace thb {

namespace {

// New files get the usual permissions, narrowed by the user's umask.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewDirectoryMode = 0777;
constexpr size_t kCopyBufferSize = 64 * 1024;
// The permission bits a new file may take over from an old one (no set-id or sticky bits).
constexpr mode_t kPermissionBits = 0777;
// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;
// Room for a process id and its newline in a lock file.
constexpr size_t kHolderTextSize = 32;
// A file written in a stream is handed to the disk in steps of this size as it is written, not
// all at once when it is synced: the disk writes the first mebibytes while the rest are still
// coming, and the sync at the end waits only for the last of them. A smaller file never starts
// the disk early.
constexpr uint64_t kWriteBackStep = uint64_t{8} << 20;

FileInfo::Kind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileInfo::Kind::kRegular;
  if (S_ISDIR(mode)) return FileInfo::Kind::kDirectory;
  return FileInfo::Kind::kOther;
}

FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.kind = KindOf(st.st_mode);
  info.mode = static_cast<uint32_t>(st.st_mode & 07777);
  info.group = static_cast<uint32_t>(st.st_gid);
  info.size = static_cast<uint64_t>(st.st_size);
  info.modified = static_cast<int64_t>(st.st_mtim.tv_sec);
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  return info;
}

std::string KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

Status ErrnoStatus(const std::string& what, int error) {
  std::string message = what + ": " + std::strerror(error);
  if (error == ENOENT || error == ENOTDIR) return Status::NotFound(message);
  if (error == EEXIST) return Status::Exists(message);
  if (error == ENOSPC || error == EDQUOT) return Status::NoSpace(message);
  return Status::IoError(message);
}

// A descriptor closed when it goes out of scope, for the paths that give up half way.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

class PosixReadableFile final : public ReadableFile {
 public:
  PosixReadableFile(int fd, std::string path, uint64_t size)
      : fd_(fd), path_(std::move(path)), size_(size), left_(size) {}
  ~PosixReadableFile() override { ::close(fd_); }

  Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    *read = 0;
    // What was there when the file was opened, and no more: a file that grows meanwhile (or
    // a file system that reports it so) cannot keep a reader going.
    size = static_cast<size_t>(std::min<uint64_t>(size, left_));
    if (size == 0) return Status::Ok();
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) {
        *read = static_cast<size_t>(n);
        left_ -= *read;
        return Status::Ok();
      }
      if (errno != EINTR) return ErrnoStatus("read " + path_, errno);
    }
  }
  Status ReadAt(uint64_t offset, uint8_t* buffer, size_t size, size_t* read) override {
    *read = 0;
    if (offset >= size_) return Status::Ok();
    size = static_cast<size_t>(std::min<uint64_t>(size, size_ - offset));
    for (;;) {
      ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
      if (n >= 0) {
        *read = static_cast<size_t>(n);
        return Status::Ok();
      }
      if (errno != EINTR) return ErrnoStatus("read " + path_, errno);
    }
  }
  std::optional<uint64_t> MostLeft() const override { return left_; }

 private:
  int fd_;
  std::string path_;
  uint64_t size_;  // at open
  uint64_t left_;
};

// Opens `path` for reading without waiting (a FIFO would block in open until a writer came),
// and only when it is a regular file; *info tells what it is.
Status OpenRegularFile(const std::string& path, Descriptor* fd, struct stat* info) {
  Descriptor opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (opened.get() < 0) return ErrnoStatus("open " + path, errno);
  if (::fstat(opened.get(), info) != 0) return ErrnoStatus("stat " + path, errno);
  if (!S_ISREG(info->st_mode)) {
    return Status::NotRegularFile(path + " is " + KindName(info->st_mode));
  }
  fd->reset(opened.release());
  return Status::Ok();
}

// Gives a new file the permission bits and group of `like`. A group the owner may not give
// takes no group bits: who reads the file is not left to whichever group it got instead.
Status MatchPermissions(int fd, const FileInfo& like, const std::string& path) {
  mode_t mode = static_cast<mode_t>(like.mode) & kPermissionBits;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ErrnoStatus("stat " + path, errno);
  if (st.st_gid != static_cast<gid_t>(like.group) &&
      ::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(like.group)) != 0) {
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  if (::fchmod(fd, mode) != 0) return ErrnoStatus("chmod " + path, errno);
  return Status::Ok();
}

// Creates `path` exclusively and never through a link. Until its permissions are settled only
// the owner's bits are set, so nobody else can open it in between.
Status OpenNewFile(const std::string& path, const FileInfo* like, Descriptor* fd) {
  const mode_t initial =
      like != nullptr ? (static_cast<mode_t>(like->mode) & S_IRWXU) : kNewFileMode;
  Descriptor created(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, initial));
  if (created.get() < 0) return ErrnoStatus("create " + path, errno);
  if (like != nullptr) {
    Status status = MatchPermissions(created.get(), *like, path);
    if (!status.ok()) {
      ::unlink(path.c_str());
      return status;
    }
  }
  fd->reset(created.release());
  return Status::Ok();
}

// The holder removes its lock file as it lets go, so nothing is left beside the table; it does
// so while it still holds the lock, and whoever locks checks that the file it locked is still
// the one of that name (see LockExclusive), so two programs never hold two files of one name.
class PosixFileLock final : public FileLock {
 public:
  PosixFileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFileLock() override {
    ::unlink(path_.c_str());  // where the directory is not ours to change, the file stays
    ::close(fd_);             // closing the last descriptor drops the lock
  }

 private:
  int fd_;
  std::string path_;
};

// Whether `path` still names the file open as `fd`.
bool StillNamed(const std::string& path, int fd) {
  struct stat named {
  }, open{};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The process id a lock holder wrote into its lock file; 0 where none can be read.
long ReadHolder(int fd) {
  char text[kHolderTextSize] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    pid = pid * 10 + (text[i] - '0');
    if (pid > 1'000'000'000L) return 0;
  }
  return pid;
}

void WriteHolder(int fd) {
  const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
}

// Hands the disk a file's bytes as they are written, in steps, from a thread of its own: starting
// the disk takes processor time (the file system places the blocks and makes the requests), which
// the writer would otherwise spend between its writes, and the disk may keep the thread waiting
// until it takes more. Only a start: it waits for nothing the writer needs and confirms nothing;
// what goes wrong on the way is told by the file's sync, which still waits for every byte.
class WriteBack {
 public:
  explicit WriteBack(int fd) : fd_(fd) {}
  WriteBack(const WriteBack&) = delete;
  WriteBack& operator=(const WriteBack&) = delete;
  ~WriteBack() { Stop(); }

  // The file has `total` bytes now, all written in order from its start.
  void Written(uint64_t total) {
    std::unique_lock lock(mutex_);
    written_ = total;
    if (written_ - asked_ < kWriteBackStep) return;
    if (thread_.joinable()) {
      asked_ = written_;
      lock.unlock();
      more_.notify_one();
      return;
    }
    const uint64_t from = asked_;
    lock.unlock();
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::exception&) {
      // No thread to be had (the system's limit, or no memory for one): the writer starts the
      // disk itself, and the write it came from has succeeded all the same.
      Start(from, total);
      lock.lock();
      handed_ = asked_ = total;
      return;
    }
    lock.lock();
    asked_ = total;
    lock.unlock();
    more_.notify_one();
  }

  // No more steps: the thread ends once it has handed over the step it is on.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    more_.notify_one();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    stopped_ = false;
    handed_ = asked_ = written_;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      more_.wait(lock, [this] { return stopped_ || asked_ > handed_; });
      if (stopped_) return;
      const uint64_t from = handed_;
      const uint64_t to = asked_;
      handed_ = to;
      lock.unlock();
      Start(from, to);
      lock.lock();
    }
  }

  void Start(uint64_t from, uint64_t to) const {
    ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(to - from),
                      SYNC_FILE_RANGE_WRITE);
  }

  const int fd_;
  std::mutex mutex_;
  std::condition_variable more_;
  uint64_t written_ = 0;  // bytes written so far
  uint64_t asked_ = 0;    // of them, those the thread was asked to hand over
  uint64_t handed_ = 0;   // of those, the ones it took
  bool stopped_ = false;
  std::thread thread_;
};

class PosixWritableFile final : public WritableFile {
 public:
  PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)), write_back_(fd) {}
  ~PosixWritableFile() override {
    write_back_.Stop();
    if (fd_ >= 0) ::close(fd_);
  }

  Status Write(const uint8_t* data, size_t size, size_t* written) override {
    *written = 0;
    if (fd_ < 0) return Status::Invalid("write to closed " + path_);
    for (;;) {
      ssize_t n = ::write(fd_, data, size);
      if (n >= 0) {
        *written = static_cast<size_t>(n);
        written_ += *written;
        write_back_.Written(written_);
        return Status::Ok();
      }
      if (errno != EINTR) return ErrnoStatus("write " + path_, errno);
    }
  }

  Status Sync() override {
    if (fd_ < 0) return Status::Invalid("sync of closed " + path_);
    write_back_.Stop();  // the sync hands over the rest itself
    if (::fsync(fd_) != 0) return ErrnoStatus("fsync " + path_, errno);
    return Status::Ok();
  }

  Status Close() override {
    if (fd_ < 0) return Status::Ok();
    write_back_.Stop();
    int fd = fd_;
    fd_ = -1;
    // The descriptor is gone whatever close says; an error still means lost data.
    if (::close(fd) != 0) return ErrnoStatus("close " + path_, errno);
    return Status::Ok();
  }

 private:
  int fd_;
  std::string path_;
  uint64_t written_ = 0;  // bytes written so far: the file is made empty and written in order
  WriteBack write_back_;
};

// A copy with the permissions and group of the original: a copy of a private file is private.
Status CopyFile(const std::string& from, const std::string& to) {
  Descriptor in(-1);
  struct stat info {};
  Status opened = OpenRegularFile(from, &in, &info);
  if (!opened.ok()) return opened;
  const FileInfo like = InfoOf(info);
  Descriptor out(-1);
  Status created = OpenNewFile(to, &like, &out);
  if (!created.ok()) return created;
  PosixWritableFile writer(out.release(), to);
  std::array<uint8_t, kCopyBufferSize> buffer;
  Status status;
  for (;;) {
    ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = ErrnoStatus("read " + from, errno);
      break;
    }
    if (n == 0) break;
    status = WriteAll(writer, buffer.data(), static_cast<size_t>(n));
    if (!status.ok()) break;
  }
  if (status.ok()) status = writer.Sync();
  Status closed = writer.Close();
  if (status.ok()) status = closed;
  if (!status.ok()) ::unlink(to.c_str());
  return status;
}

}  // namespace

Status PosixFileSystem::OpenForReading(const std::string& path,
                                       std::unique_ptr<ReadableFile>* file) {
  Descriptor fd(-1);
  struct stat info {};
  Status status = OpenRegularFile(path, &fd, &info);
  if (!status.ok()) return status;
  *file =
      std::make_unique<PosixReadableFile>(fd.release(), path, static_cast<uint64_t>(info.st_size));
  return Status::Ok();
}

Status PosixFileSystem::CreateNew(const std::string& path, const FileInfo* like,
                                  std::unique_ptr<WritableFile>* file) {
  Descriptor fd(-1);
  Status status = OpenNewFile(path, like, &fd);
  if (!status.ok()) return status;
  *file = std::make_unique<PosixWritableFile>(fd.release(), path);
  return Status::Ok();
}

Status PosixFileSystem::ResolveLinks(const std::string& path, std::string* target) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) return ErrnoStatus("stat " + current, errno);
    if (!S_ISLNK(st.st_mode)) {
      *target = current;
      return Status::Ok();
    }
    std::string text(static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1, '\0');
    for (;;) {
      ssize_t n = ::readlink(current.c_str(), text.data(), text.size());
      if (n < 0) return ErrnoStatus("read link " + current, errno);
      if (static_cast<size_t>(n) < text.size()) {
        text.resize(static_cast<size_t>(n));
        break;
      }
      text.resize(text.size() * 2);  // the link changed meanwhile
    }
    current = !text.empty() && text[0] == '/' ? text : JoinPath(ParentDirectory(current), text);
  }
  return Status::IoError("too many links from " + path);
}

Status PosixFileSystem::RealPath(const std::string& path, std::string* real) {
  // The longest part that exists, resolved by the kernel; the names behind it as given.
  std::string existing = path.empty() ? "." : path;
  while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
  std::string rest;
  for (;;) {
    char* resolved = ::realpath(existing.c_str(), nullptr);
    if (resolved != nullptr) {
      std::string result(resolved);
      std::free(resolved);
      if (!rest.empty()) result = JoinPath(result == "/" ? "" : result, rest);
      if (!rest.empty() && result.front() != '/') result = "/" + result;
      *real = std::move(result);
      return Status::Ok();
    }
    if (errno != ENOENT) return ErrnoStatus("resolve " + path, errno);
    const size_t slash = existing.find_last_of('/');
    const std::string name = slash == std::string::npos ? existing : existing.substr(slash + 1);
    if (name == "..") return ErrnoStatus("resolve " + path, ENOENT);
    rest = rest.empty() ? name : JoinPath(name, rest);
    if (slash == std::string::npos) {
      existing = ".";
    } else {
      existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
  }
}

namespace {

// One try: opens (or makes) the lock file and takes its lock without waiting. *retry is set where
// the lock was taken on a file its holder had removed meanwhile: it keeps nobody out.
Status TryLock(const std::string& path, std::unique_ptr<FileLock>* lock, long* holder,
               bool* retry) {
  *retry = false;
  bool writable = true;
  Descriptor fd(
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kNewFileMode));
  if (fd.get() < 0 && (errno == EACCES || errno == EROFS)) {
    // Another user's lock file, or a directory this user may not write: lock it read-only.
    writable = false;
    fd.reset(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // No lock file and no right to make one: nobody can save here, so nobody need be kept out.
    if (fd.get() < 0 && errno == ENOENT) return Status::Ok();
  }
  if (fd.get() < 0) return ErrnoStatus("open " + path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return ErrnoStatus("stat " + path, errno);
  if (!S_ISREG(info.st_mode)) return Status::NotRegularFile(path + " is " + KindName(info.st_mode));
  // A second name of another file (a planted hard link) would have that file overwritten with
  // the process id: it is never written, whoever owns it.
  if (info.st_nlink > 1) {
    return Status::Invalid(path + " has " + std::to_string(info.st_nlink) +
                           " names (a hard link to another file); remove it and try again");
  }
  for (;;) {
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      *holder = ReadHolder(fd.get());
      return Status::Busy(path + " is locked by another program");
    }
    return ErrnoStatus("lock " + path, errno);
  }
  // Another user's file, not held: a lock file is only ever this user's own.
  if (info.st_uid != ::geteuid()) {
    return Status::Invalid(path + " belongs to another user (uid " + std::to_string(info.st_uid) +
                           "); no program holds it: remove it and try again");
  }
  if (!StillNamed(path, fd.get())) {
    *retry = true;
    return Status::Ok();
  }
  if (writable) WriteHolder(fd.get());
  *lock = std::make_unique<PosixFileLock>(fd.release(), path);
  return Status::Ok();
}

}  // namespace

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

Status PosixFileSystem::LockExclusive(const std::string& path, std::unique_ptr<FileLock>* lock,
                                      long* holder) {
  *holder = 0;
  // A holder letting go removes the file: a try that met it on its way out tries again.
  constexpr int kLockTries = 100;
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    bool retry = false;
    Status status = TryLock(path, lock, holder, &retry);
    if (!retry) return status;
  }
  return Status::Busy(path + " keeps changing: another program is taking and leaving it");
}

Status PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return ErrnoStatus("rename " + from + " to " + to, errno);
  }
  return Status::Ok();
}

Status PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return ErrnoStatus("remove " + path, errno);
  return Status::Ok();
}

Status PosixFileSystem::LinkOrCopy(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return Status::Ok();
  int error = errno;
  // Only where the file system cannot link is a copy the answer; other errors stand.
  if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOTSUP &&
      error != EOPNOTSUPP) {
    return ErrnoStatus("link " + from + " to " + to, error);
  }
  return CopyFile(from, to);
}

Status PosixFileSystem::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  DIR* handle = ::opendir(dir.empty() ? "." : dir.c_str());
  if (handle == nullptr) return ErrnoStatus("list " + dir, errno);
  while (const dirent* entry = ::readdir(handle)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  ::closedir(handle);
  return Status::Ok();
}

Status PosixFileSystem::SyncDirectory(const std::string& dir) {
  const std::string path = dir.empty() ? "." : dir;
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return ErrnoStatus("open directory " + path, errno);
  if (::fsync(fd.get()) != 0) return ErrnoStatus("fsync directory " + path, errno);
  return Status::Ok();
}

Status PosixFileSystem::CurrentDirectory(std::string* dir) {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      *dir = buffer;
      return Status::Ok();
    }
    if (errno != ERANGE) return ErrnoStatus("getcwd", errno);
    buffer.resize(buffer.size() * 2);
  }
}

Status PosixFileSystem::MakeDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), kNewDirectoryMode) != 0) return ErrnoStatus("mkdir " + dir, errno);
  return Status::Ok();
}

Status PosixFileSystem::Inspect(const std::string& path, FileInfo* info) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ErrnoStatus("stat " + path, errno);
  *info = InfoOf(st);
  info->enterable = S_ISDIR(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
  return Status::Ok();
}

Status PosixFileSystem::SetMode(const std::string& path, uint32_t mode) {
  if (::chmod(path.c_str(), static_cast<mode_t>(mode & 07777)) != 0) {
    return ErrnoStatus("chmod " + path, errno);
  }
  return Status::Ok();
}

}  // namespace thb

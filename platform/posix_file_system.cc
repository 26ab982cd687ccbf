#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace thb {

namespace {

// New files get the usual permissions, narrowed by the user's umask.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewDirectoryMode = 0777;
constexpr size_t kCopyBufferSize = 64 * 1024;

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
  PosixReadableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixReadableFile() override { ::close(fd_); }

  Status Read(uint8_t* buffer, size_t size, size_t* read) override {
    *read = 0;
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) {
        *read = static_cast<size_t>(n);
        return Status::Ok();
      }
      if (errno != EINTR) return ErrnoStatus("read " + path_, errno);
    }
  }

 private:
  int fd_;
  std::string path_;
};

class PosixWritableFile final : public WritableFile {
 public:
  PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Status Write(const uint8_t* data, size_t size, size_t* written) override {
    *written = 0;
    if (fd_ < 0) return Status::Invalid("write to closed " + path_);
    for (;;) {
      ssize_t n = ::write(fd_, data, size);
      if (n >= 0) {
        *written = static_cast<size_t>(n);
        return Status::Ok();
      }
      if (errno != EINTR) return ErrnoStatus("write " + path_, errno);
    }
  }

  Status Sync() override {
    if (fd_ < 0) return Status::Invalid("sync of closed " + path_);
    if (::fsync(fd_) != 0) return ErrnoStatus("fsync " + path_, errno);
    return Status::Ok();
  }

  Status Close() override {
    if (fd_ < 0) return Status::Ok();
    int fd = fd_;
    fd_ = -1;
    // The descriptor is gone whatever close says; an error still means lost data.
    if (::close(fd) != 0) return ErrnoStatus("close " + path_, errno);
    return Status::Ok();
  }

 private:
  int fd_;
  std::string path_;
};

Status CopyFile(const std::string& from, const std::string& to) {
  Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return ErrnoStatus("open " + from, errno);
  Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
  if (out.get() < 0) return ErrnoStatus("create " + to, errno);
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
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoStatus("open " + path, errno);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return Status::NotFound(path + " is a directory");
  }
  *file = std::make_unique<PosixReadableFile>(fd, path);
  return Status::Ok();
}

Status PosixFileSystem::Create(const std::string& path, std::unique_ptr<WritableFile>* file) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return ErrnoStatus("create " + path, errno);
  *file = std::make_unique<PosixWritableFile>(fd, path);
  return Status::Ok();
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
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

Status PosixFileSystem::ChangeDirectory(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) return ErrnoStatus("chdir " + dir, errno);
  return Status::Ok();
}

Status PosixFileSystem::MakeDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), kNewDirectoryMode) != 0) return ErrnoStatus("mkdir " + dir, errno);
  return Status::Ok();
}

Status PosixFileSystem::Inspect(const std::string& path, FileInfo* info) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ErrnoStatus("stat " + path, errno);
  *info = FileInfo{};
  if (S_ISREG(st.st_mode)) info->kind = FileInfo::Kind::kRegular;
  if (S_ISDIR(st.st_mode)) info->kind = FileInfo::Kind::kDirectory;
  info->mode = static_cast<uint32_t>(st.st_mode & 07777);
  info->device = static_cast<uint64_t>(st.st_dev);
  info->inode = static_cast<uint64_t>(st.st_ino);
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

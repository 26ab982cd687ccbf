#include "installer/hard_disk_copy.h"

#include <array>
#include <vector>

#include "table/table_file.h"

namespace thb {
namespace {

// Beside the target while it is written; renamed into place when complete.
constexpr std::string_view kTemporarySuffix = ".thbinst-copy";

bool IsEnterableDirectory(FileSystem& fs, const std::string& path) {
  FileInfo info;
  return fs.Inspect(path, &info).ok() && info.kind == FileInfo::Kind::kDirectory && info.enterable;
}

// Step 2 of the copy: the target directory current, created when it is missing.
bool EnterOrCreate(FileSystem& fs, const std::string& path) {
  if (IsEnterableDirectory(fs, path)) return true;
  if (fs.Exists(path)) return false;  // something that is no directory, or cannot be entered
  if (!fs.MakeDirectory(path).ok()) return false;
  // A successful MakeDirectory does not prove that the directory can be entered, so it is
  // inspected again.
  return IsEnterableDirectory(fs, path);
}

// No path leaves its drive, through a symbolic link any more than through "..": where the target
// really leads must lie in the drive's directory (a linked ~/THB pointing elsewhere is refused).
bool StaysOnDrive(FileSystem& fs, const std::string& root, const std::string& target) {
  std::string real_root, real_target;
  if (!fs.RealPath(root, &real_root).ok() || !fs.RealPath(target, &real_target).ok()) return false;
  if (real_target == real_root) return true;
  const std::string prefix = real_root == "/" ? real_root : real_root + "/";
  return real_target.compare(0, prefix.size(), prefix) == 0;
}

bool IsRegularFile(FileSystem& fs, const std::string& path) {
  FileInfo info;
  return fs.Inspect(path, &info).ok() && info.kind == FileInfo::Kind::kRegular;
}

Status CopyBytes(FileSystem& fs, const std::string& from, const std::string& to) {
  std::unique_ptr<ReadableFile> in;
  Status status = fs.OpenForReading(from, &in);
  if (!status.ok()) return status;
  std::unique_ptr<WritableFile> out;
  status = fs.Create(to, &out);
  if (!status.ok()) return status;
  std::vector<uint8_t> block(kCopyBlockSize);
  for (;;) {
    size_t read = 0;
    status = in->Read(block.data(), block.size(), &read);
    // An OK read of zero bytes is the end of the file; a short block is written at its own length.
    if (!status.ok() || read == 0) break;
    status = WriteAll(*out, block.data(), read);
    if (!status.ok()) break;
  }
  if (status.ok()) status = out->Sync();
  // Closed after a failure too, but the earlier error is the one returned; a failed close alone
  // also fails the copy.
  Status closed = out->Close();
  return status.ok() ? closed : status;
}

}  // namespace

std::string RangeMessage(char lo, char hi) {
  return std::string("Range: ") + lo + " to " + hi + ".  Press ESC";
}

bool DriveInRange(std::string_view value, DriveRange range) {
  return value.size() >= 2 && value[0] >= range.lo && value[0] <= range.hi && value[1] == ':';
}

bool CopyAnswerValid(uint8_t answer) {
  return answer == 'Y' || answer == 'N' || answer == 'y' || answer == 'n';
}

Status CopyProgramFile(FileSystem& fs, const std::string& from, const std::string& to) {
  FileInfo source;
  Status status = fs.Inspect(from, &source);
  if (!status.ok()) return status;
  FileInfo target;
  if (fs.Inspect(to, &target).ok() && target.same_file(source)) return Status::Ok();

  const std::string temporary = to + std::string(kTemporarySuffix);
  fs.Remove(temporary).IgnoreError();  // left by a copy that was cut off
  status = CopyBytes(fs, from, temporary);
  if (status.ok()) status = fs.SetMode(temporary, source.mode);
  if (status.ok()) status = fs.Rename(temporary, to);
  if (!status.ok()) fs.Remove(temporary).IgnoreError();
  return status;
}

CopyResult CopyToHardDisk(FileSystem& fs, const DriveMap& drives, const HardDiskAnswers& answers,
                          const CopyProgress& progress) {
  CopyResult result;
  std::string target;
  const std::string root =
      answers.working_drive.empty() ? std::string() : drives.Root(answers.working_drive[0]);
  if (!drives.Resolve(answers.working_drive + answers.directory, &target).ok() ||
      !StaysOnDrive(fs, root, target) || !EnterOrCreate(fs, target) ||
      !StaysOnDrive(fs, root, target)) {
    result.outcome = CopyResult::Outcome::kNoPath;
    return result;
  }
  result.directory = target;
  std::string table_name;
  result.table_file_present = FindTableFile(fs, target, &table_name).ok();

  std::string source_directory;
  if (!drives.Resolve(answers.master_drive, &source_directory).ok()) return result;
  auto source = [&](std::string_view name) {
    return JoinPath(source_directory, DriveMap::ProgramFileName(name));
  };

  std::vector<std::string_view> files;
  if (IsRegularFile(fs, source(kProgramFile))) {
    files.push_back(kProgramFile);
  } else if (IsRegularFile(fs, source(kAlternateProgramFile))) {
    files.push_back(kAlternateProgramFile);
  }
  if (IsRegularFile(fs, source(kInstallerFile))) files.push_back(kInstallerFile);

  for (std::string_view name : files) {
    if (progress) progress(name);
    Status status =
        CopyProgramFile(fs, source(name), JoinPath(target, DriveMap::ProgramFileName(name)));
    if (!status.ok()) {
      result.outcome = CopyResult::Outcome::kCopyFailed;
      result.failed_file = std::string(name);
      result.failure = status;
      return result;
    }
  }
  return result;
}

}  // namespace thb

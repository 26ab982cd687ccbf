// The hard-disk installation: the four answers of the " Hard Drive " window (master-diskette
// drive, working-copy drive, directory, copy or not), their checks, and the copy itself: the
// target directory made current (created when missing), the program files copied from the
// master diskette into it. Drive letters go through the DriveMap, files through the FileSystem;
// nothing here draws: progress and outcome are handed back.
//
// A program file is copied whole under a temporary name in the target directory, given the
// source's permission bits (a copied program runs) and then renamed into place, so the target
// never holds half a program; a file is never copied over itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/file_system.h"

namespace thb {

struct HardDiskAnswers {
  static constexpr size_t kDirectoryLength = 67;

  std::string master_drive = "A:";
  std::string working_drive = "C:";
  std::string directory = "\\THB";
  uint8_t copy_answer = 'Y';

  bool copy_wanted() const { return copy_answer == 'Y' || copy_answer == 'y'; }
};

// The bounds of a drive field: the letters lo..hi in upper case, then ":".
struct DriveRange {
  char lo;
  char hi;
};
inline constexpr DriveRange kMasterDriveRange{'A', 'B'};
inline constexpr DriveRange kWorkingDriveRange{'C', 'F'};

// "Range: lo to hi.  Press ESC": the message of a field that fails its check.
std::string RangeMessage(char lo, char hi);
// True when `value` is an upper-case letter of the range followed by ":".
bool DriveInRange(std::string_view value, DriveRange range);
// True for "Y", "N", "y" and "n".
bool CopyAnswerValid(uint8_t answer);

// The files of the master diskette, in the order they are copied.
inline constexpr std::string_view kProgramFile = "THB.EXE";
inline constexpr std::string_view kAlternateProgramFile = "THBD.EXE";
inline constexpr std::string_view kInstallerFile = "THBINST.EXE";
// Blocks of the copy.
inline constexpr size_t kCopyBlockSize = 16384;

struct CopyResult {
  enum class Outcome {
    kCopied,      // the directory is current and every file found was copied
    kNoPath,      // the directory could not be entered or created; nothing was done
    kCopyFailed,  // the directory is current, but copying `failed_file` failed
  };
  Outcome outcome = Outcome::kCopied;
  // The target directory (a Linux path) once it is current.
  std::string directory;
  // A table file is present in the target directory.
  bool table_file_present = false;
  std::string failed_file;  // the DOS name
  Status failure;
};

// Called with each program file's DOS name just before it is copied.
using CopyProgress = std::function<void(std::string_view dos_name)>;

// Runs the copy for the answers (whatever the copy answer says: the caller asks first).
CopyResult CopyToHardDisk(FileSystem& fs, const DriveMap& drives, const HardDiskAnswers& answers,
                          const CopyProgress& progress);

// Copies one file into place through a temporary name beside it, with the source's mode.
// Copying a file onto itself does nothing.
Status CopyProgramFile(FileSystem& fs, const std::string& from, const std::string& to);

}  // namespace thb

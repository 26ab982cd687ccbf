// When the table cannot be saved where it is: the one way both programs go through a failed save,
// so that a run's work is never lost by the failure alone. The save is tried; after a failure the
// user may try again (once the disk has room, the directory is writable), save in another
// directory (one that holds no table file of its own, under that directory's table lock), or
// leave without saving, which is asked once more. What is asked and told is the program's own,
// in its own window style (SaveTroubleQuestions); this piece only decides what comes next, and
// touches no file but through the save it is handed and the lock of the other directory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace thb {

// What the program asks the user, and tells, on the way through a failed save.
class SaveTroubleQuestions {
 public:
  enum class Choice : uint8_t { kTryAgain, kSaveElsewhere, kQuit };
  virtual ~SaveTroubleQuestions() = default;
  // The save in the table's directory failed with `failure`: what now.
  virtual Choice AfterFailure(const Status& failure) = 0;
  // The directory to save in instead; nothing when the user gave none (Esc, an empty line).
  virtual std::optional<std::string> DirectoryToSaveIn() = 0;
  // Why no save was tried in the directory given (no directory, a table there, its lock held by
  // another program); once read, the user chooses again.
  virtual void Refused(const std::string& why) = 0;
  // The save in the directory given failed too; once read, the user chooses again.
  virtual void NotSavedThere(const std::string& dir, const Status& failure) = 0;
  // Asked before leaving without saving: true leaves.
  virtual bool LeaveWithoutSaving() = 0;
};

struct SaveRetryOutcome {
  enum class Kind : uint8_t {
    kSaved,           // in the table's directory
    kNotDurable,      // in place, but the disk did not confirm it (`status` says why)
    kSavedElsewhere,  // in `directory`; `status` is why the table's directory failed
    kLeftUnsaved,     // the user left without saving; `status` is the last failure
  };
  Kind kind = Kind::kSaved;
  Status status;
  std::string directory;
};

// The save of the run, given the directory to save in.
using SaveInDirectory = std::function<Status(const std::string& dir)>;

// Saves with `save` in `dir` until it succeeds, the user saves elsewhere or leaves without
// saving.
SaveRetryOutcome SaveThroughTrouble(FileSystem& fs, const std::string& dir,
                                    const SaveInDirectory& save, SaveTroubleQuestions& questions);

// The system's own reason in a failure's message ("Permission denied").
std::string SystemReason(const Status& status);

// The directory as the user knows it: a relative one from where the program was started.
std::string ShownDirectory(FileSystem& fs, const std::string& dir);

}  // namespace thb

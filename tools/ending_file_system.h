// EndingFileSystem: the file system thbtool works through, which stops writing once an ending
// signal (SIGTERM, SIGINT, SIGHUP) has come. From then on every new file, write and sync fails,
// so that a command under way gives up the way it gives up on a full disk: a save removes its
// THBTable.NEW and lets the table lock go (THBTable.LCK with it) before the program ends, and the
// table file stays as it was. Reads and removals go on, for the cleaning up.
//
// The signal is only noted where it is handed in (a flag a signal handler sets); nothing here
// installs handlers or ends the program.
#pragma once

#include <csignal>
#include <memory>
#include <string>

#include "platform/forwarding_file_system.h"

namespace thb {

class EndingFileSystem final : public ForwardingFileSystem {
 public:
  // `ending` is non-zero once an ending signal came: the signal's number.
  EndingFileSystem(FileSystem& base, const volatile std::sig_atomic_t& ending)
      : ForwardingFileSystem(base), ending_(ending) {}

  Status CreateNew(const std::string& path, const FileInfo* like,
                   std::unique_ptr<WritableFile>* file) override;
  Status LinkOrCopy(const std::string& from, const std::string& to) override;
  Status Rename(const std::string& from, const std::string& to) override;

  // The failure every write meets after the signal; ok before it.
  Status Ended() const;

 private:
  const volatile std::sig_atomic_t& ending_;
};

}  // namespace thb

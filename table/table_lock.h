// TableLock: one writer at a time for a directory's table file. Every program that may write
// THBTable.FIL (thb, thbinst, thbtool import) takes it at its start, before it draws anything,
// and holds it for its whole run; a second writer is refused with kTableInUse and ends with
// exit code 1. Readers (thbtool check, dump, export) take no lock: a save replaces the file in
// one step, so a reader always sees a whole table.
//
//   std::unique_ptr<TableLock> lock;
//   Status locked = LockTableForWriting(fs, dir, &lock);
//   if (!locked.ok()) { show TableLockMessage(locked); exit 1; }
//   ... LoadTable, SaveTable, SaveDefinitions while `lock` lives ...
//
// The lock is an advisory lock on THBTable.LCK beside the table file (and beside the file a
// symbolic link THBTable.FIL stands for, where that lies elsewhere), which holds the holder's
// process id and is removed when the lock is let go. The kernel drops the lock when the holder
// ends, however it ends, so a lock file a killed program left behind never keeps anyone out. A
// directory in which nobody may create the lock file is one in which no program can save either;
// the lock is then empty and the run goes on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace thb {

inline constexpr std::string_view kTableInUse = "THBTABLE.FIL is in use by another program";

class TableLock {
 public:
  explicit TableLock(std::vector<std::unique_ptr<FileLock>> locks) : locks_(std::move(locks)) {}

 private:
  std::vector<std::unique_ptr<FileLock>> locks_;
};

// Takes the table lock of `dir` for as long as *lock lives. Busy, with the message
// "THBTABLE.FIL is in use by another program (process 1234)" (the process id where the holder
// could be told), when another program holds it; other failures (a lock file that is a link, a
// FIFO, unreadable) come back as they are.
Status LockTableForWriting(FileSystem& fs, const std::string& dir,
                           std::unique_ptr<TableLock>* lock);

// The line a program shows when LockTableForWriting failed.
std::string TableLockMessage(const Status& status);

}  // namespace thb

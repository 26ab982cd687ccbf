// Backup generations of the table file. Every save of thb, and a restore by thbtool, keeps the
// file it replaces in a folder of its own beside it, THBBackups, under the date and time of that
// save: "THBTable_2027-01-04_00-55-01.FIL" is the table as it stood until the save of that
// second (a second save in the same second adds "_2", "_3"). The newest few are kept (the
// setting THB_BACKUPS, default 5; 0 keeps none), the oldest removed once a save has succeeded.
//
// A generation is the old file itself under a second name (a hard link, which costs no room and
// keeps its permissions), or where the file system cannot link, a complete copy made with the
// table's permissions; either is made under THBBackup.TMP and then given its name in one step,
// so a name of a generation always stands for a whole table. A backup never fails a save that
// would otherwise succeed: the new table file is complete and synced before the backup is
// tried, a backup that cannot be made (a full disk, a folder that cannot be made, a THBBackups
// that is no folder of its own) leaves nothing behind, and the save then goes on exactly as
// without it; the outcome tells the user why no generation was kept. All through the
// FileSystem seam; never touches the clock (the caller gives the time) or the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/file_system.h"
#include "table/table_state.h"

namespace thb {

inline constexpr std::string_view kBackupFolderName = "THBBackups";
inline constexpr std::string_view kBackupTemporaryName = "THBBackup.TMP";
inline constexpr std::string_view kBackupsSetting = "THB_BACKUPS";
inline constexpr int kDefaultBackupGenerations = 5;
inline constexpr int kMostBackupGenerations = 999;

// The setting's value: unset or empty gives the default; a whole number from 0 to
// kMostBackupGenerations gives itself; anything else is nothing (the programs refuse it).
std::optional<int> ParseBackupGenerations(const char* value);

struct BackupPolicy {
  int generations = kDefaultBackupGenerations;
  CalendarTime now;  // the time the save is made: the new generation's name
};

struct BackupGeneration {
  std::string name;
  CalendarTime time;
  int sequence = 1;  // 2, 3, ... for later saves in the same second
};

// "THBTable_YYYY-MM-DD_HH-MM-SS.FIL", with "_n" before the dot from the second one of a second.
std::string BackupName(const CalendarTime& time, int sequence);
// The generation a name stands for; nothing for a name no generation has.
std::optional<BackupGeneration> ParseBackupName(std::string_view name);

// The folder the generations of a table file are kept in: THBBackups beside the file its path
// finally stands for (through any symbolic link), so that a linked table keeps its generations
// with it.
Status BackupFolderOf(FileSystem& fs, const std::string& table_path, std::string* folder);

// Makes a folder kept beside the table (THBBackups, THBPapers) where it is missing, with
// permissions that follow the table's; refuses a name that is anything but a folder of its own
// (a file, or a symbolic link that would lead what is kept there elsewhere).
Status ReadyFolderBesideTable(FileSystem& fs, const std::string& folder,
                              const std::string& table_path);

// The generations in a folder, oldest first; none where there is no folder.
Status ListBackups(FileSystem& fs, const std::string& folder,
                   std::vector<BackupGeneration>* generations);

// What a save's backup did: the generation it kept ("" for none), and why none was kept or an
// old one could not be removed ("" when all went well, or backups are off).
struct BackupOutcome {
  std::string kept;
  std::string problem;
};

// Keeps the file at `table_path` (in `dir`) as a new generation in dir's THBBackups.
BackupOutcome KeepBackupGeneration(FileSystem& fs, const std::string& table_path,
                                   const std::string& dir, const BackupPolicy& policy);
// Removes the oldest generations of `dir`'s THBBackups beyond policy.generations; a problem
// ("" for none) where one could not be removed.
std::string RemoveOldBackups(FileSystem& fs, const std::string& dir, const BackupPolicy& policy);

// SaveTable, keeping the file it replaces as a generation first and removing the oldest once
// the save has succeeded. The status is the save's own; `outcome` tells the backup's. Where the
// papers link was loaded and changed, and the table is saved where it was loaded from, the
// papers index is written with it (papers_link.h): pending before the table is replaced (a
// pending index that cannot be written fails the save, the table as it was), the index once the
// table is; an index left pending is a problem the outcome tells, settled by the next load.
// Every program's save of the table goes through here.
Status SaveTableKeepingBackup(FileSystem& fs, const std::string& dir, TableState& state,
                              const BackupPolicy& policy, BackupOutcome* outcome);

}  // namespace thb

// thbtool backups: the backup generations thb keeps of a table file, listed, and one of them
// restored through the safe save (the table it replaces is kept as a generation in turn).
#include <cstdlib>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/calendar.h"
#include "platform/settings.h"
#include "table/table_backups.h"
#include "table/table_lock.h"
#include "tools/commands.h"
#include "tools/table_reading.h"
#include "tools/tool_options.h"

namespace thb {

extern const std::string_view kBackupsDetails =
    "Every save of thb, every import and every restore keeps the table file it\n"
    "replaces in THBBackups beside it, named by the date and time of that save:\n"
    "THBTable_2027-01-04_00-55-01.FIL is the table as it stood until the save of that\n"
    "second (a second save in one second adds _2, _3). The newest THB_BACKUPS\n"
    "generations are kept (default 5; 0 keeps none).\n"
    "\n"
    "  list                 the generations, oldest first, with their records (the\n"
    "                       default)\n"
    "  restore NAME         makes generation NAME the table file again, through the\n"
    "                       safe save, after asking on the standard input; the table\n"
    "                       it replaces is kept as a generation itself, so a restore\n"
    "                       can be undone the same way\n"
    "  --yes                restore without asking\n"
    "\n"
    "Exit status: 0 done, 1 the restore was not confirmed or another program holds\n"
    "the table (nothing is written), 2 a wrong call, or a file that cannot be read or\n"
    "written.\n";

namespace {

constexpr std::string_view kName = "backups";

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The records of a table file, read as check reads it: none kept.
std::optional<size_t> RecordsIn(ToolContext& context, const std::string& path) {
  TableState state;
  LoadReport report;
  size_t records = 0;
  std::ostringstream ignored;
  ToolContext quiet{context.fs, ignored, ignored};
  if (!ScanTableForTool(
          quiet, kName, path, state, [&](int, const uint8_t*) { ++records; }, report)) {
    return std::nullopt;
  }
  return records;
}

int List(ToolContext& context, const std::string& path, const std::string& folder) {
  std::vector<BackupGeneration> generations;
  if (const Status listed = ListBackups(context.fs, folder, &generations); !listed.ok()) {
    context.err << "thbtool backups: cannot read " << folder << ": " << FailureReason(listed)
                << "\n";
    return kToolFailed;
  }
  if (generations.empty()) {
    context.out << "no backups of " << path << " in " << folder << "\n";
    return kToolOk;
  }
  context.out << "backups of " << path << " in " << folder
              << ", oldest first (each the table as it was until the save of its time):\n";
  for (const BackupGeneration& g : generations) {
    const std::optional<size_t> records = RecordsIn(context, JoinPath(folder, g.name));
    context.out << "  " << g.name << "  "
                << (records ? RecordCount(*records) : std::string("unreadable")) << "\n";
  }
  return kToolOk;
}

bool Confirmed(ToolContext& context, const std::string& question) {
  context.out << question << " [y/N] " << std::flush;
  std::string answer;
  if (context.in == nullptr || !std::getline(*context.in, answer)) {
    context.out << "\n";
    return false;
  }
  return answer == "y" || answer == "Y" || answer == "yes";
}

int Restore(ToolContext& context, const std::string& path, const std::string& folder,
            const std::string& name, bool yes) {
  // Only a generation's own name: nothing the name says can lead out of the folder.
  if (!ParseBackupName(name)) {
    return WrongCall(
        context, kName,
        "\"" + name + "\" is no backup's name (`thbtool backups " + path + "` lists them)");
  }
  const std::optional<int> generations =
      ParseBackupGenerations(SettingText(kBackupsSetting).c_str());
  if (!generations) {
    context.err << "thbtool backups: " << kBackupsSetting
                << " is the number of backup generations to keep, from 0 to "
                << kMostBackupGenerations << "\n";
    return kToolFailed;
  }
  const std::string dir = DirectoryOf(path);
  std::unique_ptr<TableLock> lock;
  if (const Status locked = LockTableForWriting(context.fs, dir, &lock); !locked.ok()) {
    context.err << "thbtool backups: " << TableLockMessage(locked) << "; nothing restored\n";
    return locked.IsBusy() ? kToolFindings : kToolFailed;
  }
  const std::string backup = JoinPath(folder, name);
  TableState state;
  LoadReport report;
  if (!ReadTableForTool(context, kName, backup, state, report)) return kToolFailed;
  size_t restored = 0;
  for (const std::optional<RecordList>& list : state.lists) restored += list ? list->size() : 0;
  const std::optional<size_t> now = RecordsIn(context, path);
  if (!yes && !Confirmed(context, "Replace " + path + " (" +
                                      (now ? RecordCount(*now) : std::string("unreadable")) +
                                      ") with " + name + " (" + RecordCount(restored) + ")?")) {
    context.out << "nothing restored: " << path << " is as it was\n";
    return kToolFindings;
  }
  BackupOutcome outcome;
  const BackupPolicy policy{.generations = *generations, .now = LocalCalendarTime()};
  if (const Status saved = SaveTableKeepingBackup(context.fs, dir, state, policy, &outcome);
      !saved.ok()) {
    context.err << "thbtool backups: could not write " << path << ": " << FailureReason(saved)
                << "; the table file is as it was\n";
    return kToolFailed;
  }
  context.out << "restored " << name << " as " << path << " (" << RecordCount(restored) << ")";
  if (!outcome.kept.empty()) context.out << "; the table it replaced is kept as " << outcome.kept;
  context.out << "\n";
  if (!outcome.problem.empty()) context.err << "thbtool backups: " << outcome.problem << "\n";
  if (report.damaged()) {
    context.err << "thbtool backups: " << name << " held "
                << Counted(report.anomaly_count, "anomaly", "anomalies")
                << "; it was restored as thb reads it\n";
  }
  return kToolOk;
}

}  // namespace

int RunBackups(const CommandArgs& args, ToolContext& context) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(args, {}, {"--yes"}, &options, &error)) {
    return WrongCall(context, kName, error);
  }
  const std::vector<std::string>& a = options.arguments;
  if (a.empty()) return WrongCall(context, kName, "name the table file");
  const std::string& path = a[0];
  const std::string action = a.size() > 1 ? a[1] : "list";
  std::string folder;
  if (const Status found = BackupFolderOf(context.fs, path, &folder); !found.ok()) {
    context.err << "thbtool backups: cannot read " << path << ": " << FailureReason(found, path)
                << "\n";
    return kToolFailed;
  }
  if (action == "list" && a.size() <= 2) {
    if (options.Flag("--yes")) return WrongCall(context, kName, "--yes is for restore");
    return List(context, path, folder);
  }
  if (action == "restore" && a.size() == 3) {
    return Restore(context, path, folder, a[2], options.Flag("--yes"));
  }
  return WrongCall(context, kName, "give list, or restore NAME");
}

}  // namespace thb

// The command line of a thbtool command: options with a value ("--out PATH" or "--out=PATH"),
// flags ("--all") and the plain arguments in their order. A lone "-" is a plain argument (the
// standard input). Anything the command does not know is a wrong call, named in the message.
// Also the files the commands read and write besides the table: read whole, and written whole
// through the file-system seam, a failed write leaving no half-written file behind.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fields/field_dates.h"
#include "tools/commands.h"

namespace thb {

struct ToolOptions {
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> flags;
  std::vector<std::string> arguments;
  // Options that may be given again and again ("--field A --field B"), in their order.
  std::map<std::string, std::vector<std::string>, std::less<>> lists;

  std::optional<std::string> Value(std::string_view name) const;
  bool Flag(std::string_view name) const { return flags.count(name) > 0; }
};

// Reads the arguments against the option names (with their dashes) that take a value and the
// flags, and those that may be repeated. False with *error set on an unknown option, a missing
// value or an option given twice that is not to be repeated.
bool ParseToolOptions(const CommandArgs& args, const std::vector<std::string_view>& with_value,
                      const std::vector<std::string_view>& flags, ToolOptions* options,
                      std::string* error, const std::vector<std::string_view>& repeatable = {});

// Why an operation on `path` failed, in words that neither repeat the path nor name a file the
// user never gave: "No such file or directory", "Permission denied", "it is a FIFO".
std::string FailureReason(const Status& status, std::string_view path = {});

// The most an input may hold: far more than the records of any household (a hundred thousand
// records are some 25 MiB of CSV), and a bound on what reading one can cost. A larger input
// (a runaway pipe, /dev/zero) is refused.
inline constexpr size_t kMostInputBytes = size_t{64} << 20;
// The whole content of a file, or of the standard input for "-".
Status ReadWholeInput(ToolContext& context, const std::string& path, std::string* bytes);

// Writes a file whole, replacing one of that name in one step: the bytes go to a new file
// beside it (".NAME.thbtool-new", a stale one removed first), synced, then renamed over the
// name, so the file named is never seen half-written; on any failure it is as it was. A
// symbolic link stays a link (the file it stands for is replaced), a file replaced keeps its
// permissions and group, and a directory, device or FIFO of that name is refused, never
// replaced. A failure's message is its reason alone ("Permission denied"), for the caller to
// put behind the name it was given.
Status WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes);
// The same for a file made from a table (an export, a PDF of its printout): it gets no more
// permission than `made_from` has (the table file, the printout read), nor than a file it replaces
// had, and never the run bits: a private table's records stay private.
Status WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes,
                      const FileInfo& made_from);

// Writes a file made from a table (a report) as WriteWholeFile does, but through "PATH.tmp"
// beside it, and with exactly the table's permission bits and group, so that what a private
// table holds never becomes readable by others.
Status WriteFileFromTable(FileSystem& fs, const std::string& path, std::string_view bytes,
                          const FileInfo& table);

// Today for a command: --today YYYY-MM-DD where it is given, else the setting THB_TODAY, else
// the clock's. False, with the reason told on the error stream, for a day that is not one.
bool ToolToday(ToolContext& context, const ToolOptions& options, std::string_view command,
               CalendarDay* today);

}  // namespace thb

#include "tools/tool_options.h"

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>

#include "platform/calendar.h"

namespace thb {

std::optional<std::string> ToolOptions::Value(std::string_view name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool ParseToolOptions(const CommandArgs& args, const std::vector<std::string_view>& with_value,
                      const std::vector<std::string_view>& flags, ToolOptions* options,
                      std::string* error, const std::vector<std::string_view>& repeatable) {
  const auto known = [](const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      options->arguments.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (known(flags, name) && !value) {
      options->flags.insert(name);
      continue;
    }
    if (!known(with_value, name) && !known(repeatable, name)) {
      *error = "unknown option " + arg;
      return false;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        *error = name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (known(repeatable, name)) {
      options->lists[name].push_back(*value);
      continue;
    }
    if (!options->values.emplace(name, *value).second) {
      *error = name + " is given twice";
      return false;
    }
  }
  return true;
}

namespace {

Status TooLarge() {
  return Status::Invalid(
      "it is larger than " + std::to_string(kMostInputBytes >> 20) +
      " MiB, more than a household's records ever are; nothing was read from it");
}

}  // namespace

Status ReadWholeInput(ToolContext& context, const std::string& path, std::string* bytes) {
  bytes->clear();
  std::array<uint8_t, 1 << 16> piece;
  if (path == "-") {
    if (context.in == nullptr) return Status::IoError("no standard input");
    while (context.in->read(reinterpret_cast<char*>(piece.data()), piece.size()) ||
           context.in->gcount() > 0) {
      if (bytes->size() + static_cast<size_t>(context.in->gcount()) > kMostInputBytes) {
        bytes->clear();
        bytes->shrink_to_fit();
        return TooLarge();
      }
      bytes->append(reinterpret_cast<const char*>(piece.data()),
                    static_cast<size_t>(context.in->gcount()));
    }
    if (context.in->bad()) return Status::IoError("the standard input could not be read");
    return Status::Ok();
  }
  std::unique_ptr<ReadableFile> file;
  Status status = context.fs.OpenForReading(path, &file);
  while (status.ok()) {
    size_t read = 0;
    status = file->Read(piece.data(), piece.size(), &read);
    if (!status.ok() || read == 0) break;
    if (bytes->size() + read > kMostInputBytes) {
      bytes->clear();
      bytes->shrink_to_fit();
      return TooLarge();
    }
    bytes->append(reinterpret_cast<const char*>(piece.data()), read);
  }
  return status;
}

std::string FailureReason(const Status& status, std::string_view path) {
  const std::string& message = status.message();
  // "PATH is a FIFO": the kind of file, said of it.
  if (!path.empty() && message.size() > path.size() && message.compare(0, path.size(), path) == 0 &&
      message[path.size()] == ' ') {
    return "it" + message.substr(path.size());
  }
  // "open PATH: No such file or directory": the system's reason alone.
  const size_t colon = message.rfind(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

namespace {

// The reason of a failed step on the scratch file, without the scratch file's name, which the
// user never gave: "create dir/.x.csv.thbtool-new: Permission denied" is "Permission denied".
Status Reason(const Status& status) {
  const std::string reason = FailureReason(status);
  switch (status.code()) {
    case Status::Code::kNotFound:
      return Status::NotFound(reason);
    case Status::Code::kNoSpace:
      return Status::NoSpace(reason);
    default:
      return Status::IoError(reason);
  }
}

}  // namespace

namespace {

// Read and write bits only: a file of records is no program.
constexpr uint32_t kNoRunBits = 0666;

Status WriteThrough(FileSystem& fs, const std::string& path, std::string_view bytes,
                    const FileInfo* table, bool beside) {
  // A name that is a symbolic link stays one: the file it stands for is the one replaced.
  std::string target = path;
  if (std::string resolved; fs.ResolveLinks(path, &resolved).ok()) target = resolved;
  FileInfo info;
  const bool exists = fs.Inspect(target, &info).ok();
  if (exists && info.kind == FileInfo::Kind::kDirectory) {
    return Status::NotRegularFile("it is a directory");
  }
  // A device or FIFO is never replaced by a file of its name.
  if (exists && info.kind != FileInfo::Kind::kRegular) {
    return Status::NotRegularFile("it is not a regular file");
  }
  const std::string dir = ParentDirectory(target);
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string temporary =
      beside ? target + ".tmp" : JoinPath(dir, "." + name + ".thbtool-new");
  if (fs.Exists(temporary)) fs.Remove(temporary).IgnoreError();
  std::unique_ptr<WritableFile> file;
  // A file replaced keeps its permissions and group: a private export stays private. A file
  // made from a table gets the table's, narrowed further by those of a file it replaces.
  FileInfo narrowed;
  if (table != nullptr) {
    narrowed = *table;
    narrowed.mode &= kNoRunBits;
    if (exists) narrowed.mode &= info.mode;
  }
  const FileInfo* like = table != nullptr ? &narrowed : exists ? &info : nullptr;
  Status status = fs.CreateNew(temporary, like, &file);
  if (!status.ok()) return Reason(status);
  status = WriteAll(*file, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (status.ok()) status = file->Sync();
  const Status closed = file->Close();
  if (status.ok()) status = closed;
  if (status.ok()) status = fs.Rename(temporary, target);
  if (!status.ok()) fs.Remove(temporary).IgnoreError();
  return status.ok() ? status : Reason(status);
}

}  // namespace

Status WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
  return WriteThrough(fs, path, bytes, nullptr, false);
}

Status WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes,
                      const FileInfo& made_from) {
  return WriteThrough(fs, path, bytes, &made_from, false);
}

Status WriteFileFromTable(FileSystem& fs, const std::string& path, std::string_view bytes,
                          const FileInfo& table) {
  return WriteThrough(fs, path, bytes, &table, true);
}

bool ToolToday(ToolContext& context, const ToolOptions& options, std::string_view command,
               CalendarDay* today) {
  const std::optional<std::string> given = options.Value("--today");
  const std::string setting = given ? *given : TodaySetting();
  if (setting.empty()) {
    const LocalDate clock = ClockToday();
    *today = {clock.year, clock.month, clock.day};
    return true;
  }
  const std::optional<CalendarDay> day = ReadIsoDay(setting);
  if (!day) {
    context.err << "thbtool " << command << ": " << (given ? "--today" : "THB_TODAY") << " \""
                << setting << "\" is no day of the calendar in the form YYYY-MM-DD\n";
    return false;
  }
  *today = *day;
  return true;
}

}  // namespace thb

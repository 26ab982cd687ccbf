#include "tools/table_reading.h"

#include <ostream>

#include "platform/cp437.h"
#include "table/table_check.h"
#include "tools/file_text.h"
#include "tools/tool_options.h"

namespace thb {

namespace {

// A directory named where a table file is asked for (as thb and thbinst take one): the table
// file in it, which is what the user most likely meant.
std::string DirectoryHint(FileSystem& fs, const std::string& path) {
  FileInfo info;
  if (!fs.Inspect(path, &info).ok() || info.kind != FileInfo::Kind::kDirectory) return "";
  std::string name;
  if (!FindTableFile(fs, path, &name).ok()) return " holding no table file";
  return "; its table file is " + JoinPath(path, name);
}

// Tells the user why `path` could not be read; false when it could not.
bool ToolRead(ToolContext& context, std::string_view command, const std::string& path,
              const Status& status) {
  if (status.IsCorruption()) {
    context.err << "thbtool " << command << ": " << path
                << " is no table file: " << status.message() << "\n";
    return false;
  }
  if (!status.ok()) {
    context.err << "thbtool " << command << ": cannot read " << path << ": "
                << FailureReason(status, path) << DirectoryHint(context.fs, path) << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool ReadTableForTool(ToolContext& context, std::string_view command, const std::string& path,
                      TableState& state, LoadReport& report) {
  return ToolRead(context, command, path, LoadTableFile(context.fs, path, state, &report));
}

bool ScanTableForTool(ToolContext& context, std::string_view command, const std::string& path,
                      TableState& state, const RecordVisitor& visit, LoadReport& report) {
  return ToolRead(context, command, path, ScanTableFile(context.fs, path, state, visit, &report));
}

// The findings keep a fixed order: what loading noticed, overlong texts, the caller's overlong
// records, subject gaps, numbers, then layouts subject by subject. An empty result means that none
// of these had anything to tell.
std::vector<std::string> TableAnomalies(const TableDefinitions& definitions,
                                        const LoadReport& report,
                                        const std::vector<std::string>& overlong_records) {
  std::vector<std::string> found;
  for (const LoadAnomaly& anomaly : report.anomalies) {
    found.push_back("offset " + std::to_string(anomaly.offset) + ": " + anomaly.detail);
  }
  for (const std::string& text : FindOverlongTexts(definitions)) found.push_back(text);
  found.insert(found.end(), overlong_records.begin(), overlong_records.end());
  for (const std::string& gap : FindSubjectGaps(definitions)) found.push_back(gap);
  for (const std::string& odd : FindNumbersOutOfRange(definitions)) found.push_back(odd);
  for (int s = 0; s < kSubjectCount; ++s) {
    if (!definitions.subject(s).in_use()) continue;
    for (const std::string& problem : FindLayoutProblems(definitions.subject(s))) {
      found.push_back("subject " + std::to_string(s) + ": " + problem);
    }
  }
  return found;
}

std::optional<int> FindSubject(const TableDefinitions& definitions, std::string_view named,
                               std::string* error) {
  const std::string_view wanted = TrimBlanks(named);
  // At most two digits, so std::stoi cannot overflow; 007 is looked up as a title only.
  const bool number = !wanted.empty() && wanted.size() <= 2 &&
                      wanted.find_first_not_of("0123456789") == std::string_view::npos;
  if (number) {
    const int index = std::stoi(std::string(wanted));
    // An index in use wins over a title of the same digits. Otherwise the search goes on, so 12
    // still finds a subject titled 12 when index 12 is not in use.
    if (index < kSubjectCount && definitions.subject(index).in_use()) return index;
  }
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = definitions.subject(s);
    if (!subject.in_use()) continue;
    // The first of several equal titles wins; the others can be reached by index.
    if (SameIgnoringCase(TrimBlanks(Shown(subject.title.view())), wanted)) return s;
  }
  *error = "no subject " + (number ? std::string(wanted) : "\"" + std::string(wanted) + "\"") +
           " in use; the subjects are " + ListSubjects(definitions);
  return std::nullopt;
}

std::string ListSubjects(const TableDefinitions& definitions) {
  std::string list;
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = definitions.subject(s);
    if (!subject.in_use()) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(s) + " " + Quoted(subject.title.view());
  }
  return list.empty() ? "none" : list;
}

std::string Shown(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

std::string Quoted(std::string_view cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

// Without a plural form an s is added to the singular: for record, 1 gives "1 record" and 0 gives
// "0 records".
std::string Counted(size_t count, std::string_view one, std::string_view many) {
  std::string text = std::to_string(count) + " ";
  if (count == 1) return text.append(one);
  return many.empty() ? text.append(one).append("s") : text.append(many);
}

std::string RecordCount(size_t count) {
  return Counted(count, "record");
}

}  // namespace thb

// thbtool's commands: the administrator's tool on the command line, beside the two programs.
// Each command is one entry of the table in tools/commands.cc (name, summary, usage, run
// function) and one file of its own; adding a command is adding one entry. Commands only read
// files they are named, and write only what they are asked to: `init` a new table file,
// `export` the file or directory --out names, `import` the table file it adds records to,
// `render-print` the PDF --pdf names, `backups restore` the table file it restores (keeping the
// one it replaces among the backups), `papers add` and `remove` the papers folder beside the
// table (never the table file).
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace thb {

// Exit codes every command keeps to.
inline constexpr int kToolOk = 0;
inline constexpr int kToolFindings = 1;  // ran, and found something (anomalies, a file present)
inline constexpr int kToolFailed = 2;    // wrong call, or the file could not be read or written

struct ToolContext {
  FileSystem& fs;
  std::ostream& out;
  std::ostream& err;
  std::istream* in = nullptr;  // what "-" reads; none in tests that give no input
  // The cairo library render-print loads for a PDF, by the name the system knows it by; a test
  // names one that is not there, or is not cairo.
  std::string cairo_library = "libcairo.so.2";
  // libical, which export loads for a calendar file, likewise.
  std::string ical_library = "libical.so.3";
};

using CommandArgs = std::vector<std::string>;

struct Command {
  std::string_view name;
  std::string_view summary;
  std::string_view usage;  // the arguments, after the command's name
  int (*run)(const CommandArgs& args, ToolContext& context);
  // What --help adds (the options, the forms, the exit codes), where there is more to say.
  const std::string_view* details = nullptr;
};

// The table of commands, in the order `thbtool --help` lists them.
std::span<const Command> Commands();

// A wrong call of a command: the problem and the command's usage on the error stream; returns
// kToolFailed.
int WrongCall(ToolContext& context, std::string_view name, std::string_view problem);

// What is wrong with the arguments of a command that takes one operand (check FILE, dump FILE,
// init [DIR]): "" where they are right; `want` ("name one table file") where there are more or
// (unless `optional`) none; an unknown option where the one given begins with "-".
std::string OperandProblem(const CommandArgs& args, std::string_view want, bool optional = false);

// Runs thbtool with its arguments (without the program name) and returns the exit code.
int RunTool(const CommandArgs& args, ToolContext& context);

int RunInit(const CommandArgs& args, ToolContext& context);
int RunCheck(const CommandArgs& args, ToolContext& context);
int RunDump(const CommandArgs& args, ToolContext& context);
int RunKeys(const CommandArgs& args, ToolContext& context);
int RunExport(const CommandArgs& args, ToolContext& context);
int RunImport(const CommandArgs& args, ToolContext& context);
int RunRenderPrint(const CommandArgs& args, ToolContext& context);
int RunReport(const CommandArgs& args, ToolContext& context);
int RunDue(const CommandArgs& args, ToolContext& context);
int RunBackups(const CommandArgs& args, ToolContext& context);
int RunPapers(const CommandArgs& args, ToolContext& context);

// The --help texts of export and import.
extern const std::string_view kExportDetails;
extern const std::string_view kImportDetails;
extern const std::string_view kRenderPrintDetails;
extern const std::string_view kReportDetails;
extern const std::string_view kDueDetails;
extern const std::string_view kBackupsDetails;
extern const std::string_view kPapersDetails;
extern const std::string_view kCheckDetails;

}  // namespace thb

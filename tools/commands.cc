#include "tools/commands.h"

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/settings.h"

namespace thb {

namespace {

constexpr std::array<Command, 11> kCommands = {{
    {"init", "create a table file holding the default table and no records", "[DIR]", RunInit},
    {"check", "read a table file as THB does and report what it holds and every anomaly",
     "FILE [--repair]", RunCheck, &kCheckDetails},
    {"dump", "print the definitions and every record of a table file", "FILE", RunDump},
    {"keys", "show what each key of this terminal decodes to (Esc twice ends)", "", RunKeys},
    {"export", "write a subject's records as CSV or JSON, or the due dates as an iCalendar file",
     "FILE [--subject N|TITLE | --all] [--format csv|json|ics] [--out PATH | --with-papers "
     "OUT.tar]",
     RunExport, &kExportDetails},
    {"import",
     "add records to a subject from CSV or JSON, or replace them by its rows; nothing is "
     "written unless every row reads",
     "FILE --subject N|TITLE [--format csv|json] [--replace | --allow-duplicates] [--dry-run] "
     "INPUT|-",
     RunImport, &kImportDetails},
    {"render-print", "show what a printer stream puts on paper, as text or as a PDF",
     "[--table FILE] [--text | --pdf OUT] PRINTFILE|-", RunRenderPrint, &kRenderPrintDetails},
    {"report",
     "an itemized report of a subject: a row per record, sub-totals per group, totals, pages",
     "FILE --subject N|TITLE [--columns T1,T2,...] [--group TITLE] [--sort TITLE[,TITLE]] "
     "[--papers] [--paper A4|Letter] [--pdf OUT | --html OUT | --csv OUT | --text]",
     RunReport, &kReportDetails},
    {"due", "list the records whose expiry, renewal or warranty dates are past or near",
     "FILE [--within DAYS] [--field TITLE]... [--no-field TITLE]... [--format text|csv|json]",
     RunDue, &kDueDetails},
    {"backups",
     "list the backup generations thb keeps of a table file, or restore one through the safe "
     "save",
     "FILE [list | restore NAME [--yes]]", RunBackups, &kBackupsDetails},
    {"papers",
     "the papers (photos, receipts, policies) kept with a record: list, add, remove, extract",
     "FILE --subject N|TITLE --record N [list | add PATH... | remove NAME | extract DIR], or "
     "FILE --deleted [--subject N|TITLE]",
     RunPapers, &kPapersDetails},
}};

// The width of the terminal every help text is written for.
constexpr size_t kHelpColumns = 80;
// Where a command's summary stands under its usage in `thbtool --help`.
constexpr size_t kSummaryIndent = 6;

// The pieces a line may be broken between: words, except that a bracketed group
// ("[--replace | --allow-duplicates]") stays one piece.
std::vector<std::string_view> HelpPieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (c != ' ' || depth > 0) continue;
    if (i > start) pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return pieces;
}

// `text` after `lead`, folded so that no line passes 80 columns; the lines after the first
// start with `indent` blanks. A piece longer than a whole line stands alone on its line.
std::string Folded(std::string_view lead, std::string_view text, size_t indent) {
  std::string folded(lead);
  size_t line_start = 0;
  bool line_empty = true;
  for (const std::string_view piece : HelpPieces(text)) {
    const size_t width = folded.size() - line_start;
    if (!line_empty && width + 1 + piece.size() > kHelpColumns) {
      folded.append("\n");
      line_start = folded.size();
      folded.append(indent, ' ');
      line_empty = true;
    }
    if (!line_empty) folded.push_back(' ');
    folded.append(piece);
    line_empty = false;
  }
  return folded + "\n";
}

// A command's name and its arguments as the usage lines show them ("keys" takes none).
std::string Synopsis(const Command& command) {
  std::string line(command.name);
  if (!command.usage.empty()) line.append(" ").append(command.usage);
  return line;
}

// "usage: thbtool NAME ARGS", its arguments folded under the first of them.
std::string UsageLines(std::string_view name, std::string_view synopsis) {
  constexpr std::string_view kLead = "usage: thbtool ";
  return Folded(kLead, synopsis, kLead.size() + name.size() + 1);
}

void PrintUsage(std::ostream& out) {
  out << "usage: thbtool COMMAND [ARGS]\n"
         "       thbtool COMMAND --help\n"
         "       thbtool --help | --version\n\ncommands:\n";
  const std::string summary_lead(kSummaryIndent, ' ');
  for (const Command& command : kCommands) {
    out << Folded("  ", Synopsis(command), 2 + command.name.size() + 1)
        << Folded(summary_lead, command.summary, kSummaryIndent);
  }
  out << "\n" << SettingsHelp(kForThbtool);
}

bool IsHelp(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

std::span<const Command> Commands() {
  return kCommands;
}

int WrongCall(ToolContext& context, std::string_view name, std::string_view problem) {
  std::string synopsis(name);
  for (const Command& command : kCommands) {
    if (command.name == name) synopsis = Synopsis(command);
  }
  context.err << "thbtool " << name << ": " << problem << "\n" << UsageLines(name, synopsis);
  return kToolFailed;
}

std::string OperandProblem(const CommandArgs& args, std::string_view want, bool optional) {
  if (args.size() > 1 || (args.empty() && !optional)) return std::string(want);
  // A lone "-" has size 1 and passes as an operand; "-x" is refused, with "./-x" offered as the
  // way to name such a file.
  if (!args.empty() && args[0].size() > 1 && args[0][0] == '-') {
    return "unknown option " + args[0] + " (a file of that name is ./" + args[0] + ")";
  }
  return "";
}

int RunTool(const CommandArgs& args, ToolContext& context) {
  if (args.empty()) {
    PrintUsage(context.err);
    return kToolFailed;
  }
  if (IsHelp(args[0])) {
    PrintUsage(context.out);
    return kToolOk;
  }
  if (args[0] == "--version") {
    context.out << "thbtool " << kProgramVersion << "\n";
    return kToolOk;
  }
  for (const Command& command : Commands()) {
    if (args[0] != command.name) continue;
    CommandArgs rest(args.begin() + 1, args.end());
    for (const std::string& arg : rest) {
      if (IsHelp(arg)) {
        context.out << UsageLines(command.name, Synopsis(command))
                    << Folded("", command.summary, 0);
        if (command.details != nullptr) context.out << *command.details;
        return kToolOk;
      }
    }
    const int code = command.run(rest, context);
    // Output that never arrived (a full disk behind "> file", a closed pipe) is no success.
    if (!context.out.flush()) {
      context.err << "thbtool " << command.name << ": the output could not be written\n";
      return kToolFailed;
    }
    return code;
  }
  context.err << "thbtool: unknown command '" << args[0] << "'\n";
  PrintUsage(context.err);
  return kToolFailed;
}

}  // namespace thb

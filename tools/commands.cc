#include "tools/commands.h"

#include <array>
#include <ostream>

#include "platform/command_line.h"
#include "platform/settings.h"

namespace thb {

namespace {

constexpr std::array<Command, 11> kCommands = {{
    {"init", "create a table file holding the default table and no records", "[DIR]", RunInit},
    {"check", "read a table file as THB does and report what it holds and every anomaly", "FILE",
     RunCheck},
    {"dump", "print the definitions and every record of a table file", "FILE", RunDump},
    {"keys", "show what each key of this terminal decodes to (Esc twice ends)", "", RunKeys},
    {"export", "write a subject's records as CSV or JSON, or the due dates as an iCalendar file",
     "FILE [--subject N|TITLE | --all] [--format csv|json|ics] [--out PATH]", RunExport,
     &kExportDetails},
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
     "[--paper A4|Letter] [--pdf OUT | --html OUT | --csv OUT | --text]",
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
     "FILE --subject N|TITLE --record N [list | add PATH... | remove NAME | extract DIR]",
     RunPapers, &kPapersDetails},
}};

// A command's name and its arguments as the usage lines show them ("keys" takes none).
std::string Synopsis(const Command& command) {
  std::string line(command.name);
  if (!command.usage.empty()) line.append(" ").append(command.usage);
  return line;
}

void PrintUsage(std::ostream& out) {
  out << "usage: thbtool COMMAND [ARGS]\n"
         "       thbtool COMMAND --help\n"
         "       thbtool --help | --version\n\ncommands:\n";
  for (const Command& command : kCommands) {
    out << "  " << Synopsis(command) << "\n      " << command.summary << "\n";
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
  context.err << "thbtool " << name << ": " << problem << "\nusage: thbtool " << synopsis << "\n";
  return kToolFailed;
}

std::string OperandProblem(const CommandArgs& args, std::string_view want, bool optional) {
  if (args.size() > 1 || (args.empty() && !optional)) return std::string(want);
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
        context.out << "usage: thbtool " << Synopsis(command) << "\n" << command.summary << "\n";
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

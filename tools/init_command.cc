// thbtool init [DIR]: writes DIR/THBTable.FIL with the default table and no records, exactly
// as the installer writes it after "Create new file" and "Quit". Never replaces a table file.
#include <ostream>

#include "table/default_table.h"
#include "table/table_file.h"
#include "tools/commands.h"
#include "tools/tool_options.h"

namespace thb {

int RunInit(const CommandArgs& args, ToolContext& context) {
  if (const std::string problem = OperandProblem(args, "name one directory", true);
      !problem.empty()) {
    return WrongCall(context, "init", problem);
  }
  const std::string dir = args.empty() ? "" : args[0];
  const std::string shown = dir.empty() ? "." : dir;
  std::vector<std::string> names;
  if (!context.fs.ListDirectory(dir, &names).ok()) {
    context.err << "thbtool init: no directory " << shown << "\n";
    return kToolFailed;
  }
  std::string name;
  if (FindTableFile(context.fs, dir, &name).ok()) {
    context.err << "thbtool init: " << JoinPath(shown, name)
                << " already exists; nothing changed\n";
    return kToolFindings;
  }
  Status status = SaveDefinitions(context.fs, dir, DefaultTable(), nullptr);
  if (status.IsNotDurable()) {
    context.err << "thbtool init: wrote " << JoinPath(shown, kTableFileName)
                << ", but the disk did not confirm that it is lasting: " << FailureReason(status)
                << "\n";
    return kToolFailed;
  }
  if (!status.ok()) {
    context.err << "thbtool init: could not write " << JoinPath(shown, kTableFileName) << ": "
                << FailureReason(status) << "\n";
    return kToolFailed;
  }
  context.out << "wrote " << JoinPath(shown, kTableFileName) << " (" << kEmptyTableFileSize
              << " bytes)\n";
  return kToolOk;
}

}  // namespace thb

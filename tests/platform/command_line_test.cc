/*
 * Feeds argument lists to ReadProgramCommandLine and checks the action, directory and error text
 * it returns. At most one directory is taken, a help switch wins over a directory before it, and
 * an unknown switch, a second directory or an empty argument makes the call wrong.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace thb {
namespace {

using Action = ProgramCommandLine::Action;

TEST(ProgramCommandLineTest, TakesHelpVersionAndOneDirectory) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string directory;
  } cases[] = {
      {{}, Action::kRun, ""},
      {{"records"}, Action::kRun, "records"},
      {{"--help"}, Action::kHelp, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"records", "--help"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"--", "-odd"}, Action::kRun, "-odd"},  // after "--" a directory may begin with "-"
      {{"--verbose"}, Action::kWrongCall, ""},
      {{"-x"}, Action::kWrongCall, ""},
      {{"one", "two"}, Action::kWrongCall, ""},
      {{""}, Action::kWrongCall, ""},
  };
  for (const auto& c : cases) {
    std::string call;
    for (const std::string& a : c.args) call += "'" + a + "' ";
    const ProgramCommandLine line = ReadProgramCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << call;
    if (c.action == Action::kRun) {
      EXPECT_EQ(line.directory, c.directory) << call;
    }
    // Error text must be there exactly when the call is wrong, so both sides are compared.
    EXPECT_EQ(line.error.empty(), c.action != Action::kWrongCall) << call << line.error;
  }
}

}  // namespace
}  // namespace thb

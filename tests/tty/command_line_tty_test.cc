// The programs' command lines, as a shell runs them: --help and --version answer without a
// terminal (the programs run here in a session of their own, with no terminal to open), a
// wrong call says so with status 2, and thb takes its table file's directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace thb::tty {
namespace {

// Runs the program with no controlling terminal; its standard output and exit status.
std::string RunDetached(const std::vector<std::string>& args, int* status) {
  std::vector<std::string> argv = {"setsid", "--wait"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, status);
}

TEST(CommandLine, HelpAndVersionAnswerWithoutATerminal) {
  for (const char* program : {"thb", "thbinst", "thbtool"}) {
    SCOPED_TRACE(program);
    if (!std::filesystem::exists(BinaryPath(program))) continue;  // not every program is built
    int status = -1;
    const std::string help = RunDetached({BinaryPath(program), "--help"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find(std::string("usage: ") + program), std::string::npos) << help;
    const std::string version = RunDetached({BinaryPath(program), "--version"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(version, std::string(program) + " 1.1\n");
  }
  int status = -1;
  const std::string help = RunDetached({BinaryPath("thb"), "--help"}, &status);
  for (const char* word : {"THB_PRINTER", "NO_COLOR", "ESCDELAY", "THBTable.FIL", "F3"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// The commands `thbtool --help` lists: the words that open its lines under "commands:".
std::vector<std::string> ToolCommands(const std::string& help) {
  std::vector<std::string> commands;
  std::istringstream lines(help.substr(help.find("commands:")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && !line.empty()) {
    if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ') {
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  return commands;
}

// Every line of every --help, thbtool's commands' among them, and of a wrong call's usage,
// fits a terminal of 80 columns (counted in characters: the texts may hold UTF-8).
TEST(CommandLine, EveryHelpLineFitsEightyColumns) {
  std::vector<std::vector<std::string>> calls = {{BinaryPath("thb"), "--help"},
                                                 {BinaryPath("thbinst"), "--help"},
                                                 {BinaryPath("thbtool"), "--help"}};
  int status = -1;
  const std::vector<std::string> commands =
      ToolCommands(RunDetached({BinaryPath("thbtool"), "--help"}, &status));
  ASSERT_GE(commands.size(), 10U);
  for (const std::string& command : commands) {
    calls.push_back({BinaryPath("thbtool"), command, "--help"});
    // A wrong call prints the usage on the error stream.
    calls.push_back({"sh", "-c", BinaryPath("thbtool") + " " + command + " -Z 2>&1"});
  }
  for (const auto& call : calls) {
    const std::string out = RunDetached(call, &status);
    EXPECT_NE(out.find("usage: "), std::string::npos) << call[1];
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      });
      EXPECT_LE(columns, 80) << call[1] << " " << (call.size() > 2 ? call[2] : "") << ":\n" << line;
    }
  }
}

TEST(CommandLine, AWrongCallSaysSoWithStatusTwo) {
  const std::vector<std::vector<std::string>> calls = {
      {BinaryPath("thb"), "--colour"},
      {BinaryPath("thb"), "one", "two"},
      {BinaryPath("thb"), "/no/such/directory/anywhere"},
      {BinaryPath("thbtool"), "frobnicate"},
  };
  for (const auto& call : calls) {
    int status = -1;
    const std::string out = RunDetached(call, &status);
    EXPECT_EQ(status, 2) << call.back();
    EXPECT_EQ(out, "") << "nothing on standard output: " << call.back();
  }
}

// A setting whose value means nothing is refused before anything else, with what it takes.
TEST(CommandLine, ThbRefusesASettingThatMeansNothing) {
  TmuxSession tmux;
  int status = -1;
  RunProgram({BinaryPath("thbtool"), "init", tmux.directory()}, &status);
  ASSERT_EQ(status, 0);
  const struct {
    std::string setting;
    std::string said;
  } cases[] = {
      {"THB_TODAY=2027-02-30",
       "thb: THB_TODAY \"2027-02-30\" is no day of the calendar in the form YYYY-MM-DD\n"},
      {"THB_TODAY=tomorrow",
       "thb: THB_TODAY \"tomorrow\" is no day of the calendar in the form YYYY-MM-DD\n"},
      {"THB_BACKUPS=lots", "thb: THB_BACKUPS is the number of backup generations to keep"},
  };
  for (const auto& c : cases) {
    const std::string out = RunDetached(
        {"sh", "-c", c.setting + " " + BinaryPath("thb") + " " + tmux.directory() + " 2>&1"},
        &status);
    EXPECT_EQ(status, 1) << c.setting;
    EXPECT_EQ(out.rfind(c.said, 0), 0u) << out;
  }
}

TEST(CommandLine, ThbWorksInTheDirectoryItIsGiven) {
  TmuxSession tmux;
  const std::filesystem::path records = std::filesystem::path(tmux.directory()) / "records";
  std::filesystem::create_directory(records);
  int status = -1;
  RunProgram({BinaryPath("thbtool"), "init", records.string()}, &status);
  ASSERT_EQ(status, 0);
  tmux.Type("cd / && " + BinaryPath("thb") + " " + records.string() + "; echo \"exit=$?\"");
  ASSERT_TRUE(tmux.WaitForText("Hit any key to access menu")) << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ProgramEnded()));
  ASSERT_TRUE(tmux.WaitForText("exit=0")) << tmux.Screen();
}

}  // namespace
}  // namespace thb::tty

// The programs' command lines, as a shell runs them: --help and --version answer without a
// terminal (the programs run here in a session of their own, with no terminal to open), a
// wrong call says so with status 2, and thb takes its table file's directory.
#include <gtest/gtest.h>

#include <filesystem>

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

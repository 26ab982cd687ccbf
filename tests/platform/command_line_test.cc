#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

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

// The directory a program is given is checked before the terminal is touched, and named to the
// run; the process stays in the directory it was started in.
TEST(AnswerCommandLineTest, ChecksTheDirectoryAndStaysWhereItWasStarted) {
  const TempDir temp("cmd");
  const std::string& dir = temp.path();
  std::filesystem::create_directory(dir + "/records");
  std::ofstream(dir + "/file") << "x";
  const std::string before = std::filesystem::current_path().string();
  const struct {
    std::string arg;  // "" for none
    int status;
    std::string directory;  // what the run is given (status -1)
    std::string error;      // a part of standard error (status 2)
  } cases[] = {
      {"", -1, ".", ""},
      {dir + "/records", -1, dir + "/records", ""},
      {dir + "/missing", 2, "", "cannot work in the directory " + dir + "/missing: No such file"},
      {dir + "/file", 2, "", "cannot work in the directory " + dir + "/file: Not a directory"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"thb"};
    if (!c.arg.empty()) args.push_back(c.arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string directory = "unset";
    testing::internal::CaptureStderr();
    const int status =
        AnswerCommandLine("thb", "help", static_cast<int>(argv.size()), argv.data(), &directory);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.arg << error;
    if (c.status < 0) {
      EXPECT_EQ(directory, c.directory) << c.arg;
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << c.arg << ": " << error;
    EXPECT_EQ(std::filesystem::current_path().string(), before) << c.arg;
  }
}

}  // namespace
}  // namespace thb

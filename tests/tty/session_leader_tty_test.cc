// thb as the leader of its session (`ssh -t host thb`, `tmux new thb`): no shell with job control
// is there to continue it, so Ctrl-Z cannot suspend it. It beeps, and the terminal never leaves
// the program's raw modes, in which no key is a signal: a Ctrl-\ or Ctrl-C typed after it is a
// key like any other, and the run ends by "exit to DOS" with its record saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tty/tty_steps.h"
#include "tmux_session.h"

namespace thb::tty {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr uintmax_t kEmptyTableSize = 15156;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The terminal's modes as stty reads them from outside: "-isig" where no key makes a signal.
std::string Modes(const std::string& tty) {
  int status = -1;
  return RunProgram({"stty", "-F", tty, "-a"}, &status);
}

bool HasFlag(const std::string& modes, std::string_view flag) {
  const std::string padded = " " + modes + " ";
  for (std::string_view separator : {" ", "\n"}) {
    for (std::string_view end : {" ", "\n", ";"}) {
      if (padded.find(std::string(separator) + std::string(flag) + std::string(end)) !=
          std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

TEST(SessionLeaderInTmux, CtrlZBeepsAndNoKeyEverBecomesASignal) {
  TmuxSession tmux;
  const fs::path dir = tmux.directory();
  const fs::path log = dir.parent_path() / "pane.log";
  MakeTable(dir);
  const std::string tty = tmux.Format("#{pane_tty}");
  tmux.LogOutput(log.string());
  // The shell gives its place to thb, which then leads the session, as under `tmux new thb`.
  tmux.Type("exec " + BinaryPath("thb"));
  ASSERT_TRUE(tmux.WaitForText("Hit any key to access menu")) << tmux.Screen();
  EXPECT_TRUE(HasFlag(Modes(tty), "-isig")) << Modes(tty);
  OpenHouseholdInventory(tmux);
  AddHouseholdRecords(tmux, {{"Kitchen", "Toaster"}});

  const size_t before = ReadAll(log).size();
  // Ctrl-Z, then the keys a terminal in its normal modes takes for SIGQUIT and SIGINT, and help,
  // whose window is the proof that all three were read as keys.
  ASSERT_TRUE(tmux.Step(
      [&] {
        tmux.Keys({"C-z"});
        tmux.Keys({"C-\\", "C-c", "F1"});
      },
      Shows("Command Summary")));
  ASSERT_TRUE(tmux.WaitUntil(
      [&] { return ReadAll(log).find("Command Summary", before) != std::string::npos; }));
  const std::string written = ReadAll(log).substr(before);
  EXPECT_NE(written.find('\a'), std::string::npos) << "Ctrl-Z beeps";
  EXPECT_EQ(written.find(kAlternateScreenOff), std::string::npos)
      << "the terminal was never handed back";
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
  EXPECT_TRUE(HasFlag(Modes(tty), "-isig")) << Modes(tty);

  // Out through the menu: the record is saved.
  ASSERT_TRUE(tmux.Press({"Escape"}, Hides("Command Summary")));
  ASSERT_TRUE(tmux.Press({"F10"}, Hides("Record ")));
  const Proof ended{"the table's lock released",
                    [&](TmuxSession&) { return !fs::exists(dir / "THBTable.LCK"); }};
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ended));
  EXPECT_GT(fs::file_size(dir / "THBTable.FIL"), kEmptyTableSize) << "the record was saved";
}

TEST(SessionLeaderInTmux, ThbinstToo) {
  TmuxSession tmux;
  const fs::path dir = tmux.directory();
  const fs::path log = dir.parent_path() / "pane.log";
  MakeTable(dir);
  const std::string tty = tmux.Format("#{pane_tty}");
  tmux.LogOutput(log.string());
  tmux.Type("exec " + BinaryPath("thbinst"));
  ASSERT_TRUE(tmux.WaitForText("Alt-X - Exit")) << tmux.Screen();
  EXPECT_TRUE(HasFlag(Modes(tty), "-isig")) << Modes(tty);

  const size_t before = ReadAll(log).size();
  // The Files pull-down, opened after them, is the proof that the three keys were read (its
  // hot letters are drawn apart: the written bytes hold "new file" whole).
  tmux.Keys({"C-z", "C-\\", "C-c", "M-f"});
  ASSERT_TRUE(tmux.WaitForText("Create new file")) << tmux.Screen();
  ASSERT_TRUE(
      tmux.WaitUntil([&] { return ReadAll(log).find("new file", before) != std::string::npos; }));
  const std::string written = ReadAll(log).substr(before);
  EXPECT_NE(written.find('\a'), std::string::npos) << "Ctrl-Z beeps";
  EXPECT_EQ(written.find(kAlternateScreenOff), std::string::npos)
      << "the terminal was never handed back";
  EXPECT_TRUE(HasFlag(Modes(tty), "-isig")) << Modes(tty);

  tmux.Keys({"Escape", "M-x"});
  ASSERT_TRUE(tmux.WaitUntil([&] { return !fs::exists(dir / "THBTable.LCK"); }));
  EXPECT_TRUE(fs::exists(dir / "THBTable.BAK")) << "it ended by Alt-X, writing the table";
}

}  // namespace
}  // namespace thb::tty

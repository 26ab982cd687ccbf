// thb in a real terminal (tmux): the title screen and the main menu with their box characters
// and colours, and every way out hands the shell its terminal back with what thb left on the
// screen readable at the prompt.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "tmux_session.h"
#include "tty_steps.h"

namespace thb::tty {
namespace {

constexpr std::string_view kPrompt = "Hit any key to access menu";
constexpr std::string_view kConcludes = "This concludes the Tallyvane Holdings Book  version 1.1";
constexpr std::string_view kThanks = "Thank you for using THB";

std::vector<char> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ThbInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbtool"))) << "build thbtool first";
    tmux_.Type("echo before thb");
    ASSERT_TRUE(tmux_.WaitForText("before thb"));
  }

  std::filesystem::path TablePath() const {
    return std::filesystem::path(tmux_.directory()) / "THBTable.FIL";
  }

  void MakeTable() { tty::MakeTable(tmux_.directory()); }
  void StartThb() { tty::StartThb(tmux_); }
  void ExpectRestored(std::string_view exit_line) { tty::ExpectRestored(tmux_, exit_line); }

  TmuxSession tmux_;
};

TEST_F(ThbInTmux, TitleScreenMainMenuAndTheClosingLinesAtThePrompt) {
  MakeTable();
  const std::vector<char> before = Bytes(TablePath());
  const auto time_before = std::filesystem::last_write_time(TablePath());
  StartThb();
  ASSERT_TRUE(tmux_.WaitForText(kPrompt)) << tmux_.Screen();
  const std::string title = tmux_.Screen();
  EXPECT_NE(title.find("Tallyvane Holdings Book  version 1.1"), std::string::npos) << title;
  EXPECT_NE(title.find("╓───╥╥───╖    ╥        ╥    ╓───────╖"), std::string::npos) << title;
  EXPECT_NE(title.find("F1-Help Enter-Main Menu"), std::string::npos) << title;
  // The Back Ground window is black on blue: PC blue is ANSI colour 4.
  const std::string colours = tmux_.ScreenWithColours();
  EXPECT_TRUE(colours.find("44m") != std::string::npos ||
              colours.find("48;5;4m") != std::string::npos)
      << colours;

  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("exit to DOS")));
  const std::string menu = tmux_.Screen();
  for (std::string_view line :
       {"Insurance Policies", "Investment Portfolio", "System Defaults", "memory: "}) {
    EXPECT_NE(menu.find(line), std::string::npos) << line << "\n" << menu;
  }
  EXPECT_EQ(menu.find(kPrompt), std::string::npos) << "the prompt is cleared";
  EXPECT_NE(menu.find("█▀▀▀▀"), std::string::npos) << "the menu's block frame\n" << menu;
  // The bar: yellow (bright ANSI 3) on black over the first line.
  const std::string coloured = tmux_.ScreenWithColours();
  const size_t first_line = coloured.find("Insurance Policies");
  ASSERT_NE(first_line, std::string::npos);
  const std::string before_line =
      coloured.substr(first_line - std::min<size_t>(first_line, 24), 24);
  EXPECT_NE(before_line.find("93"), std::string::npos) << before_line;
  EXPECT_NE(before_line.find("40m"), std::string::npos) << before_line;

  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored("exit=0");
  const std::string after = tmux_.Screen();
  EXPECT_NE(after.find(kConcludes), std::string::npos) << after;
  EXPECT_NE(after.find(kThanks), std::string::npos) << after;
  EXPECT_LT(after.find(kConcludes), after.find("exit=0"));
  EXPECT_EQ(Bytes(TablePath()), before) << "nothing changed, nothing written";
  EXPECT_EQ(std::filesystem::last_write_time(TablePath()), time_before);
}

TEST_F(ThbInTmux, WithoutATableFileItSaysSoAndEnds) {
  StartThb();
  ASSERT_TRUE(tmux_.WaitForText("THBTABLE.FIL not found")) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("Hit any key to continue"), std::string::npos);
  ASSERT_TRUE(tmux_.Press({"x"}, ProgramEnded()));
  ExpectRestored("exit=1");
  EXPECT_NE(tmux_.Screen().find("before thb"), std::string::npos) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("THBTABLE.FIL not found in "), std::string::npos)
      << "the message outlives the screen: " << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("thbtool init"), std::string::npos) << tmux_.Screen();
  EXPECT_FALSE(std::filesystem::exists(TablePath()));
}

TEST_F(ThbInTmux, TerminatedFromOutsideItRestoresTheTerminalAndWritesNothing) {
  MakeTable();
  const std::vector<char> before = Bytes(TablePath());
  StartThb();
  ASSERT_TRUE(tmux_.WaitForText(kPrompt)) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("exit to DOS")));
  pid_t pid = 0;
  ASSERT_TRUE(tmux_.WaitUntil([&] { return (pid = tmux_.ForegroundChild()) > 0; }));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ExpectRestored("exit=");
  EXPECT_EQ(Bytes(TablePath()), before);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tmux_.directory()) / "THBTable.NEW"));
}

TEST_F(ThbInTmux, FindTakesF3AndCtrlFAsTheTerminalSendsThem) {
  MakeTable();
  StartThb();
  ASSERT_TRUE(tmux_.WaitForText(kPrompt)) << tmux_.Screen();
  OpenHouseholdInventory(tmux_);
  // Two records: Hall's toaster and the attic's lamp; sorted, the attic comes first.
  AddHouseholdRecords(tmux_, {{"Hall", "Toaster"}, {"Attic", "Lamp"}});

  ASSERT_TRUE(tmux_.PressBytes("\x1bOR", Shows("Find:")));  // F3 as xterm sends it
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("toaster");
        tmux_.Keys({"Enter"});
      },
      Shows("Record 2 of 2") && Hides("Find:")));
  EXPECT_NE(tmux_.Screen().find("Item: Toaster"), std::string::npos) << tmux_.Screen();

  ASSERT_TRUE(tmux_.PressBytes("\x06", Shows("Find:")));  // Ctrl-F
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("LAMP");
        tmux_.Keys({"Enter"});
      },
      Shows("Record 1 of 2") && Hides("Find:")));
  EXPECT_NE(tmux_.Screen().find("Item: Lamp"), std::string::npos) << tmux_.Screen();

  ASSERT_TRUE(tmux_.Press({"F10", "End", "Enter"}, ProgramEnded()));
  ExpectRestored("exit=0");
}

TEST_F(ThbInTmux, ATerminalWithoutADescriptionIsRefusedInLinesThatFitWithAWayOut) {
  MakeTable();
  tmux_.Type("TERM=thb-no-such-terminal " + BinaryPath("thb") + " 2>said.txt; echo exit=$?");
  ASSERT_TRUE(tmux_.WaitForText("exit=2")) << tmux_.Screen();
  std::ifstream in(std::filesystem::path(tmux_.directory()) / "said.txt");
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("TERM=thb-no-such-terminal"), std::string::npos) << said;
  EXPECT_NE(said.find("TERM=xterm-256color"), std::string::npos) << said;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(ThbInTmux, KeysTypedWhileTheTerminalIsTooSmallAreNotTaken) {
  MakeTable();
  StartThb();
  ASSERT_TRUE(tmux_.WaitForText(kPrompt)) << tmux_.Screen();
  OpenHouseholdInventory(tmux_);
  AddHouseholdRecords(tmux_, {{"Hall", "Toaster"}});

  // The notice, which the narrow terminal wraps, saying the size it found.
  const auto notice_says = [&](std::string_view size) {
    return tmux_.WaitUntil([&] {
      std::string screen = tmux_.Screen();
      std::replace(screen.begin(), screen.end(), '\n', ' ');
      return screen.find(std::string("one is ") + std::string(size)) != std::string::npos;
    });
  };
  tmux_.Resize(60, 20);
  ASSERT_TRUE(notice_says("60 x 20")) << tmux_.Screen();
  // Unseen, a capital S would delete the record shown, and F10 would leave the window.
  tmux_.Text("S");
  tmux_.Keys({"F10"});
  // Another size while still too small: once its notice shows, the keys before it were read.
  tmux_.Resize(70, 20);
  ASSERT_TRUE(notice_says("70 x 20")) << tmux_.Screen();
  tmux_.Resize(80, 25);
  ASSERT_TRUE(tmux_.WaitForText("Record 1 of 1")) << tmux_.Screen();
  EXPECT_NE(tmux_.Screen().find("Item: Toaster"), std::string::npos) << tmux_.Screen();

  // Keys count again once the screen shows.
  ASSERT_TRUE(tmux_.Press({"F10", "End", "Enter"}, ProgramEnded()));
  ExpectRestored("exit=0");
}

TEST_F(ThbInTmux, RedirectedInputOrOutputIsRefusedBeforeAnythingIsDrawn) {
  MakeTable();
  const std::vector<char> before = Bytes(TablePath());
  struct Case {
    std::string command;  // ends by echoing its status as "status=N"
    std::string_view stream;
  };
  const std::vector<Case> cases = {
      {BinaryPath("thb") + " </dev/null; echo status=$?", "input"},
      {BinaryPath("thb") + " | cat; echo status=${PIPESTATUS[0]}", "output"},
      {BinaryPath("thbinst") + " </dev/null; echo status=$?", "input"},
  };
  for (const Case& c : cases) {
    // The case before left its "status=2" on the screen: it must be gone before this one runs.
    if (tmux_.Screen().find("status=") != std::string::npos) {
      ASSERT_TRUE(tmux_.Step([&] { tmux_.Type("clear"); }, Hides("status=")));
    }
    tmux_.Type(c.command);
    // The command line shows "status=$?": only the status echoed has a digit there.
    ASSERT_TRUE(tmux_.WaitForText("status=2")) << c.command << "\n" << tmux_.Screen();
    std::string words = tmux_.Screen();
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_NE(words.find("the standard " + std::string(c.stream) + " is not a terminal"),
              std::string::npos)
        << c.command << "\n"
        << words;
    EXPECT_EQ(words.find("Tallyvane"), std::string::npos) << "nothing drawn: " << words;
    EXPECT_EQ(Bytes(TablePath()), before) << c.command;
  }
}

// A locale that is not UTF-8 over a terminal that sends UTF-8 all the same (LANG=C in a UTF-8
// window): typed letters arrive whole and are kept as code page 437; the screen shows their
// ASCII stand-ins, as that locale can show no others.
TEST(ThbInTmuxWithoutUtf8, LettersTypedInUtf8AreKeptWhole) {
  TmuxSession tmux(80, 25, {"LANG=C"});
  MakeTable(tmux.directory());
  StartThb(tmux);
  ASSERT_TRUE(tmux.WaitForText(kPrompt)) << tmux.Screen();
  OpenHouseholdInventory(tmux);
  AddHouseholdRecords(tmux, {{"K\u00fcche", "Toaster"}});
  EXPECT_NE(tmux.Screen().find("Location: Kuche"), std::string::npos) << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"F10", "End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux, "exit=0");
  int status = -1;
  const std::string dump =
      RunProgram({BinaryPath("thbtool"), "dump", tmux.directory() + "/THBTable.FIL"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(dump.find("Location:=K\u00fcche"), std::string::npos) << dump;
}

}  // namespace
}  // namespace thb::tty

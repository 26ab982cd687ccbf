// thb against its surroundings, in a real terminal on real files: a second thb refused while
// the first runs, a closed window or a kill that still saves the records, Ctrl-Z and fg, odd
// table files (FIFO, device, zeros, garbage) refused with their message and left as they were,
// and a linked, private table saved through its link and kept private.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/tty/tty_steps.h"
#include "tmux_session.h"

namespace thb::tty {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrompt = "Hit any key to access menu";
constexpr std::string_view kInUse = "THBTABLE.FIL is in use by another program (process ";
constexpr std::string_view kDamaged =
    "THBTABLE.FIL is damaged — `thbtool check` tells what is wrong";
constexpr std::string_view kNotAFile = "THBTABLE.FIL is not a regular file";

// In one read: a byte-wise stream takes seconds over 50 MB under the sanitizers.
std::vector<char> Bytes(const fs::path& path) {
  std::error_code ec;
  std::vector<char> bytes(fs::file_size(path, ec));
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class TrustInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(BinaryPath("thb"))) << "build thb first";
    tmux_.Type("echo before thb");
    ASSERT_TRUE(tmux_.WaitForText("before thb"));
  }

  fs::path Dir() const { return tmux_.directory(); }
  fs::path TablePath() const { return Dir() / "THBTable.FIL"; }

  void MakeTable(const fs::path& dir) { tty::MakeTable(dir.string()); }

  std::string Dump(const fs::path& table) {
    return RunProgram({BinaryPath("thbtool"), "dump", table.string()});
  }

  void StartThb(TmuxSession& tmux) {
    tty::StartThb(tmux);
    ASSERT_TRUE(tmux.WaitForText(kPrompt)) << tmux.Screen();
  }

  // Title screen, Household Inventory, a record (Hall, Toaster) added and adding ended.
  void AddARecord() {
    OpenHouseholdInventory(tmux_);
    AddHouseholdRecords(tmux_, {{"Hall", "Toaster"}});
  }

  void ExpectRestored(TmuxSession& tmux, std::string_view exit_line) {
    tty::ExpectRestored(tmux, exit_line);
  }

  TmuxSession tmux_;
};

TEST_F(TrustInTmux, ASecondThbInTheDirectoryIsRefusedWhileTheFirstRuns) {
  MakeTable(Dir());
  StartThb(tmux_);
  pid_t first = 0;
  ASSERT_TRUE(tmux_.WaitUntil([&] { return (first = tmux_.ForegroundChild()) > 0; }));

  TmuxSession second(80, 25, {}, Dir().string());
  second.Type("echo second; " + BinaryPath("thb") + "; echo \"exit=$?\"");
  ASSERT_TRUE(second.WaitForText("exit=1")) << second.Screen();
  EXPECT_NE(second.Screen().find(std::string(kInUse) + std::to_string(first) + ")"),
            std::string::npos)
      << second.Screen();
  EXPECT_EQ(second.Format("#{alternate_on}"), "0");
  EXPECT_EQ(second.Screen().find("Tallyvane"), std::string::npos) << "nothing drawn";
  EXPECT_EQ(tmux_.Format("#{alternate_on}"), "1") << "the first runs on";

  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux_, "exit=0");
  // Once the first has ended, the second may start.
  StartThb(second);
  ASSERT_TRUE(second.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(second.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(second, "exit=0");
}

TEST_F(TrustInTmux, ClosingTheWindowAfterAddingARecordLeavesItSaved) {
  MakeTable(Dir());
  StartThb(tmux_);
  AddARecord();
  tmux_.CloseWindow();
  std::string dump;
  EXPECT_TRUE(tmux_.WaitUntil([&] {
    dump = Dump(TablePath());
    return dump.find("Toaster") != std::string::npos && !fs::exists(Dir() / "THBTable.NEW");
  })) << dump;
  EXPECT_NE(dump.find("Hall"), std::string::npos) << dump;
}

TEST_F(TrustInTmux, KilledFromOutsideItSavesAndSaysSoAtThePrompt) {
  MakeTable(Dir());
  StartThb(tmux_);
  AddARecord();
  pid_t pid = 0;
  ASSERT_TRUE(tmux_.WaitUntil([&] { return (pid = tmux_.ForegroundChild()) > 0; }));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ExpectRestored(tmux_, "exit=143");
  EXPECT_NE(tmux_.Screen().find("THB ended on SIGTERM: the changed records were saved."),
            std::string::npos)
      << tmux_.Screen();
  EXPECT_NE(Dump(TablePath()).find("Toaster"), std::string::npos);
}

TEST_F(TrustInTmux, AKillDuringTheSaveLetsTheSaveFinish) {
  // A large table, so that its save takes a while: the empty table with 100,000 records of
  // Household Inventory put in before its end block, twelve 256-byte slots to a chunk.
  MakeTable(Dir());
  std::vector<char> table = Bytes(TablePath());
  constexpr size_t kEndBlock = 34, kSlot = 256, kSlots = 12, kRecords = 100000;
  const std::vector<char> end(table.end() - kEndBlock, table.end());
  table.resize(table.size() - kEndBlock);
  for (size_t i = 0; i < kRecords; ++i) {
    std::vector<char> slot(kSlot, ' ');
    const std::string text = "Room " + std::to_string(i);
    slot[0] = 2;  // Household Inventory
    slot[1] = static_cast<char>(254);
    std::copy(text.begin(), text.end(), slot.begin() + 2);
    table.insert(table.end(), slot.begin(), slot.end());
  }
  for (size_t i = kRecords % kSlots; i != 0 && i < kSlots; ++i) {
    std::vector<char> filler(kSlot, ' ');
    filler[0] = 22;
    table.insert(table.end(), filler.begin(), filler.end());
  }
  table.insert(table.end(), end.begin(), end.end());
  WriteBytes(TablePath(), table);

  StartThb(tmux_);
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux_.Press({"Down", "Down", "Enter"}, Shows("of 100000")));
  ASSERT_TRUE(tmux_.Press({"F2"}, PaneReads("#{cursor_flag}", "1")));
  ASSERT_TRUE(tmux_.PressText("Zebra room", Shows("Zebra room")));
  // Added, and a blank record in hand, once the counter counts it; Esc ends adding and shows
  // record 1.
  ASSERT_TRUE(tmux_.Step(
      [&] {
        for (int field = 0; field < 8; ++field) tmux_.Keys({"Enter"});
      },
      Shows("of 100001") && Hides("Zebra room")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, PaneReads("#{cursor_flag}", "0") &&
                                          Shows("Location: Room 0 ") && Shows("of 100001")));
  pid_t pid = 0;
  ASSERT_TRUE(tmux_.WaitUntil([&] { return (pid = tmux_.ForegroundChild()) > 0; }));
  ASSERT_TRUE(tmux_.Press({"F10"}, Shows("exit to DOS")));
  tmux_.Keys({"End", "Enter"});
  // As soon as the notice shows, the save is under way (or, on a fast disk, already done).
  tmux_.WaitForText("writing updated records to disk");
  ::kill(pid, SIGTERM);
  ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.ForegroundChild() == 0; })) << tmux_.Screen();
  // The new record takes a filler slot of the last chunk (100,000 records leave eight).
  EXPECT_EQ(fs::file_size(TablePath()), table.size());
  EXPECT_NE(Dump(TablePath()).find("Zebra room"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir() / "THBTable.NEW"));
}

TEST_F(TrustInTmux, QuitAndCrashSignalsRestoreTheTerminalAndSaySoWithoutSaving) {
  MakeTable(Dir());
  const std::vector<char> before = Bytes(TablePath());
  const struct {
    int signal;
    const char* line;
  } cases[] = {
      {SIGQUIT, "THB ended on SIGQUIT: the changes of this run were not saved."},
      {SIGSEGV, "THB ended on SIGSEGV, a fault in the program: the changes of this run were not"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    tmux_.Type("clear");
    StartThb(tmux_);
    AddARecord();
    pid_t pid = 0;
    ASSERT_TRUE(tmux_.WaitUntil([&] { return (pid = tmux_.ForegroundChild()) > 0; }));
    ASSERT_EQ(::kill(pid, c.signal), 0);
    ExpectRestored(tmux_, "exit=");
    EXPECT_NE(tmux_.History().find(c.line), std::string::npos) << tmux_.History();
    EXPECT_EQ(Bytes(TablePath()), before);
  }
}

TEST_F(TrustInTmux, CtrlZSuspendsAndFgRedraws) {
  MakeTable(Dir());
  // Alone on its command line: bash leaves the rest of a list whose program was stopped.
  tmux_.Type(BinaryPath("thb"));
  ASSERT_TRUE(tmux_.WaitForText(kPrompt)) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux_.Press({"C-z"}, PaneReads("#{alternate_on}", "0") && Shows("Stopped")));
  EXPECT_EQ(tmux_.CookedModesOff(), "") << "the shell gets its terminal back";
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Type("fg"); },
                         PaneReads("#{alternate_on}", "1") && Shows("exit to DOS")));
  EXPECT_NE(tmux_.Screen().find("Insurance Policies"), std::string::npos) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
  tmux_.Type("echo \"exit=$?\"");
  ExpectRestored(tmux_, "exit=0");
}

TEST_F(TrustInTmux, OddTableFilesAreRefusedWithTheirMessageAndLeftAsTheyWere) {
  std::mt19937 random(14);
  std::vector<char> garbage(10000);
  for (char& c : garbage) c = static_cast<char>(random() % 200 + 40);
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string_view message;
  } cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, kNotAFile},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       kNotAFile},
      {"50 MB of zeros",
       [](const fs::path& p) { WriteBytes(p, std::vector<char>(50 << 20, '\0')); }, kDamaged},
      {"garbage", [&](const fs::path& p) { WriteBytes(p, garbage); }, kDamaged},
      {"empty", [](const fs::path& p) { WriteBytes(p, {}); }, kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(TablePath());
    const fs::file_status status_before = fs::symlink_status(TablePath());
    const std::vector<char> before =
        fs::is_regular_file(status_before) ? Bytes(TablePath()) : std::vector<char>();
    // Each run ends in a line of its own, so that no case reads what the one before left.
    tmux_.Type("clear; " + BinaryPath("thb") + "; echo \"" + c.what + " exit=$?\"");
    ExpectRestored(tmux_, std::string(c.what) + " exit=1");
    EXPECT_NE(tmux_.Screen().find(c.message), std::string::npos) << tmux_.Screen();
    EXPECT_EQ(fs::symlink_status(TablePath()).type(), status_before.type());
    if (fs::is_regular_file(status_before)) {
      EXPECT_EQ(Bytes(TablePath()), before);
    }
    for (const char* left : {"THBTable.NEW", "THBTable.DMG", "THBTable.TMP", "THBTable.LCK"}) {
      EXPECT_FALSE(fs::exists(Dir() / left)) << left;
    }
    fs::remove(TablePath());
  }
}

TEST_F(TrustInTmux, ALinkedPrivateTableIsSavedThroughItsLinkAndStaysPrivate) {
  const fs::path elsewhere = Dir() / "synced";
  fs::create_directory(elsewhere);
  MakeTable(elsewhere);
  const fs::path target = elsewhere / "THBTable.FIL";
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink("synced/THBTable.FIL", TablePath());
  // A link named like the new file, planted to take a file over: it must lead nowhere.
  const fs::path victim = Dir() / "victim";
  WriteBytes(victim, {'m', 'i', 'n', 'e'});
  fs::create_symlink(victim, Dir() / "THBTable.NEW");

  StartThb(tmux_);
  AddARecord();
  ASSERT_TRUE(tmux_.Press({"F10", "End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux_, "exit=0");

  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(TablePath())));
  EXPECT_NE(Dump(target).find("Toaster"), std::string::npos);
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_EQ(Bytes(victim), (std::vector<char>{'m', 'i', 'n', 'e'}));
  EXPECT_FALSE(fs::exists(elsewhere / "THBTable.NEW"));
}

}  // namespace
}  // namespace thb::tty

// The way through a failed save that both programs share, with the user's answers scripted: what
// is saved where, what the user is told, and that nothing is replaced or left behind.
#include "table/save_retry.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/table_lock.h"
#include "tests/support/temp_dir.h"

namespace thb {
namespace {

using Choice = SaveTroubleQuestions::Choice;
using Kind = SaveRetryOutcome::Kind;

// Answers from a script; what it was told, in order.
class ScriptedQuestions final : public SaveTroubleQuestions {
 public:
  std::deque<Choice> choices;
  std::deque<std::string> directories;  // "" gives none
  std::deque<bool> leave;
  std::vector<std::string> told;

  Choice AfterFailure(const Status& failure) override {
    told.push_back("failed: " + failure.message());
    EXPECT_FALSE(choices.empty()) << "asked once more than scripted";
    if (choices.empty()) return Choice::kQuit;
    const Choice c = choices.front();
    choices.pop_front();
    return c;
  }
  std::optional<std::string> DirectoryToSaveIn() override {
    std::string dir = directories.front();
    directories.pop_front();
    if (dir.empty()) return std::nullopt;
    return dir;
  }
  void Refused(const std::string& why) override { told.push_back("refused: " + why); }
  void NotSavedThere(const std::string& dir, const Status& failure) override {
    told.push_back("not saved in " + dir + ": " + failure.message());
  }
  bool LeaveWithoutSaving() override {
    const bool answer = leave.front();
    leave.pop_front();
    return answer;
  }
};

class SaveRetryTest : public testing::Test {
 protected:
  SaveRetryTest() {
    std::filesystem::create_directory(Here());
    std::filesystem::create_directory(Other());
  }
  std::string Here() const { return temp_.File("here"); }
  std::string Other() const { return temp_.File("other"); }

  // A save that fails in `Here()` the first `failures` times, and in any directory listed in
  // `failing`; it writes "saved" into THBTable.FIL where it succeeds.
  SaveRetryOutcome Run(int failures, std::vector<std::string> failing = {}) {
    const SaveInDirectory save = [&, failures, failing](const std::string& dir) mutable {
      saves_.push_back(dir);
      if (dir == Here() && failures-- > 0) return Status::NoSpace("write " + dir + ": no room");
      for (const std::string& f : failing) {
        if (f == dir) return Status::IoError("write " + dir + ": Input/output error");
      }
      std::ofstream(dir + "/THBTable.FIL") << "saved";
      return Status::Ok();
    };
    return SaveThroughTrouble(fs_, Here(), save, questions_);
  }

  TempDir temp_{"save-retry"};
  PosixFileSystem fs_;
  ScriptedQuestions questions_;
  std::vector<std::string> saves_;
};

TEST_F(SaveRetryTest, ASaveThatSucceedsAsksNothing) {
  const SaveRetryOutcome out = Run(0);
  EXPECT_EQ(out.kind, Kind::kSaved);
  EXPECT_TRUE(questions_.told.empty());
  EXPECT_EQ(saves_, std::vector<std::string>{Here()});
}

TEST_F(SaveRetryTest, TryAgainSavesWhereTheTableIs) {
  questions_.choices = {Choice::kTryAgain, Choice::kTryAgain};
  const SaveRetryOutcome out = Run(2);
  EXPECT_EQ(out.kind, Kind::kSaved);
  EXPECT_EQ(saves_.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(Here() + "/THBTable.FIL"));
}

// Quitting is asked once more; N goes back to the choices, and only Y leaves, with the failure.
TEST_F(SaveRetryTest, QuitIsAskedOnceMore) {
  questions_.choices = {Choice::kQuit, Choice::kQuit};
  questions_.leave = {false, true};
  const SaveRetryOutcome out = Run(5);
  EXPECT_EQ(out.kind, Kind::kLeftUnsaved);
  EXPECT_EQ(out.status.message(), "write " + Here() + ": no room");
  EXPECT_EQ(saves_.size(), 1u) << "no second save without being asked";
  EXPECT_FALSE(std::filesystem::exists(Here() + "/THBTable.FIL"));
}

// Elsewhere only in a directory that is one, holds no table file and no other program holds;
// each refusal is told and the user chooses again. The lock of the other directory is gone after.
TEST_F(SaveRetryTest, ElsewhereOnlyWhereNothingIsReplaced) {
  const std::string holding = temp_.File("holding");
  std::filesystem::create_directory(holding);
  std::ofstream(holding + "/THBTABLE.FIL") << "theirs";
  const std::string held = temp_.File("held");
  std::filesystem::create_directory(held);
  std::unique_ptr<TableLock> other_program;
  ASSERT_TRUE(LockTableForWriting(fs_, held, &other_program).ok());

  questions_.choices.assign(7, Choice::kSaveElsewhere);
  questions_.directories = {"",   temp_.File("none"),    holding, held,
                            "~/", temp_.File("failing"), Other()};
  std::filesystem::create_directory(temp_.File("failing"));
  const SaveRetryOutcome out = Run(1, {temp_.File("failing")});
  EXPECT_EQ(out.kind, Kind::kSavedElsewhere);
  EXPECT_EQ(out.directory, Other());
  EXPECT_EQ(out.status.message(), "write " + Here() + ": no room");
  ASSERT_EQ(questions_.told.size(), 12u);
  EXPECT_EQ(questions_.told[2], "refused: " + temp_.File("none") + " is no directory");
  EXPECT_EQ(questions_.told[4],
            "refused: " + holding + " holds a table file already; it is not replaced");
  EXPECT_EQ(questions_.told[6].rfind("refused: THBTABLE.FIL is in use by another program", 0), 0u)
      << questions_.told[6];
  EXPECT_EQ(questions_.told[8],
            "refused: ~/ is no directory (type the whole path: ~ is a shell's)");
  EXPECT_EQ(questions_.told[10], "not saved in " + temp_.File("failing") + ": write " +
                                     temp_.File("failing") + ": Input/output error");
  EXPECT_EQ(saves_, (std::vector<std::string>{Here(), temp_.File("failing"), Other()}));
  std::ifstream theirs(holding + "/THBTABLE.FIL");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
  EXPECT_FALSE(std::filesystem::exists(Other() + "/THBTable.LCK"));
}

// Written but not confirmed by the disk: in place already, so it is not written again.
TEST_F(SaveRetryTest, ASaveTheDiskDidNotConfirmIsNotTriedAgain) {
  int calls = 0;
  const SaveRetryOutcome out = SaveThroughTrouble(
      fs_, Here(),
      [&](const std::string&) {
        ++calls;
        return Status::NotDurable("sync " + Here() + ": Input/output error");
      },
      questions_);
  EXPECT_EQ(out.kind, Kind::kNotDurable);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(questions_.told.empty());
}

}  // namespace
}  // namespace thb

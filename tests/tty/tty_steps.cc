#include "tests/tty/tty_steps.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace thb::tty {

void MakeTable(const std::string& dir) {
  int status = -1;
  RunProgram({BinaryPath("thbtool"), "init", dir}, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "THBTable.FIL"));
}

void StartThb(TmuxSession& tmux) {
  tmux.Type(BinaryPath("thb") + "; echo \"exit=$?\"");
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Format("#{alternate_on}") == "1"; }))
      << tmux.Screen();
}

void OpenHouseholdInventory(TmuxSession& tmux) {
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("exit to DOS")) << tmux.Screen();
  tmux.Keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Record ")) << tmux.Screen();
}

void AddHouseholdRecords(TmuxSession& tmux,
                         std::initializer_list<std::pair<std::string, std::string>> records) {
  tmux.Keys({"F2"});
  for (const auto& [room, item] : records) {
    tmux.Text(room);
    tmux.Keys({"Enter"});
    tmux.Text(item);
    for (int field = 0; field < 7; ++field) tmux.Keys({"Enter"});
    // The record is stored and a blank one is in hand once the item has left the screen.
    ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Screen().find(item) == std::string::npos; }))
        << tmux.Screen();
  }
  tmux.Keys({"Escape"});
  // Adding has ended when a stored record is shown again (while adding, the counter already
  // reads as it will after).
  const std::string counter = "Record 1 of " + std::to_string(records.size());
  ASSERT_TRUE(tmux.WaitUntil([&] {
    const std::string screen = tmux.Screen();
    if (screen.find(counter) == std::string::npos) return false;
    for (const auto& record : records) {
      if (screen.find(record.second) != std::string::npos) return true;
    }
    return false;
  })) << tmux.Screen();
}

void ExpectRestored(TmuxSession& tmux, std::string_view exit_line) {
  ASSERT_TRUE(tmux.WaitForText(exit_line)) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux.CookedModesOff(), "") << tmux.Screen();
}

}  // namespace thb::tty

#include "tests/tty/tty_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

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

Proof ShowsLine(std::string text) {
  return {"a row starting with \"" + text + "\"", [text](TmuxSession& tmux) {
            std::istringstream rows(tmux.Screen());
            for (std::string row; std::getline(rows, row);) {
              if (row.rfind(text, 0) == 0) return true;
            }
            return false;
          }};
}

void OpenHouseholdInventory(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"Down", "Down", "Enter"}, Shows("Record ")));
}

void AddHouseholdRecords(TmuxSession& tmux,
                         std::initializer_list<std::pair<std::string, std::string>> records) {
  // The cursor shows while a field is entered, never while a record is shown.
  ASSERT_TRUE(tmux.Press({"F2"}, PaneReads("#{cursor_flag}", "1")));
  int count = 0;
  for (const auto& record : records) {
    // Named references: a lambda may not capture a structured binding under clang 14.
    const std::string& room = record.first;
    const std::string& item = record.second;
    ASSERT_TRUE(tmux.Step(
        [&] {
          tmux.Text(room);
          tmux.Keys({"Enter"});
          tmux.Text(item);
        },
        Shows("Item: " + item)));
    ++count;
    // The record is stored, and a blank one is in hand, once the counter counts it.
    const std::string counter = "Record " + std::to_string(count) + " of " + std::to_string(count);
    ASSERT_TRUE(tmux.Press({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
                           Shows(counter) && Hides("Item: " + item)));
  }
  Proof a_record_shown{"one of the records shown", [records](TmuxSession& session) {
                         const std::string screen = session.Screen();
                         for (const auto& record : records) {
                           if (screen.find("Item: " + record.second) != std::string::npos) {
                             return true;
                           }
                         }
                         return false;
                       }};
  ASSERT_TRUE(tmux.Press({"Escape"}, PaneReads("#{cursor_flag}", "0") &&
                                         Shows("Record 1 of " + std::to_string(count)) &&
                                         std::move(a_record_shown)));
}

void ExpectRestored(TmuxSession& tmux, std::string_view exit_line) {
  ASSERT_TRUE(tmux.WaitUntil([&] { return ProgramEnded().holds(tmux); })) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitUntil([&] { return ShowsLine(std::string(exit_line)).holds(tmux); }))
      << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux.CookedModesOff(), "") << tmux.Screen();
}

}  // namespace thb::tty

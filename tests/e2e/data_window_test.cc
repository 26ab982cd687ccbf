// The data window inside the whole program: what leaving it does to the main menu, what a run
// with changes writes, and the end by Ctrl-C that writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

class DataWindowRun : public ThbHarness {
 protected:
  // Household Inventory (subject 2) with records whose rooms are given, stored in that order.
  void WriteRooms(const std::vector<std::string>& rooms) {
    std::vector<std::pair<int, std::string>> records;
    for (std::string room : rooms) {
      room.resize(kRecordTextCapacity, ' ');
      records.push_back({2, room});
    }
    WriteTable(DefaultTable(), records);
  }
  // The rooms of subject 2 in the table file, in stored order.
  std::vector<std::string> StoredRooms() {
    std::vector<std::string> rooms;
    TableState state;
    PosixFileSystem files;
    EXPECT_TRUE(LoadTable(files, directory().string(), state).ok());
    if (const RecordList* list = state.list(2)) {
      for (const Record& r : *list) {
        std::string room(r.text.view().substr(0, 15));
        while (!room.empty() && room.back() == ' ') room.pop_back();
        rooms.push_back(room);
      }
    }
    return rooms;
  }
  const KeyScript open_ = {"Enter", "Down", "Down", "Enter"};
  const KeyScript exit_ = {"F10", "End", "Enter"};
};

TEST_F(DataWindowRun, EscLeavesTheDataWindowForTheMenuNotTheTitleScreen) {
  WriteRooms({"Den"});
  ASSERT_EQ(Run({open_, {"Esc"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Text().find("Hit any key to access menu"), std::string::npos);
  EXPECT_NE(Text().find("Household Inventory"), std::string::npos);
  EXPECT_EQ(Text().find("Record "), std::string::npos) << "the counter is wiped";
  EXPECT_EQ(session().windows.top_index(), 4) << "title, background, status area, main menu";
}

TEST_F(DataWindowRun, TheCounterKeepsTheStatusAreaColours) {
  // On a taller screen the status area holds the last three rows, as it does on 25: the
  // counter, written in the colours already there, stays readable, and no band of it is left
  // in the middle of the screen.
  for (const int rows : {25, 30, 50}) {
    SCOPED_TRACE(rows);
    UseAdapter(AdapterProfile::VgaColour(rows));
    WriteRooms({"Den"});
    ASSERT_EQ(Run(open_).end, ThbEnd::kKeysRanOut);
    const uint8_t status = DefaultTable().window_setup.window(13).attr;
    EXPECT_EQ(Cells(rows - 1, 3, 13), "Record 1 of 1");
    for (int col = 3; col < 16; ++col) EXPECT_EQ(Attr(rows - 1, col), status) << col;
    for (int row = rows - 2; row <= rows; ++row) EXPECT_EQ(Attr(row, 1), status) << row;
    if (rows > 25) {
      EXPECT_NE(Attr(23, 1), status) << "no status band below the data window";
    }
  }
}

TEST_F(DataWindowRun, OnAFiftyRowScreenTheStatusLinesAreTheLastTwo) {
  UseAdapter(AdapterProfile::VgaColour(50));
  WriteRooms({"Den"});
  ASSERT_EQ(Run({open_, {"F2"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(49, 3, 17), "Record 1 of 1    ");
  EXPECT_EQ(Cells(49, 60, 8), "memory: ");
  EXPECT_EQ(Cells(50, 2, 12), "  F1-Help   ");
  EXPECT_EQ(Text().find("Record ", 0), Text().rfind("Record ")) << "one counter, on row 49";
  ASSERT_EQ(Run({open_, {"F10"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(49, 1, 30), std::string(30, ' ')) << "the counter is wiped on leaving";
}

TEST_F(DataWindowRun, ModifyCancelledInTheSecondFieldStillSavesTheTableUnchangedInIt) {
  WriteRooms({"Den", "Attic"});
  ASSERT_EQ(Run({open_, {"F4", "Hall", "Enter", "Esc"}, exit_}).end, ThbEnd::kFinished);
  // Written, and sorted as the data window left the list: the records themselves as they were.
  EXPECT_EQ(StoredRooms(), (std::vector<std::string>{"Attic", "Den"}));
}

TEST_F(DataWindowRun, DeletingTheThirdOfFiveIsWrittenAtTheEnd) {
  WriteRooms({"E", "C", "A", "D", "B"});
  ASSERT_EQ(Run({open_, {"Down", "Down", "F6"}, exit_}).end, ThbEnd::kFinished);
  EXPECT_EQ(StoredRooms(), (std::vector<std::string>{"A", "B", "D", "E"}));
}

TEST_F(DataWindowRun, CtrlCInAFieldEndsTheRunWithoutWritingAnything) {
  WriteRooms({"Den"});
  const std::vector<uint8_t> before = FileBytes();
  const ThbOutcome out =
      Run({open_,
           {"F2", "Hall", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
            "Enter",             // one record added
            "Pan", "Ctrl-C"}});  // and Ctrl-C in the next
  EXPECT_EQ(out.end, ThbEnd::kProgramEnd);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(Cells(25, 1, 26), "Program terminated by user");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_FALSE(std::filesystem::exists(directory() / "THBTable.NEW"));
}

TEST_F(DataWindowRun, CtrlCInTheCommandLoopIsNoKey) {
  WriteRooms({"Den"});
  ASSERT_EQ(Run({open_, {"Ctrl-C"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(24, 3, 13), "Record 1 of 1");
}

}  // namespace
}  // namespace thb

// Letters beyond ASCII typed into a record: stored as their code page 437 bytes, shown again after
// a restart; a character the code page lacks is refused with the beep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

constexpr int kHousehold = 2;  // Household Inventory; its first field is the room, 15 long
constexpr size_t kRoomLength = 15;

class TypedLetters : public ThbHarness {
 protected:
  std::vector<std::string> StoredRooms() {
    std::vector<std::string> rooms;
    TableState state;
    PosixFileSystem files;
    EXPECT_TRUE(LoadTable(files, directory().string(), state).ok());
    if (const RecordList* list = state.list(kHousehold)) {
      for (const Record& r : *list) rooms.emplace_back(r.text.view().substr(0, kRoomLength));
    }
    return rooms;
  }
  static std::vector<ScriptEntry> Adding(const std::vector<ScriptEntry>& room) {
    std::vector<ScriptEntry> keys = {"Enter", "Down", "Down", "Enter", "F2"};
    keys.insert(keys.end(), room.begin(), room.end());
    // Enter through the eight data fields stores the record; Esc leaves the next blank one.
    for (int field = 0; field < 8; ++field) keys.push_back("Enter");
    keys.insert(keys.end(), {"Esc", "F10", "End", "Enter"});
    return keys;
  }
};

TEST_F(TypedLetters, AreStoredAsCodePageBytesAndShownAfterARestart) {
  const struct {
    std::vector<ScriptEntry> typed;
    std::string stored;  // code page 437
    size_t beeps;
  } cases[] = {
      {{"Müller"}, "M\x81ller", 0},
      {{"Crème brûlée"},
       "Cr\x8Ame br\x96l\x82"
       "e",
       0},
      {{"Ω╗╚"}, "\xEA\xBB\xC8", 0},  // 187 and 200 are F1's and Up's codes as extended keys
      {{"Caf", PcKey{0, scan::kUntypable}, "e"}, "Cafe", 1},  // "€" and the like: the beep
  };
  for (const auto& c : cases) {
    WriteTable(DefaultTable());
    ASSERT_EQ(Run(Adding(c.typed)).end, ThbEnd::kFinished) << c.stored;
    EXPECT_EQ(console().tones().size(), c.beeps) << c.stored;
    std::string expected = c.stored;
    expected.resize(kRoomLength, ' ');
    EXPECT_EQ(StoredRooms(), std::vector<std::string>{expected});

    ASSERT_EQ(Run({"Enter", "Down", "Down", "Enter"}).end, ThbEnd::kKeysRanOut);
    EXPECT_NE(Text().find("Record 1 of 1"), std::string::npos);
    bool shown = false;
    for (int row = 1; row <= console().Screen().rows(); ++row) {
      shown = shown || RowBytes(row).find(c.stored) != std::string::npos;
    }
    EXPECT_TRUE(shown) << c.stored << " is on the screen after the restart";
  }
}

}  // namespace
}  // namespace thb

// The typical road of a user: a table made by `thbtool init`, "Household Inventory" picked in the
// main menu, a record added field by field, "exit to DOS"; started again, the record is there,
// and `thbtool dump` shows its fields.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "tests/e2e/thb_harness.h"
#include "tools/commands.h"

namespace thb {
namespace {

class Road : public ThbHarness {
 protected:
  int Tool(const CommandArgs& args, std::string* out) {
    PosixFileSystem fs;
    std::ostringstream o, e;
    ToolContext context{fs, o, e};
    const int code = RunTool(args, context);
    *out = o.str() + e.str();
    return code;
  }
};

// Title screen, then the bar down to line 3 ("Household Inventory") and Enter.
const std::vector<ScriptEntry> kOpenHouseholdInventory = {"Enter", "Down", "Down", "Enter"};

TEST_F(Road, ARecordAddedInHouseholdInventoryIsThereAfterANewStart) {
  std::string out;
  ASSERT_EQ(Tool({"init", directory().string()}, &out), 0) << out;

  std::vector<ScriptEntry> keys = kOpenHouseholdInventory;
  for (ScriptEntry e :
       std::vector<ScriptEntry>{"F2",    "Kitchen", "Enter", "Toaster",
                                "Enter", "SN-4411", "Enter", "Red two-slot toaster",
                                "Enter", "123188",  "Enter", "Corner Store",
                                "Enter", "2999",    "Enter", "1500",
                                "Enter",
                                "Esc",  // a new blank record was in hand: Esc ends adding
                                "F10",   "End",     "Enter"})  // back to the menu, "exit to DOS"
    keys.push_back(e);
  const ThbOutcome first = Run(keys);
  ASSERT_EQ(first.end, ThbEnd::kFinished);
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_NE(Text().find("Thank you for using THB"), std::string::npos);

  const ThbOutcome second = Run(kOpenHouseholdInventory);
  ASSERT_EQ(second.end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(7, 15, 7), "Kitchen");  // "Location:" on row 2 of the window
  EXPECT_EQ(Cells(9, 11, 7), "Toaster");
  EXPECT_EQ(Cells(13, 15, 8), "12/31/88");
  EXPECT_EQ(Cells(17, 11, 10), "     29.99");
  EXPECT_EQ(Cells(24, 3, 13), "Record 1 of 1");
  EXPECT_NE(Row(17).find("Total Cost:          29.99"), std::string::npos);

  ASSERT_EQ(Tool({"dump", TablePath().string()}, &out), 0) << out;
  EXPECT_NE(out.find("Location:=Kitchen\tItem:=Toaster\tSerial Number:=SN-4411\t"
                     "Description:=Red two-slot toaster\tAcquired:=123188\t"
                     "Acquired From:=Corner Store\tCost:=      2999\tValue:=      1500"),
            std::string::npos)
      << out;
}

TEST_F(Road, RecordsAddedOutOfOrderComeBackSortedOnTheNextStart) {
  WriteDefaultTable();
  std::vector<ScriptEntry> keys = kOpenHouseholdInventory;
  for (ScriptEntry e : std::vector<ScriptEntry>{"F2"}) keys.push_back(e);
  for (const char* room : {"Pantry", "Attic", "Garage"}) {
    keys.push_back(room);
    for (int field = 1; field <= 8; ++field) keys.push_back("Enter");
  }
  for (ScriptEntry e : std::vector<ScriptEntry>{"Esc", "F10", "End", "Enter"}) keys.push_back(e);
  ASSERT_EQ(Run(keys).end, ThbEnd::kFinished);

  std::vector<ScriptEntry> browse = kOpenHouseholdInventory;
  browse.push_back("End");
  ASSERT_EQ(Run(browse).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(7, 15, 6), "Pantry");
  EXPECT_EQ(Cells(24, 3, 13), "Record 3 of 3");
  const RecordList& list = *session().table.list(2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].text.view().substr(0, 6), "Attic ");
  EXPECT_EQ(list[1].text.view().substr(0, 6), "Garage");
}

}  // namespace
}  // namespace thb

// The data window over values no installer or layout editor writes (a damaged disk, a hand-made
// table file): a window set-up out of range, fields placed off the window and the screen, lengths
// and positions past the record, type codes and menu numbers beyond their tables. The window
// may look odd, but every command runs without reading or writing outside the record or the
// screen, records keep 254 characters, and the user still gets out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/menus.h"
#include "tests/main/core/data_window_session.h"

namespace thb {
namespace {

// Show, browse, add records (the Enters beyond the fields add blank ones), modify one, delete
// one, help, and leave: the same keys whatever fields take an entry.
const std::vector<ScriptEntry> kEveryCommand = {
    "Down",  "End",   "F2",  "12",    "Enter", "34", "Enter", "Enter", "Enter",
    "Enter", "Enter", "Esc", "End",   "F4",    "56", "Enter", "Esc",   "F4",
    "Esc",   "F6",    "Up",  "Enter", "Esc",   "F1", "x",     "F10"};

class DataWindowDamagedTest : public DataWindowSession {
 protected:
  void ExpectEveryCommandRunsAndLeaves() {
    EXPECT_TRUE(RunWindow(kEveryCommand));
    EXPECT_EQ(thb_.windows.top_index(), 0);
    for (const Record& r : List()) EXPECT_EQ(r.text.length(), kRecordTextCapacity);
  }
};

// A value to put in a byte of a definition, or none to keep the one there.
constexpr int kKeep = -1;
void Put(uint8_t& byte, int value) {
  if (value != kKeep) byte = static_cast<uint8_t>(value);
}

TEST_F(DataWindowDamagedTest, AWindowSetUpOutOfRange) {
  AddField(FieldType::kText, "Name:", 6);
  AddField(FieldType::kDollar, "Cost:", 8);
  const struct {
    int top, left, height, width;
  } windows[] = {
      {0, 0, 0, 0},    {255, 255, 255, 255}, {25, 80, kKeep, kKeep},
      {1, 1, 60, 200}, {kKeep, kKeep, 1, 1}, {kKeep, kKeep, 2, 2},
  };
  const WindowDescriptor standing = thb_.descriptor(kDataWindow);
  for (const auto& w : windows) {
    SCOPED_TRACE(testing::Message() << "top " << w.top << " left " << w.left << " height "
                                    << w.height << " width " << w.width);
    List().Clear();
    Store("Alpha       100");
    Store("Beta        200");
    WindowDescriptor& d = thb_.descriptor(kDataWindow);
    d = standing;
    Put(d.top, w.top);
    Put(d.left, w.left);
    Put(d.height, w.height);
    Put(d.width, w.width);
    ExpectEveryCommandRunsAndLeaves();
  }
}

TEST_F(DataWindowDamagedTest, FieldsPlacedAndSizedPastTheWindowTheScreenAndTheRecord) {
  // The second of three fields, of every type but none, gets the bytes of a row.
  const struct {
    int row, column, position, length, type, second;
    size_t title = 8;
  } shapes[] = {
      {255, 255, kKeep, kKeep, kKeep, kKeep},
      {0, 0, kKeep, kKeep, kKeep, kKeep},
      {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, 36},  // the longest title
      {kKeep, kKeep, 0, kKeep, kKeep, kKeep},
      {kKeep, kKeep, 255, 255, kKeep, kKeep},
      {kKeep, kKeep, 250, 255, kKeep, kKeep},
      {kKeep, kKeep, kKeep, 0, kKeep, kKeep},
      {kKeep, kKeep, kKeep, kKeep, 200, kKeep},
      {kKeep, kKeep, kKeep, kKeep, kKeep, 255},  // menu, break field
      {kKeep, kKeep, kKeep, kKeep, kKeep, 0},
  };
  for (const auto& shape : shapes) {
    for (uint8_t type = 1; type <= kLastFieldTypeCode; ++type) {
      SCOPED_TRACE(testing::Message()
                   << "row " << shape.row << " column " << shape.column << " position "
                   << shape.position << " length " << shape.length << " type code " << shape.type
                   << " second " << shape.second << " title " << shape.title << ", type "
                   << static_cast<int>(type));
      ClearFields();
      List().Clear();
      AddField(FieldType::kText, "Name:", 4);
      AddField(static_cast<FieldType>(type), std::string(shape.title, 'D'), 6, 1);
      AddField(FieldType::kNumber, "After:", 3);
      FieldDefinition& f = thb_.table.definitions.subject(0).field(2);
      Put(f.screen_row, shape.row);
      Put(f.screen_column, shape.column);
      Put(f.position, shape.position);
      Put(f.length, shape.length);
      Put(f.type, shape.type);
      Put(f.second, shape.second);
      ChooseRoutines(thb_.table, 0);
      Store("Zed 123456789");
      Store("Abe 987654321");
      ExpectEveryCommandRunsAndLeaves();
    }
  }
}

// Eighteen fields of the longest titles, the lower ones on rows below the window and the screen.
TEST_F(DataWindowDamagedTest, EighteenLongFieldsReachingBelowTheWindowAndTheScreen) {
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    AddField(j % 2 == 0 ? FieldType::kDollar : FieldType::kText,
             std::string(36, static_cast<char>('A' + j)), 14, 0, j * 3, 40);
  }
  Store(std::string(kRecordTextCapacity, '9'));
  ExpectEveryCommandRunsAndLeaves();
}

}  // namespace
}  // namespace thb

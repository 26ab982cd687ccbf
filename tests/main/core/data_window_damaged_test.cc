// The data window over values no installer or layout editor writes (a damaged disk, a hand-made
// table file): a window set-up out of range, fields placed off the window and the screen, lengths
// and positions past the record, type codes and menu numbers beyond their tables. The window
// may look odd, but every command runs without reading or writing outside the record or the
// screen, records keep 254 characters, and the user still gets out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/core/menus.h"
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

TEST_F(DataWindowDamagedTest, AWindowSetUpOutOfRange) {
  AddField(FieldType::kText, "Name:", 6);
  AddField(FieldType::kDollar, "Cost:", 8);
  struct Change {
    const char* what;
    void (*apply)(WindowDescriptor&);
  };
  const Change changes[] = {
      {"all zero", [](WindowDescriptor& d) { d.top = d.left = d.height = d.width = 0; }},
      {"all 255", [](WindowDescriptor& d) { d.top = d.left = d.height = d.width = 255; }},
      {"far corner",
       [](WindowDescriptor& d) {
         d.top = 25;
         d.left = 80;
       }},
      {"larger than the screen",
       [](WindowDescriptor& d) {
         d.top = d.left = 1;
         d.height = 60;
         d.width = 200;
       }},
      {"one cell", [](WindowDescriptor& d) { d.height = d.width = 1; }},
      {"two cells", [](WindowDescriptor& d) { d.height = d.width = 2; }},
  };
  const WindowDescriptor standing = thb_.descriptor(kDataWindow);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    List().records().clear();
    Store("Alpha       100");
    Store("Beta        200");
    thb_.descriptor(kDataWindow) = standing;
    change.apply(thb_.descriptor(kDataWindow));
    ExpectEveryCommandRunsAndLeaves();
  }
}

TEST_F(DataWindowDamagedTest, FieldsPlacedAndSizedPastTheWindowTheScreenAndTheRecord) {
  struct Shape {
    const char* what;
    void (*apply)(FieldDefinition&);
  };
  const Shape shapes[] = {
      {"row and column 255",
       [](FieldDefinition& f) {
         f.screen_row = 255;
         f.screen_column = 255;
       }},
      {"row and column 0",
       [](FieldDefinition& f) {
         f.screen_row = 0;
         f.screen_column = 0;
       }},
      {"a title of the full 36", [](FieldDefinition& f) { f.title.Assign(std::string(36, 'T')); }},
      {"position 0", [](FieldDefinition& f) { f.position = 0; }},
      {"position 255, length 255",
       [](FieldDefinition& f) {
         f.position = 255;
         f.length = 255;
       }},
      {"position 250, length 255",
       [](FieldDefinition& f) {
         f.position = 250;
         f.length = 255;
       }},
      {"length 0", [](FieldDefinition& f) { f.length = 0; }},
      {"type 200", [](FieldDefinition& f) { f.type = 200; }},
      {"menu 255", [](FieldDefinition& f) { f.second = 255; }},
      {"menu 0", [](FieldDefinition& f) { f.second = 0; }},
  };
  const FieldType types[] = {FieldType::kText,       FieldType::kDate,    FieldType::kMonthYear,
                             FieldType::kNumber,     FieldType::kDollar,  FieldType::kPhone,
                             FieldType::kChoice,     FieldType::kFormula, FieldType::kSubtotal,
                             FieldType::kAccumulator};
  for (const Shape& shape : shapes) {
    for (const FieldType type : types) {
      SCOPED_TRACE(std::string(shape.what) + ", type " + std::to_string(static_cast<int>(type)));
      ClearFields();
      List().records().clear();
      AddField(FieldType::kText, "Name:", 4);
      AddField(type, "Damaged:", 6, 1);
      AddField(FieldType::kNumber, "After:", 3);
      shape.apply(thb_.table.definitions.subject(0).field(2));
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
    AddField(j % 2 == 0 ? FieldType::kDollar : FieldType::kText, std::string(36, 'A' + j), 14, 0,
             j * 3, 40);
  }
  Store(std::string(kRecordTextCapacity, '9'));
  ExpectEveryCommandRunsAndLeaves();
}

}  // namespace
}  // namespace thb

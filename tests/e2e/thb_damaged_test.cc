// thb started on a table file whose window set-up or subjects hold values no installer writes
// (a damaged disk, another program): the windows may sit oddly, but nothing is drawn outside the
// screen, and the user still gets from the title screen to the menu, the help and out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/default_table.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

class ThbDamaged : public ThbHarness {};

// The welcome help, the menu, its help, a move, back to the title screen, the menu, and out.
const std::vector<ScriptEntry> kRoad = {"F1",   "x",   "Enter", "F1",  "x",
                                        "Down", "Esc", "Enter", "End", "Enter"};

TEST_F(ThbDamaged, WindowDescriptorsOutOfRangeStillLetTheUserThroughAndOut) {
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
      {"unknown frame", [](WindowDescriptor& d) { d.border = 255; }},
  };
  for (const Change& change : changes) {
    for (int w = 1; w <= kWindowCount; ++w) {
      TableDefinitions table = DefaultTable();
      change.apply(table.window_setup.window(w));
      WriteTable(table);
      SCOPED_TRACE(std::string(change.what) + ", window " + std::to_string(w));
      EXPECT_EQ(Run(kRoad).end, ThbEnd::kFinished);
    }
  }
}

TEST_F(ThbDamaged, EighteenSubjectsOfFortyCharactersInAMenuLowOnTheScreen) {
  for (int top : {4, 20, 255}) {
    for (int rows : {25, 50}) {
      TableDefinitions table = DefaultTable();
      for (int s = 0; s < kSubjectCount; ++s) {
        table.subject(s).free_flag = SubjectDefinition::kInUse;
        table.subject(s).title.Assign(std::string(40, static_cast<char>('A' + s)));
      }
      table.window_setup.window(2).top = static_cast<uint8_t>(top);
      table.window_setup.window(2).left = 60;
      WriteTable(table);
      UseAdapter(AdapterProfile::VgaColour(rows));
      SCOPED_TRACE("menu top " + std::to_string(top) + ", " + std::to_string(rows) + " rows");
      EXPECT_EQ(Run({"Enter", "Up", "Up", "PgUp", "F1", "x", "Esc", "Enter", "End", "Enter"}).end,
                ThbEnd::kFinished);
      EXPECT_EQ(session().descriptor(2).width, 44);
    }
  }
}

}  // namespace
}  // namespace thb

// Totals and sub-totals as the user sees them in the default subjects' data windows.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

class TotalFields : public FormulaHarness {
 protected:
  TotalFields() : table_(DefaultTable()) {
    computers_ = SubjectIndex(table_, "Computer Inventory");
  }
  const SubjectDefinition& Computers() const { return table_.subject(computers_); }
  // System (1), component (2), cost (5) and value (6) in cents.
  std::pair<int, std::string> Computer(std::string system, std::string component, std::string cost,
                                       std::string value) const {
    return {computers_,
            RecordText(Computers(), {{1, system}, {2, component}, {5, cost}, {6, value}})};
  }
  KeyScript OpenComputers() const { return OpenSubject(table_, "Computer Inventory"); }

  TableDefinitions table_;
  int computers_ = 0;
};

TEST_F(TotalFields, TotalsOnEveryRecordAndSubtotalsBySystem) {
  WriteTable(table_,
             {Computer("Study", "Monitor", "1000", "2000"), Computer("Attic", "Printer", "400", ""),
              Computer("Study", "Keyboard", "250", "500")});
  // Sorted by their text: Attic, then Study with its keyboard before its monitor.
  const struct {
    int downs;
    const char* component;
    const char* cost_by_system;
    const char* value_by_system;
  } records[] = {
      {0, "Printer", "          4.00", "          0.00"},
      {1, "Keyboard", "         12.50", "         25.00"},
      {2, "Monitor", "         12.50", "         25.00"},
  };
  for (const auto& r : records) {
    KeyScript keys = OpenComputers();
    for (int i = 0; i < r.downs; ++i) keys += {"Down"};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    EXPECT_EQ(ValueAfter("Component:", 8).substr(0, strlen(r.component)), r.component);
    EXPECT_EQ(ValueAfter("Total Cost:"), "         16.50") << r.component;
    EXPECT_EQ(ValueAfter("Total Value:"), "         25.00") << r.component;
    EXPECT_EQ(ValueAfter("Cost by System:"), r.cost_by_system) << r.component;
    EXPECT_EQ(ValueAfter("Value by System:"), r.value_by_system) << r.component;
  }
}

TEST_F(TotalFields, AnEmptySubjectShowsZeroTotals) {
  WriteTable(table_);
  ASSERT_EQ(Run(OpenComputers()).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Record 0 of 0"), std::string::npos);
  EXPECT_EQ(ValueAfter("Total Cost:"), "          0.00");
  EXPECT_EQ(ValueAfter("Cost by System:"), "          0.00");
}

TEST_F(TotalFields, ARecordCountsOnceItIsStored) {
  WriteTable(table_, {Computer("Study", "Monitor", "1000", "")});
  // Add a Study record of 5.00: while it is entered the totals count the stored record only;
  // once it is stored they count both.
  const KeyScript adding = {OpenComputers(),
                            {"F2", "Study", "Enter", "Mouse", "Enter", "Enter", "Enter", "500"}};
  ASSERT_EQ(Run(adding).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Total Cost:"), "         10.00");

  ASSERT_EQ(Run({adding, {"Enter", "Enter", "Esc"}}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Total Cost:"), "         15.00");
  EXPECT_EQ(ValueAfter("Cost by System:"), "         15.00");
}

}  // namespace
}  // namespace thb

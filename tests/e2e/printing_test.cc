// Printing inside the whole program: F8 in a data window, "Print" or "Blank Form", and the report
// lands in THB.PRN in the run's directory; a printer that cannot be written says why and thb goes
// on, its table untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/print/print_stream.h"
#include "table/default_table.h"
#include "tests/e2e/thb_harness.h"

namespace thb {
namespace {

constexpr int kHousehold = 2;

class PrintingRun : public ThbHarness {
 protected:
  // Household Inventory: a room, an item and a cost in cents for each record, stored sorted.
  void WriteHousehold() {
    for (const auto& [room, item, cost] : rows_) {
      std::string text(kRecordTextCapacity, ' ');
      text.replace(0, room.size(), room);
      text.replace(15, item.size(), item);
      text.replace(131 - cost.size(), cost.size(), cost);
      records_.push_back({kHousehold, text});
    }
    WriteTable(DefaultTable(), records_);
  }
  std::string Printed() const {
    const std::vector<uint8_t> bytes = FileBytes("THB.PRN");
    return std::string(bytes.begin(), bytes.end());
  }
  static std::vector<ScriptEntry> Then(std::vector<ScriptEntry> keys,
                                       const std::vector<ScriptEntry>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  }

  const std::vector<std::tuple<std::string, std::string, std::string>> rows_ = {
      {"Attic", "Trunk", "5000"}, {"Kitchen", "Fridge", "80000"}, {"Kitchen", "Oven", "45000"}};
  std::vector<std::pair<int, std::string>> records_;
  const std::vector<ScriptEntry> open_ = {"Enter", "Down", "Down", "Enter"};
  const std::vector<ScriptEntry> exit_ = {"F10", "End", "Enter"};
};

TEST_F(PrintingRun, F8PrintWritesTheReportToThbPrnAndTheTableStaysAsItWas) {
  WriteHousehold();
  const std::vector<uint8_t> table_before = FileBytes();
  ASSERT_EQ(Run(Then(open_, Then({"F8", "p", "q"}, exit_))).end, ThbEnd::kFinished);
  const std::string printed = Printed();
  // Every record's values, the sub-totals by room and the totals, as the stream builds them.
  TableDefinitions table = DefaultTable();
  RecordList list;
  for (const auto& [subject, text] : records_) {
    Record r;
    r.text.Assign(text);
    list.Append(r);
  }
  StringPrintOutput expected;
  PrintReport(PrintSource{table, kHousehold, list}, expected);
  PrintReset(table.printer_codes, expected);
  EXPECT_EQ(printed, expected.bytes());
  for (std::string_view seen : {"Location: Attic", "Item: Fridge", "Cost:       450.00",
                                "Cost by Room:       1,250.00", "Total Cost:       1,300.00"}) {
    EXPECT_NE(printed.find(seen), std::string::npos) << seen;
  }
  EXPECT_EQ(FileBytes(), table_before) << "printing changes nothing";
}

TEST_F(PrintingRun, TheLegendLineSaysWhatWasPrintedAndWhere) {
  WriteHousehold();
  ASSERT_EQ(Run(Then(open_, {"F8", "p"})).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Row(25).substr(1, 30), "Printed 3 records to THB.PRN  ") << Text();
  ASSERT_EQ(Run(Then(open_, {"F8", "b", "7", "Enter"})).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Row(25).substr(1, 32), "Printed 7 blank forms to THB.PRN") << Text();
  // Quit: the data window's legend again.
  ASSERT_EQ(Run(Then(open_, {"F8", "p", "q"})).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Row(25).find("F1-Help   F2-Add"), std::string::npos) << Row(25);
}

TEST_F(PrintingRun, TheDataWindowsHelpTellsOfFind) {
  WriteHousehold();
  ASSERT_EQ(Run(Then(open_, {"F1"})).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("F3,^F   Find a record; Shift-F3 next."), std::string::npos) << Text();
}

TEST_F(PrintingRun, SevenBlankFormsAndASecondRunAppend) {
  WriteHousehold();
  ASSERT_EQ(Run(Then(open_, Then({"F8", "b", "7", "Enter", "b", "Esc", "q"}, exit_))).end,
            ThbEnd::kFinished);
  const std::string printed = Printed();
  size_t rules = 0;
  for (size_t at = printed.find(std::string(80, '-')); at != std::string::npos;
       at = printed.find(std::string(80, '-'), at + 1)) {
    ++rules;
  }
  EXPECT_EQ(rules, 7u);
  // Three a page: three form feeds, then the reset code of each run.
  EXPECT_EQ(printed.substr(printed.size() - 5), "\f\x1b@\x1b@");
}

TEST_F(PrintingRun, APrinterThatCannotBeWrittenIsNamedAndThbGoesOn) {
  WriteHousehold();
  std::filesystem::create_directory(directory() / "THB.PRN");
  ASSERT_EQ(Run(Then(open_, {"F8", "p"})).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Text().find("Cannot print to " + (directory() / "THB.PRN").string()), std::string::npos)
      << Text();
  EXPECT_NE(Text().find("Is a directory"), std::string::npos);
  // A key, and the data window is back: End goes to its last record.
  ASSERT_EQ(Run(Then(open_, {"F8", "p", "x", "End"})).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Text().find("Cannot print to"), std::string::npos);
  EXPECT_EQ(Text().find("[ Output ]"), std::string::npos) << "the print menu is closed";
  EXPECT_NE(Text().find("Record 3 of 3"), std::string::npos) << Text();
}

}  // namespace
}  // namespace thb

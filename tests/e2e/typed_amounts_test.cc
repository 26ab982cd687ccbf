// What a household types, sees, totals and prints is the true value: dollars typed with a point,
// totals over a formula and over a number field, and the printed form of a subject laid out
// from its data window. Each run is judged by the saved table, the screen or THB.PRN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/formula_harness.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

constexpr int kPremium = 4;  // Insurance Policies: a dollar field of 6 characters

class TypedAmounts : public FormulaHarness {
 protected:
  TypedAmounts() : table_(DefaultTable()) {
    insurance_ = SubjectIndex(table_, "Insurance Policies");
  }

  // The stored characters of field j of each record of the subject, as the run saved them.
  std::vector<std::string> Saved(int subject, int j) {
    TableState state;
    PosixFileSystem files;
    EXPECT_TRUE(LoadTable(files, directory().string(), state).ok());
    std::vector<std::string> values;
    const FieldDefinition& field = state.definitions.subject(subject).field(j);
    if (const RecordList* list = state.list(subject)) {
      for (const Record& r : *list) values.emplace_back(r.FieldText(field.position, field.length));
    }
    return values;
  }
  std::string Printed() const {
    const std::vector<uint8_t> bytes = FileBytes("THB.PRN");
    return std::string(bytes.begin(), bytes.end());
  }

  TableDefinitions table_;
  int insurance_ = 0;
  const KeyScript exit_ = {"F10", "End", "Enter"};
};

TEST_F(TypedAmounts, APointMarksTheCentsAndTheDigitsAloneAreStored) {
  const struct {
    std::string typed;  // into Premium, 6 characters
    std::string stored;
    std::string shown;  // the picture's ten cells
    size_t beeps;
  } cases[] = {
      {"1245.00", "124500", "  1,245.00", 0},  {"1500.5", "150050", "  1,500.50", 0},
      {".5", "    50", "      0.50", 0},       {"0.75", "    75", "      0.75", 0},
      {"99", "    99", "      0.99", 0},        // without a point the digits flow in from the right
      {"12.3.4", "  1234", "     12.34", 1},    // a second point beeps
      {"12.345", "  1234", "     12.34", 1},    // a third digit of cents beeps
      {"9999.999", "999999", "  9,999.99", 1},  // what no longer fits beeps, never cut
      {"12345.6", "123456", "  1,234.56", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteTable(table_);
    KeyScript keys = OpenSubject(table_, "Insurance Policies");
    keys += {"F2", "Acme", "Enter", "Enter", "Enter", c.typed, "Enter", "Enter", "Enter", "Esc"};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    EXPECT_EQ(ValueAfter("Premium:", 10), c.shown);
    EXPECT_EQ(console().tones().size(), c.beeps);
    keys += exit_;
    ASSERT_EQ(Run(keys).end, ThbEnd::kFinished);
    EXPECT_EQ(Saved(insurance_, kPremium), std::vector<std::string>{c.stored});
  }
}

// A Wine Cellar: bottles (a number), a price, their product as a formula, and totals over the
// formula and over the bottles.
class WineCellar : public TypedAmounts {
 protected:
  WineCellar() {
    SubjectDefinition& s = table_.subject(kCellar);
    s.title.Assign("Wine Cellar");
    SubjectBuilder b(s);
    b.Clear();
    b.Add(FieldType::kText, "Wine:", 20, 0, 2);
    b.Add(FieldType::kNumber, "Bottles:", 4, 0, 4);
    b.Add(FieldType::kDollar, "Price:", 8, 0, 6);
    b.Add(FieldType::kFormula, "Value:", 1, 0, 8);
    b.Add(FieldType::kAccumulator, "Total Value:", kValueField, 0, 10);
    b.Add(FieldType::kAccumulator, "Total Bottles:", kBottlesField, 0, 12);
    b.Add(FieldType::kSubtotal, "Value by Wine:", kValueField, 1, 14);
    FormulaSlot& slot = table_.formula_table.slot(1);
    slot.subject = kCellar;
    slot.field = kValueField;
    slot.text.Assign("F2*F3");
    table_.formula_table.count = 1;
  }
  void WriteCellar() {
    const SubjectDefinition& s = table_.subject(kCellar);
    WriteTable(table_, {{kCellar, RecordText(s, {{1, "Merlot"}, {2, "120"}, {3, "1500"}})},
                        {kCellar, RecordText(s, {{1, "Rioja"}, {2, "390"}, {3, "2250"}})}});
  }
  static constexpr int kCellar = 6;  // in place of the Video Cassette Recordings
  static constexpr int kBottlesField = 2;
  static constexpr int kValueField = 4;
};

TEST_F(WineCellar, TotalsSumTheFormulaAndCountTheBottlesOnScreenAndInPrint) {
  WriteCellar();
  ASSERT_EQ(Run(OpenSubject(table_, "Wine Cellar")).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Value:"), "      1,800.00");  // 120 x 15.00
  EXPECT_EQ(ValueAfter("Total Value:"), "     10,575.00");
  EXPECT_EQ(ValueAfter("Total Bottles:"), "           510");
  EXPECT_EQ(ValueAfter("Value by Wine:"), "      1,800.00");

  KeyScript keys = OpenSubject(table_, "Wine Cellar");
  keys += {"F8", "p", "q"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string printed = Printed();
  for (std::string_view seen : {"Value:       1,800.00", "Value by Wine:       8,775.00",
                                "Total Value:      10,575.00", "Total Bottles:            510"}) {
    EXPECT_NE(printed.find(seen), std::string::npos) << seen << "\n" << printed;
  }
}

TEST_F(WineCellar, WithPrintPlacesOfItsOwnTheCountPrintsAsANumber) {
  SubjectDefinition& s = table_.subject(kCellar);
  for (int j = 1; j <= 7; ++j) {
    s.field(j).print_line = static_cast<uint8_t>(j);
    s.field(j).print_column = 1;
  }
  WriteCellar();
  KeyScript keys = OpenSubject(table_, "Wine Cellar");
  keys += {"F8", "p", "q"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string printed = Printed();
  EXPECT_NE(printed.find("Total Bottles::           510"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Total Value::       10,575.00"), std::string::npos) << printed;
}

// The printed form of a subject without print places keeps every value whole.
TEST_F(TypedAmounts, TheFormDrawnFromTheDataWindowPrintsEveryValueWhole) {
  const int art = SubjectIndex(table_, "Art, Jewelry & Collectibles");
  const std::string forty = "Description that is exactly forty chars.";
  ASSERT_EQ(forty.size(), 40u);
  const std::string comment = "Jewelry rider - reappraised 20";
  WriteTable(table_,
             {{insurance_, RecordText(table_.subject(insurance_), {{1, "Acme"}, {6, comment}})},
              {art, RecordText(table_.subject(art), {{1, "Brooch"}, {2, forty}})}});
  KeyScript keys = OpenSubject(table_, "Insurance Policies");
  keys += {"F8", "p", "q"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  keys = OpenSubject(table_, "Art, Jewelry & Collectibles");
  keys += {"F8", "p", "q"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string printed = Printed();
  for (const std::string& seen :
       {std::string("Company: Acme"), "Comment: " + comment, "Description: " + forty,
        std::string("Total Cost:           0.00"), std::string("Total Premium:           0.00")}) {
    EXPECT_NE(printed.find(seen), std::string::npos) << seen << "\n" << printed;
  }
  EXPECT_EQ(printed.find("::"), std::string::npos) << printed;
}

}  // namespace
}  // namespace thb

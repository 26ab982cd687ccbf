#include "main/core/data_window_find.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/field_type.h"

namespace thb {
namespace {

constexpr int kHousehold = 2;   // Location 1, Item 2, Serial 3, Description 4, Acquired 5,
                                // From 6, Cost 7, Value 8
constexpr int kPortfolio = 10;  // Investment Type (choice, "Fund") is field 5

// A record text with each given field's characters at its place, right-aligned in number and
// dollar fields as the data window stores them.
RecordText Text(const TableDefinitions& table, int subject,
                const std::map<int, std::string>& values) {
  std::string text(kRecordTextCapacity, ' ');
  const SubjectDefinition& s = table.subject(subject);
  for (const auto& [j, value] : values) {
    const FieldDefinition& f = s.field(j);
    const bool right = f.type == static_cast<uint8_t>(FieldType::kNumber) ||
                       f.type == static_cast<uint8_t>(FieldType::kDollar);
    text.replace(f.position - 1u + (right ? f.length - value.size() : 0), value.size(), value);
  }
  return RecordText(text);
}

RecordList ListOf(const TableDefinitions& table, int subject,
                  const std::vector<std::map<int, std::string>>& records) {
  RecordList list;
  for (const auto& values : records) {
    list.Append(Record{static_cast<uint8_t>(subject), Text(table, subject, values)});
  }
  return list;
}

class FindRecordTest : public testing::Test {
 protected:
  const TableDefinitions table_ = DefaultTable();
  const RecordList household_ =
      ListOf(table_, kHousehold,
             {{{1, "Kitchen"}, {2, "Toaster"}, {7, "1234"}},
              {{1, "Den"}, {2, "Lamp"}, {8, "123450"}, {5, "123188"}},
              {{1, "Hall"}, {2, "Caf\x82 M\x81ller mirror"}, {6, "(Toaster shop)"}},
              {{1, "Attic"}, {2, "Toaster"}}});
};

TEST_F(FindRecordTest, FindsTheFirstMatchAfterTheCurrentRecord) {
  const struct {
    size_t after;
    std::string text;
    size_t found;
  } cases[] = {
      {0, "toaster", 1},  // from the first record, case ignored
      {1, "toaster", 3},  // in a later field ("Acquired From") of a later record
      {3, "toaster", 4},
      {4, "toaster", 1},  // wrapping past the last
      {1, "TOASTER", 3},
      {2, "kitchen", 1},   // wrapping to an earlier record
      {1, "Kitchen", 1},   // the current record itself comes last
      {0, "1,234.50", 2},  // a dollar value as the data window shows it
      {0, "1234.50", 0},   //   not as it is stored
      {0, "12.34", 1},
      {0, "12/31/88", 2},           // a date through its picture
      {0, "CAF\x90 M\x9ALLER", 3},  // code page letters: "É" finds "é", "Ü" finds "ü"
      {0, "zebra", 0},
      {0, "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindRecord(table_, kHousehold, household_, c.after, c.text), c.found)
        << "\"" << c.text << "\" after " << c.after;
  }
}

TEST_F(FindRecordTest, AnEmptySubjectFindsNothing) {
  EXPECT_EQ(FindRecord(table_, kHousehold, RecordList(), 0, "toaster"), 0u);
}

TEST_F(FindRecordTest, AChoiceIsFoundByItsEntrysText) {
  // Entries of "Fund": " ", "Bond Fund", "Cert of Deposit", "Mutual Fund", ...
  const RecordList list =
      ListOf(table_, kPortfolio, {{{1, "Savings"}, {5, "\x03"}}, {{1, "Growth"}, {5, "\x04"}}});
  EXPECT_EQ(FindRecord(table_, kPortfolio, list, 0, "cert of"), 1u);
  EXPECT_EQ(FindRecord(table_, kPortfolio, list, 0, "mutual"), 2u);
  EXPECT_EQ(FindRecord(table_, kPortfolio, list, 0, "\x03"), 0u) << "not by its stored byte";
  EXPECT_EQ(ShownFieldValue(table_, kPortfolio, 5, list[0].text), "Cert of Deposit");
}

TEST(FoldedCaseTest, FoldsTheCodePagesPairsOfLetters) {
  EXPECT_EQ(FoldedCase("AbZ \x80\x9A\x90\x8E\x8F\x92\x99\xA5\xE4\xE8"),
            "abz \x87\x81\x82\x84\x86\x91\x94\xA4\xE5\xED");
  EXPECT_EQ(FoldedCase("\x83\xE1[@"), "\x83\xE1[@") << "letters without a pair and signs stay";
}

}  // namespace
}  // namespace thb

// What each column of a line of the layout editor shows.
#include "main/defaults/definition_screen.h"

#include <gtest/gtest.h>

#include "table/choice_table.h"
#include "table/subject_definition.h"

namespace thb {
namespace {

// `field` is the definition put on the line, and `shown` holds the exact cells, padding included.
struct ColumnCase {
  const char* name;
  FieldDefinition field;
  int column;
  std::string shown;
};

// The numbers differ from one another, so a column that read the wrong member would show a wrong
// value. `second` is the menu number for a choice and the break field for a subtotal.
FieldDefinition Field(uint8_t type, uint8_t length, uint8_t second = 0) {
  FieldDefinition field;
  field.type = type;
  field.length = length;
  field.second = second;
  field.sequence = 7;
  field.position = 31;
  field.screen_row = 4;
  field.screen_column = 41;
  field.print_flag = 'H';
  field.print_line = 120;
  field.print_column = 5;
  field.title.Assign("Price:");
  return field;
}

TEST(DefinitionScreenTest, EachColumnShowsItsValueInItsCells) {
  const ColumnCase cases[] = {
      {"sequence", Field(8, 6), kSequenceColumn, " 7"},
      {"title padded", Field(8, 6), kTitleColumn, "Price:              "},
      {"type by name", Field(8, 6), kTypeColumn, "dollar         "},
      {"choice with its menu", Field(10, 1, 2), kTypeColumn, "C-Keogh/IRA    "},
      {"choice without a menu", Field(10, 1, 0), kTypeColumn, "choice         "},
      {"subtotal and its break field", Field(2, 3, 12), kTypeColumn, "subtotal   F12 "},
      {"an unknown type counts as none: blank", Field(11, 3), kTypeColumn, std::string(15, ' ')},
      {"length", Field(8, 6), kLengthColumn, " 6"},
      {"a length too large for its cells", Field(4, 200), kLengthColumn, "**"},
      {"position", Field(8, 6), kPositionColumn, " 31"},
      {"screen row", Field(8, 6), kScreenRowColumn, " 4"},
      {"screen column", Field(8, 6), kScreenColumnColumn, "41"},
      {"print flag", Field(8, 6), kPrintFlagColumn, "H"},
      {"print line", Field(8, 6), kPrintLineColumn, "120"},
      {"print column", Field(8, 6), kPrintColumnColumn, "  5"},
      {"a line of type none is blank", Field(0, 6), kTitleColumn, std::string(20, ' ')},
  };
  // Two named menus make the number matter: a choice whose second value is 2 must show the second
  // name, not the first.
  ChoiceTable choices;
  choices.name(1).Assign("Fund");
  choices.name(2).Assign("Keogh/IRA");
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    SubjectDefinition subject;
    subject.field(3) = c.field;
    const std::string shown = ColumnText(subject, choices, 3, c.column);
    EXPECT_EQ(shown, c.shown);
    // Blank results are held to the full column width too.
    EXPECT_EQ(shown.size(), static_cast<size_t>(PlaceOfColumn(c.column).width));
  }
}

// The width given to EntryText is a minimum: 200 in two cells keeps its three digits, where the
// column display shows stars. TypedNumber drops other characters and joins the digits, so "1.5"
// gives 15, and it stops at its limit for larger numbers.
TEST(DefinitionScreenTest, EntriesStartFromEveryDigitAndTakeOnlyDigits) {
  EXPECT_EQ(EntryText(5, 2), " 5");
  EXPECT_EQ(EntryText(200, 2), "200");
  EXPECT_EQ(TypedNumber(" 42"), 42);
  EXPECT_EQ(TypedNumber("  "), 0);
  EXPECT_EQ(TypedNumber("1.5"), 15);
  EXPECT_EQ(TypedNumber("99999"), kTypedNumberLimit);
}

}  // namespace
}  // namespace thb

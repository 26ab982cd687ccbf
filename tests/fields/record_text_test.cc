// The record text an entry builds from its fields' values, and what each field keeps of them.
#include "fields/record_text.h"

#include <gtest/gtest.h>

#include <string>

#include "table/field_type.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

// A text at 1..4, a dollar at 5..10, a choice (menu 1) at 11, a subtotal of field 2 broken by
// field 1, an accumulator of field 2, a formula, a number at 12..14.
class RecordTextTest : public ::testing::Test {
 protected:
  RecordTextTest() {
    SubjectBuilder fields(subject_);
    fields.Add(FieldType::kText, "Room:", 4);
    fields.Add(FieldType::kDollar, "Cost:", 6);
    fields.Add(FieldType::kChoice, "Kind:", 1, 1);
    fields.Add(FieldType::kSubtotal, "By room:", 2, 1);
    fields.Add(FieldType::kAccumulator, "All:", 2);
    fields.Add(FieldType::kFormula, "F:", 1);
    fields.Add(FieldType::kNumber, "N:", 3);
  }
  const SubjectDefinition& Subject() const { return subject_; }
  SubjectDefinition subject_;
};

TEST_F(RecordTextTest, ShortRecordTextsGiveShortValuesAndNeverReadPastTheText) {
  RecordText text;
  text.Assign("Ha");
  EXPECT_EQ(FieldCharacters(Subject(), 1, text), "Ha");
  EXPECT_EQ(FieldCharacters(Subject(), 2, text), "");
}

TEST_F(RecordTextTest, EnteredValuesKeepWhatTheRecordStores) {
  const struct {
    int field;
    std::string returned;
    std::string kept;
  } cases[] = {
      {2, "      1250", "  1250"},  // the rightmost six of the dollar editor's ten
      {7, "  123456789", "789"},    // digits beyond the length on the left are lost
      {7, "12", "12"},
      {3, std::string("\x01\x03", 2), "\x03"},
      {3, std::string("\x01\x00", 2), " "},  // nothing chosen stays a blank
      {1, "Hal ", "Hal "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryValueOf(Subject(), c.field, c.returned), c.kept) << "field " << c.field;
  }
}

TEST_F(RecordTextTest, TheBuiltTextHoldsTheDataFieldsAtTheirPositionsAndBlanksElsewhere) {
  EntryValues values;
  values[0] = "Den ";
  values[1] = "   500";
  values[2] = "\x01";
  values[3] = "ignored: a subtotal stores nothing";
  values[6] = "  7";
  const RecordText built = BuildRecordText(Subject(), values);
  EXPECT_EQ(built.view(), "Den    500\x01  7" + std::string(240, ' '));

  // A damaged definition reaching past character 254 stores only what fits.
  subject_.field(1).position = 252;
  values[0] = "ABCDEF";
  const RecordText cut = BuildRecordText(Subject(), values);
  EXPECT_EQ(cut.length(), kRecordTextCapacity);
  EXPECT_EQ(cut.view().substr(251), "ABC");
}

TEST_F(RecordTextTest, AValueLongerThanItsFieldStopsAtTheFieldsEnd) {
  // Whatever a routine hands back, the characters of the fields after it stay theirs.
  EntryValues values;
  values[0] = "Denmark";  // a text of four
  values[6] = "  7abc";   // the last field: nothing behind it either
  const RecordText built = BuildRecordText(Subject(), values);
  EXPECT_EQ(built.view(), "Denm" + std::string(7, ' ') + "  7" + std::string(240, ' '));
}

}  // namespace
}  // namespace thb

// Formula values as the data window computes them for the record it shows: totals over the
// subject (a subtotal by the record's own group), each field seeing only those before it.
#include "fields/computed_fields.h"

#include <gtest/gtest.h>

#include "table/field_type.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

FieldDefinition Field(FieldType type, uint8_t length, uint8_t position, uint8_t second = 0) {
  FieldDefinition field;
  field.type = static_cast<uint8_t>(type);
  field.length = length;
  field.position = position;
  field.second = second;
  return field;
}

TEST(ComputedFieldsTest, FormulasReadTheTotalsAndTheFieldsBeforeThem) {
  TableDefinitions table;
  SubjectDefinition& subject = table.subject(0);
  subject.field(1) = Field(FieldType::kText, 1, 1);         // the group
  subject.field(2) = Field(FieldType::kDollar, 5, 2);       // summed
  subject.field(3) = Field(FieldType::kSubtotal, 2, 0, 1);  // field 2 by field 1
  subject.field(4) = Field(FieldType::kAccumulator, 2, 0);  // field 2 over all
  subject.field(5) = Field(FieldType::kFormula, 1, 0);      // slot 1
  subject.field(6) = Field(FieldType::kFormula, 2, 0);      // slot 2: reads field 7
  subject.field(7) = Field(FieldType::kNumber, 3, 7);
  table.formula_table.slot(1).text.Assign("F3*100+F4");
  table.formula_table.slot(2).text.Assign("F7+F5");
  RecordList records;
  for (const char* text : {"A  100", "A  250", "B    5"}) {
    records.Append(testing::MakeRecord(0, std::string(text) + "  9"));
  }
  ComputedFields computed(table, 0, records);
  EXPECT_DOUBLE_EQ(computed.Compute(records[0]).Get(5), 353.55);  // 3.50 * 100 + 3.55
  EXPECT_DOUBLE_EQ(computed.Compute(records[2]).Get(5), 8.55);    // 0.05 * 100 + 3.55
  // Field 7 comes after the formula that reads it: it is still 0 there.
  EXPECT_DOUBLE_EQ(computed.Compute(records[2]).Get(6), 8.55);
  EXPECT_DOUBLE_EQ(computed.Compute(records[2]).Get(7), 9);
}

}  // namespace
}  // namespace thb

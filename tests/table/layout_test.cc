// The records' byte layouts: every byte of every record survives decode and encode, and the
// named fields sit at their offsets.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "table/choice_table.h"
#include "table/field_definition.h"
#include "table/formula_table.h"
#include "table/printer_codes.h"
#include "table/record.h"
#include "table/subject_definition.h"
#include "table/window_descriptor.h"

namespace thb {
namespace {

// Pins the fixed byte images of the table's types from two sides. Random bytes go through a type's
// DecodeFrom and EncodeTo and must come back unchanged, which shows that nothing is lost but not
// where a field sits. The offset tests therefore set known values in a fresh object, encode it and
// compare bytes at known places. Two tests, on menu entries and on field text, call accessors and
// encode nothing. Seeds are fixed numbers, so a failing input can be made again.
std::vector<uint8_t> RandomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(generator));
  return bytes;
}

template <typename T>
void ExpectEveryByteRoundTrips() {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // Random input also holds values such as a length byte above its string's capacity, so
    // DecodeFrom has to keep bytes as they are and not correct them.
    std::vector<uint8_t> in = RandomBytes(T::kSize, seed);
    // The 0xEE fill makes a byte that EncodeTo skips differ from the input, unless the input
    // happens to hold 0xEE there; twenty seeds make that next to impossible.
    std::vector<uint8_t> out(T::kSize, 0xEE);
    T::DecodeFrom(in.data()).EncodeTo(out.data());
    ASSERT_EQ(out, in) << "seed " << seed;
  }
}

TEST(LayoutTest, EveryByteRoundTrips) {
  ExpectEveryByteRoundTrips<FieldDefinition>();
  ExpectEveryByteRoundTrips<SubjectDefinition>();
  ExpectEveryByteRoundTrips<WindowDescriptor>();
  ExpectEveryByteRoundTrips<WindowSetup>();
  ExpectEveryByteRoundTrips<ChoiceTable>();
  ExpectEveryByteRoundTrips<PrinterCodes>();
  ExpectEveryByteRoundTrips<FormulaTable>();
  ExpectEveryByteRoundTrips<Record>();
}

TEST(LayoutTest, FieldDefinitionOffsets) {
  FieldDefinition field;
  // The ten numbers all differ, so two fields that change places cannot cancel out in the
  // comparison.
  field.type = 8;
  field.screen_row = 6;
  field.screen_column = 2;
  field.length = 10;
  field.second = 3;
  field.sequence = 4;
  field.position = 51;
  field.print_flag = 'X';
  field.print_line = 7;
  field.print_column = 9;
  field.title.Assign("Cost:");
  std::vector<uint8_t> bytes(FieldDefinition::kSize);
  field.EncodeTo(bytes.data());
  // Ten single bytes, the title's length 5, its five letters and 15 unused places: 10 + 1 + 20 =
  // 31 bytes. The unused places are compared too and must be zero.
  const std::vector<uint8_t> expected = {8,   6,   2,   10,  3,   4, 51, 'X', 7, 9, 5,
                                         'C', 'o', 's', 't', ':', 0, 0,  0,   0, 0, 0,
                                         0,   0,   0,   0,   0,   0, 0,  0,   0};
  EXPECT_EQ(bytes, expected);
}

TEST(LayoutTest, BlankDefinitionIsZeroButItsPrintFlag) {
  // Filled with 0xEE so that a byte left unwritten cannot pass for a zero.
  std::vector<uint8_t> bytes(FieldDefinition::kSize, 0xEE);
  FieldDefinition::Blank().EncodeTo(bytes.data());
  std::vector<uint8_t> expected(FieldDefinition::kSize, 0);
  expected[FieldDefinition::kPrintFlagOffset] = ' ';
  EXPECT_EQ(bytes, expected);
}

TEST(LayoutTest, SubjectFieldJStartsAt42Plus31TimesJMinus1) {
  SubjectDefinition subject;
  subject.title.Assign("Books");
  subject.free_flag = 1;
  // The last field is used because a wrong size for one field adds up over the 17 in front of it.
  subject.field(18).type = 4;
  subject.field(18).title.Assign("Last");
  std::vector<uint8_t> bytes(SubjectDefinition::kSize);
  subject.EncodeTo(bytes.data());
  EXPECT_EQ(bytes[0], 5);
  EXPECT_EQ(bytes[1], 'B');
  EXPECT_EQ(bytes[41], 1);
  // The title takes 1 + 40 bytes and the free flag sits at 41, so field 1 starts at 42 and field
  // 18 at 42 + 527 = 569. Its title's length is 10 bytes further on.
  const size_t field18 = 42 + 31 * 17;
  EXPECT_EQ(bytes[field18], 4);
  EXPECT_EQ(bytes[field18 + 10], 4);
  EXPECT_EQ(bytes[field18 + 11], 'L');
}

TEST(LayoutTest, ChoiceEntriesStartBehindTheTwelveNames) {
  ChoiceTable table;
  table.name(12).Assign("Z");
  table.entry(1).menu = 3;
  table.entry(1).code.Assign("A");
  table.entry(1).text.Assign("None");
  table.entry(100).menu = 12;
  std::vector<uint8_t> bytes(ChoiceTable::kSize);
  table.EncodeTo(bytes.data());
  // A name takes 21 bytes, its length and 20 characters. The twelfth starts at 11 * 21 = 231 and
  // the entries at 12 * 21 = 252.
  EXPECT_EQ(bytes[11 * 21], 1);
  EXPECT_EQ(bytes[11 * 21 + 1], 'Z');
  // An entry is 24 bytes: the menu number, the code's length and single character, then the text
  // with its length in front. Entry 100 starts at 252 + 99 * 24 = 2628.
  EXPECT_EQ(bytes[252], 3);
  EXPECT_EQ(bytes[253], 1);
  EXPECT_EQ(bytes[254], 'A');
  EXPECT_EQ(bytes[255], 4);
  EXPECT_EQ(bytes[256], 'N');
  EXPECT_EQ(bytes[252 + 99 * 24], 12);
}

TEST(LayoutTest, MenuEntriesAreTheSlotsCarryingItsNumberInSlotOrder) {
  ChoiceTable table;
  table.name(2).Assign("Two");
  // Slot 7 is filled before slot 3, so the expected 3, 7 can only come from slot order and not
  // from the order of assignment.
  table.entry(7).menu = 2;
  table.entry(3).menu = 2;
  table.entry(5).menu = 1;
  EXPECT_EQ(table.EntriesOf(2), (std::vector<int>{3, 7}));
  // A menu without a name is not in use, whatever slots carry its number.
  EXPECT_TRUE(table.MenuInUse(2));
  EXPECT_FALSE(table.MenuInUse(1));
}

TEST(LayoutTest, BuiltInPrinterCodesAreTheEpsonOnes) {
  std::vector<uint8_t> bytes(PrinterCodes::kSize);
  PrinterCodes::BuiltIn().EncodeTo(bytes.data());
  // Two single bytes, then nine codes of five bytes each, a length and four places, 47 in all. The
  // length decides what belongs to a code: the first 0 of underline cancel is its third byte, the
  // second one only padding.
  const std::vector<uint8_t> expected = {55, 80,                   //
                                         2,  27,  64,  0,   0,     // reset
                                         1,  12,  0,   0,   0,     // form feed
                                         1,  14,  0,   0,   0,     // enlarged set
                                         1,  20,  0,   0,   0,     // enlarged cancel
                                         1,  15,  0,   0,   0,     // condensed set
                                         1,  18,  0,   0,   0,     // condensed cancel
                                         3,  27,  45,  1,   0,     // underline set
                                         3,  27,  45,  0,   0,     // underline cancel
                                         4,  '0', '0', '0', '0'};  // general setup
  EXPECT_EQ(bytes, expected);
}

TEST(LayoutTest, RecordFieldTextIsCutAtTheUsedLength) {
  Record record;
  record.text.Assign("ABCDEFGH");
  // Positions count from 1, so four characters from 3 on are C to F. From 7 on only two of the ten
  // asked for are left.
  EXPECT_EQ(record.FieldText(3, 4), "CDEF");
  EXPECT_EQ(record.FieldText(7, 10), "GH");
  // Position 9 is just behind the eight characters and 0 lies before the first; both give an empty
  // text.
  EXPECT_EQ(record.FieldText(9, 2), "");
  EXPECT_EQ(record.FieldText(0, 2), "");
}

}  // namespace
}  // namespace thb

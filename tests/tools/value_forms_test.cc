// The value forms of exported files, field type by field type: what the export writes for the
// characters a record holds, and what the import makes of what people write.
#include "tools/value_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "table/default_table.h"
#include "table/field_type.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

// Checks the conversion between the characters a record stores and the text used in exported
// files, in both directions. The cases sit in tables: the export test turns characters into a
// value, the import test turns a value back into characters, and the refusal test expects no
// result but a reason. Field builds the single field definition that each case needs, and for a
// choice field its second argument selects the menu. The menus come from the default table, so the
// expected entries depend on that table's contents.
FieldDefinition Field(FieldType type, uint8_t length, uint8_t second = 0) {
  return SubjectBuilder::FieldOf(type, length, second, 1);
}

// One pair used in both directions. The characters are code page 437 bytes padded with blanks to
// the field's length; the value is UTF-8 text without that padding. Export goes from characters to
// value, import from value to characters.
struct Case {
  FieldType type;
  uint8_t length;
  std::string characters;
  std::string value;
};

TEST(ValueFormsTest, ExportWritesWhatTheDataWindowShowsWithAmountsAsPlainNumerals) {
  const ChoiceTable choices = DefaultTable().choice_table;
  // Dollar digits count cents and any point among them is ignored: "    123456" gives 1234.56, and
  // "12.5" is the digits 125, so 1.25. Characters without any digit give 0.00, but an all-blank
  // field gives an empty value, which keeps "nothing entered" apart from zero. Text loses its
  // trailing blanks and keeps the leading ones. Half-filled dates and phone numbers show the
  // punctuation up to where the digits stop.
  const Case cases[] = {
      {FieldType::kText, 10, "  Lamp    ", "  Lamp"},
      {FieldType::kText, 6, "M\x81ller", "Müller"},
      {FieldType::kText, 3, "\x01\xE1\xFF", "☺ß\u00A0"},
      {FieldType::kDate, 6, "123188", "12/31/88"},
      {FieldType::kDate, 6, "1231  ", "12/31/"},
      {FieldType::kDate, 6, "12318 ", "12/31/8"},
      {FieldType::kDate, 6, "      ", ""},
      {FieldType::kMonthYear, 4, "0695", "06/95"},
      {FieldType::kMonthYear, 4, "06  ", "06/"},
      {FieldType::kPhone, 10, "2125551234", "(212) 555-1234"},
      {FieldType::kPhone, 10, "21255     ", "(212) 55"},
      {FieldType::kPhone, 10, "          ", ""},
      {FieldType::kNumber, 9, "    12345", "12345"},
      {FieldType::kNumber, 9, "        5", "5"},
      {FieldType::kNumber, 9, "      007", "7"},
      {FieldType::kNumber, 9, "         ", ""},
      {FieldType::kDollar, 10, "    123456", "1234.56"},
      {FieldType::kDollar, 10, "         5", "0.05"},
      {FieldType::kDollar, 10, "         0", "0.00"},
      {FieldType::kDollar, 10, "     12.50", "12.50"},
      {FieldType::kDollar, 10, "      12.5", "1.25"},         // as the screen reads it
      {FieldType::kDollar, 10, "9999999999", "99999999.99"},  // beyond the picture's digits
      {FieldType::kDollar, 12, "123456789012", "1234567890.12"},
      {FieldType::kDollar, 10, "        ab", "0.00"},
      {FieldType::kDollar, 10, "          ", ""},
      {FieldType::kChoice, 1, "\x02", "Bond Fund"},
      {FieldType::kChoice, 1, "\x01", " "},  // the blank first entry keeps its blank
      {FieldType::kChoice, 1, " ", ""},      // nothing chosen
      {FieldType::kChoice, 1, "\x09", ""},   // beyond the menu: shown as blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FieldTypeName(static_cast<uint8_t>(c.type))) + " " + c.characters);
    // The 1 makes choice fields use menu 1, "Fund". The other types get it too, and their expected
    // values do not depend on it.
    EXPECT_EQ(ExportedValue(Field(c.type, c.length, 1), choices, c.characters), c.value);
  }
}

TEST(ValueFormsTest, ComputedValuesHaveTwoDecimalsAsTheDataWindowRoundsThem) {
  EXPECT_EQ(ExportedComputedValue(6.428571), "6.43");
  EXPECT_EQ(ExportedComputedValue(-1234.56), "-1234.56");
  // A small negative amount that rounds to zero must not keep its minus sign.
  EXPECT_EQ(ExportedComputedValue(-0.004), "0.00");
  EXPECT_EQ(ExportedComputedValue(0.05), "0.05");
  // Large results are written out in full, with neither an exponent nor thousands separators.
  EXPECT_EQ(ExportedComputedValue(25000000), "25000000.00");
}

TEST(ValueFormsTest, ImportReadsTheFormsPeopleWriteIntoTheCharactersTheEditorsStore) {
  const ChoiceTable choices = DefaultTable().choice_table;
  // Numbers and amounts are stored right-aligned. A dollar value is filled up to two decimals and
  // loses its point: "1.5" becomes 150, and "1.2500" becomes 125 because only zeros are dropped.
  // Dates are filled to two digits per part and keep the last two digits of the year, so "1/5/88"
  // becomes 010588. A menu entry matches regardless of case and outer blanks, or by its letter, so
  // "c" is entry 3. A single blank is the blank first entry, while an empty value means nothing
  // chosen.
  const Case cases[] = {
      {FieldType::kText, 10, "Lamp      ", "Lamp"},
      {FieldType::kText, 4, "Lamp", "Lamp     "},  // trailing blanks are padding
      {FieldType::kText, 6, "M\x81ller", "Müller"},
      {FieldType::kText, 2, "\xE1\xE1", "ßβ"},  // a look-alike as well
      {FieldType::kText, 3, "   ", ""},
      {FieldType::kDate, 6, "123188", "12/31/88"},
      {FieldType::kDate, 6, "010588", "1/5/88"},
      {FieldType::kDate, 6, "123188", "12/31/1988"},
      {FieldType::kDate, 6, "123188", "123188"},
      {FieldType::kDate, 6, "123188", "1988-12-31"},
      {FieldType::kDate, 6, "022988", "02/29/88"},
      {FieldType::kDate, 6, "1231  ", "12/31/"},
      {FieldType::kDate, 6, "123   ", "12/3"},  // partly typed, as the data window shows it
      {FieldType::kDate, 6, "      ", " "},
      {FieldType::kMonthYear, 4, "0695", "6/95"},
      {FieldType::kMonthYear, 4, "0695", "1995-06"},
      {FieldType::kMonthYear, 4, "06  ", "06/"},
      {FieldType::kNumber, 6, " 12345", "12,345"},
      {FieldType::kNumber, 6, "     7", "007"},
      {FieldType::kNumber, 6, "    12", "12.00"},
      {FieldType::kNumber, 6, "     0", "0"},
      {FieldType::kNumber, 6, "      ", ""},
      {FieldType::kDollar, 10, "    123456", "$1,234.56"},
      {FieldType::kDollar, 10, "    123400", "1234"},
      {FieldType::kDollar, 10, "       150", "1.5"},
      {FieldType::kDollar, 10, "        50", ".50"},
      {FieldType::kDollar, 10, "       500", "$ 5."},
      {FieldType::kDollar, 10, "         0", "0.00"},
      {FieldType::kDollar, 10, "       125", "1.2500"},
      {FieldType::kDollar, 10, "9999999999", "99999999.99"},
      {FieldType::kPhone, 10, "2125551234", "(212) 555-1234"},
      {FieldType::kPhone, 10, "2125551234", "212.555.1234"},
      {FieldType::kPhone, 10, "21255     ", "(212) 55"},
      {FieldType::kPhone, 10, "          ", ""},
      {FieldType::kChoice, 1, "\x02", "Bond Fund"},
      {FieldType::kChoice, 1, "\x02", "  bond fund "},
      {FieldType::kChoice, 1, "\x03", "c"},
      {FieldType::kChoice, 1, "\x01", " "},
      {FieldType::kChoice, 1, " ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FieldTypeName(static_cast<uint8_t>(c.type))) + " " + c.value);
    std::string reason;
    const std::optional<std::string> characters =
        ImportedCharacters(Field(c.type, c.length, 1), choices, c.value, &reason);
    // Stops before the optional is dereferenced without a value, and prints the reason for the
    // refusal. A failure here ends the whole test, so later cases do not run.
    ASSERT_TRUE(characters.has_value()) << reason;
    EXPECT_EQ(*characters, c.characters);
  }
}

TEST(ValueFormsTest, ImportRefusesWhatTheFieldCannotHoldAndSaysWhy) {
  const ChoiceTable choices = DefaultTable().choice_table;
  // A limit applies to the stored digits: "12345.00" is 1234500, seven digits for a field of six.
  // A number field stops at nine digits even when it is longer, as the case of length 12 shows.
  // February 29 is refused for '89 but accepted for '88, a leap year, in the import test. "1.005"
  // is refused because cutting it to two decimals would change the amount, unlike "1.2500".
  const struct {
    FieldType type;
    uint8_t length;
    std::string value;
    std::string reason;
  } cases[] = {
      {FieldType::kText, 4, "Lamps", "is 5 characters long; the field holds 4"},
      {FieldType::kText, 9, "tab\there", "holds a tab, which a field cannot store"},
      {FieldType::kText, 9, "€", "holds \"€\" (U+20AC), which code page 437 lacks"},
      {FieldType::kDate, 6, "13/45/88", "is not a date: there is no month 13"},
      {FieldType::kDate, 6, "04/31/88", "is not a date: there is no day 31 in April"},
      {FieldType::kDate, 6, "02/29/89", "is not a date: there is no day 29 in February of '89"},
      {FieldType::kDate, 6, "1234567", "has 7 digits; a date here has at most 6"},
      {FieldType::kDate, 6, "12/31/88/1", "is not a date in the form MM/DD/YY"},
      {FieldType::kDate, 6, "/31/88", "is not a date in the form MM/DD/YY"},
      {FieldType::kDate, 6, "Dec 31", "is not a date (write MM/DD/YY, MMDDYY or YYYY-MM-DD)"},
      {FieldType::kMonthYear, 4, "13/95", "is not a date: there is no month 13"},
      {FieldType::kNumber, 6, "-5", "is negative; a number field holds none"},
      {FieldType::kNumber, 6, "1.5", "has decimals; a number field holds whole numbers"},
      {FieldType::kNumber, 6, "1,23", "is not a whole number"},
      {FieldType::kNumber, 6, "1e3", "is not a whole number"},
      {FieldType::kNumber, 3, "1234", "has 4 digits; the field holds at most 3"},
      {FieldType::kNumber, 12, "1234567890", "has 10 digits; the field holds at most 9"},
      {FieldType::kDollar, 10, "12a", "is not an amount"},
      {FieldType::kDollar, 10, "$", "is not an amount"},
      {FieldType::kDollar, 10, "-5.00", "is negative; a dollar field holds no negative amounts"},
      {FieldType::kDollar, 10, "1.005", "has more than two decimals"},
      {FieldType::kDollar, 6, "12345.00", "has 7 digits; the field holds at most 6"},
      {FieldType::kPhone, 10, "212-555-12345", "has 11 digits; a phone number has 10"},
      {FieldType::kPhone, 10, "call 555", "is not a phone number"},
      {FieldType::kChoice, 1, "Bonds", "is not an entry of the menu \"Fund\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A new string for each case, so that a refusal without a reason cannot pass with the text of
    // the case before.
    std::string reason;
    EXPECT_FALSE(ImportedCharacters(Field(c.type, c.length, 1), choices, c.value, &reason));
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix:
    // the reason may go on after the expected words.
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
  }
  std::string reason;
  // Stands outside the table because the loop passes menu 1 for each case. Here the field names
  // menu 9, which is empty, so the message blames the field's menu and not the value.
  EXPECT_FALSE(ImportedCharacters(Field(FieldType::kChoice, 1, 9), choices, "A", &reason));
  EXPECT_EQ(reason, "cannot be chosen: the field's choice menu 9 has no entries");
}

}  // namespace
}  // namespace thb

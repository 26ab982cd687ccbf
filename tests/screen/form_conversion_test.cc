// Form conversions: edited text to each type's value and range, variables to text, and the
// store into the variable.
#include "screen/form_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace thb {
namespace {

// Only the type varies between callers. The variable is left unset, so a test that loads or stores
// has to point it at its own local first. The limit of 8 does not hold back number conversion: the
// eleven characters of "-2147483648" still convert.
FormField FieldOf(FormFieldType type) {
  FormField field;
  field.type = type;
  field.width = 8;
  field.max_length = 8;
  return field;
}

// Each type is tried at its limits and one step beyond, so a bound that is off by one shows up. A
// sign with no digits, an empty text and a trailing letter are invalid rather than 0 or a partial
// number. The twenty nines exceed even 64 bits, so the conversion has to notice overflow while
// reading instead of wrapping into range.
TEST(FormConversionTest, IntegersConvertWithinTheirTypesRange) {
  struct Case {
    FormFieldType type;
    std::string text;
    std::optional<int32_t> value;  // nothing: the text is invalid
  };
  const Case cases[] = {
      {FormFieldType::kByte, "255", 255},
      {FormFieldType::kByte, "256", std::nullopt},
      {FormFieldType::kByte, "-1", std::nullopt},
      {FormFieldType::kByte, "0", 0},
      {FormFieldType::kByte, "+5", 5},
      {FormFieldType::kByte, "", std::nullopt},
      {FormFieldType::kByte, "1a", std::nullopt},
      {FormFieldType::kByte, "-", std::nullopt},
      {FormFieldType::kWord, "65535", 65535},
      {FormFieldType::kWord, "65536", std::nullopt},
      {FormFieldType::kShortInt, "-128", -128},
      {FormFieldType::kShortInt, "-129", std::nullopt},
      {FormFieldType::kShortInt, "127", 127},
      {FormFieldType::kShortInt, "128", std::nullopt},
      {FormFieldType::kInteger, "-32768", -32768},
      {FormFieldType::kInteger, "-32769", std::nullopt},
      {FormFieldType::kInteger, "32767", 32767},
      {FormFieldType::kLongInt, "-2147483648", INT32_MIN},
      {FormFieldType::kLongInt, "2147483647", INT32_MAX},
      {FormFieldType::kLongInt, "2147483648", std::nullopt},
      {FormFieldType::kLongInt, "99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<FormValue> value = ConvertFieldText(FieldOf(c.type), c.text);
    // This must be an ASSERT: past it, a converted value also means the case has an expected one,
    // so reading *c.value below is valid.
    ASSERT_EQ(value.has_value(), c.value.has_value())
        << "type " << static_cast<int>(c.type) << " text '" << c.text << "'";
    if (value) {
      EXPECT_EQ(value->integer, *c.value) << "text '" << c.text << "'";
    }
  }
}

// A real needs at least one digit, and an exponent mark needs digits after it. 1e999 is beyond
// what a double holds and is invalid, not infinity.
TEST(FormConversionTest, RealsTakeDecimalAndExponentFormsOnly) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1250.5", 1250.5},
      {"-0.25", -0.25},
      {"1.5E3", 1500},
      {"2e-2", 0.02},
      {"+7", 7},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e999", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<FormValue> value = ConvertFieldText(FieldOf(FormFieldType::kReal), c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << "text '" << c.text << "'";
    if (value) {
      EXPECT_DOUBLE_EQ(value->real, *c.value) << "text '" << c.text << "'";
    }
  }
}

// The arguments are value, width and decimals. With two decimals 12345678.9 needs eleven
// characters, so at width 8 it turns to exponent form; -1 decimals asks for that form directly.
// The digits after the point there are the width less 7: one at width 8, three at 10, ten at 17. A
// column stays reserved for the sign, so the positive text is one shorter than the width and the
// negative one fills it.
TEST(FormConversionTest, ARealIsShownInExponentFormWhenItDoesNotFit) {
  EXPECT_EQ(RealText(12345678.9, 8, 2), "1.2E+07");
  EXPECT_EQ(RealText(-12345678.9, 8, 2), "-1.2E+07");
  EXPECT_EQ(RealText(1250.5, 8, 2), "1250.50");
  EXPECT_EQ(RealText(3.14159, 10, -1), "3.142E+00");
  EXPECT_EQ(RealText(42, 5, 0), "42");
  EXPECT_EQ(RealText(0.5, 17, -1), "5.0000000000E-01");
}

// The field's type, not the variable's, decides the text: both kByte and kChar point at a uint8_t,
// yet one loads as "200" and the other as "Q".
TEST(FormConversionTest, VariablesLoadAsTheFieldShowsThem) {
  uint8_t byte = 200;
  int16_t integer = -32768;
  double real = 12345678.9;
  uint8_t ch = 'Q';
  std::string text = "hello";
  FormField field = FieldOf(FormFieldType::kByte);
  field.variable = &byte;
  EXPECT_EQ(LoadFieldText(field), "200");
  field = FieldOf(FormFieldType::kInteger);
  field.variable = &integer;
  EXPECT_EQ(LoadFieldText(field), "-32768");
  field = FieldOf(FormFieldType::kReal);
  field.decimals = 2;
  field.variable = &real;
  EXPECT_EQ(LoadFieldText(field), "1.2E+07");
  field = FieldOf(FormFieldType::kChar);
  field.variable = &ch;
  EXPECT_EQ(LoadFieldText(field), "Q");
  field = FieldOf(FormFieldType::kText);
  // The accessor stands in for a pointer: loading calls the first function, and the second takes a
  // text to store. Both capture the local by reference, so it has to outlive the field's use.
  field.variable =
      TextAccessor{[&text] { return text; }, [&text](std::string_view t) { text = t; }};
  EXPECT_EQ(LoadFieldText(field), "hello");
  // A field without a variable loads as an empty text.
  field.variable = std::monostate{};
  EXPECT_EQ(LoadFieldText(field), "");
}

// Each value goes through conversion and then the store, as an edit does it. Dereferencing the
// conversion's result is valid only because these texts all convert.
TEST(FormConversionTest, StoringWritesTheTypesWidthAndCutsTextsToTheMaximumLength) {
  uint8_t byte = 0;
  FormField field = FieldOf(FormFieldType::kByte);
  field.variable = &byte;
  StoreFieldValue(field, *ConvertFieldText(field, "255"));
  EXPECT_EQ(byte, 255);

  int8_t shortint = 0;
  field = FieldOf(FormFieldType::kShortInt);
  field.variable = &shortint;
  StoreFieldValue(field, *ConvertFieldText(field, "-128"));
  EXPECT_EQ(shortint, -128);

  std::string text;
  field = FieldOf(FormFieldType::kText);
  field.max_length = 4;
  field.variable = &text;
  // Six characters against a maximum of 4 leave "abcd": a text that is too long is cut, not
  // refused.
  StoreFieldValue(field, *ConvertFieldText(field, "abcdef"));
  EXPECT_EQ(text, "abcd");

  uint8_t ch = 'x';
  field = FieldOf(FormFieldType::kChar);
  field.max_length = 1;
  field.variable = &ch;
  // Unlike a number, an empty character field converts, and it stores 0. Starting from 'x' shows
  // that the store really wrote.
  StoreFieldValue(field, *ConvertFieldText(field, ""));
  EXPECT_EQ(ch, 0);
}

// Each set is checked from both sides, since a set that took everything would pass the first list
// alone. The path sets differ in the wildcards: kPathName refuses * and ?, kWildcardPath takes
// them.
TEST(FormConversionTest, CharacterSetsTakeTheirCharactersOnly) {
  struct Case {
    int set;
    std::string taken, refused;
  };
  const Case cases[] = {
      {kDigits, "0123456789", "+-.aE "}, {kSignedDigits, "+-09", ".e "},
      {kRealChars, "+-.09Ee", "d x"},    {kPrintable, " ~aZ!", "\x1f\x7f\x80"},
      {kHexDigits, "09AFaf", "Gg-"},     {kFileName, "!#$%&'()-.@^_`{}~09AZaz", " :\\*?+"},
      {kPathName, ":\\A.", " *?"},       {kWildcardPath, "*?:\\", " +"},
  };
  for (const Case& c : cases) {
    // The cast keeps characters from 0x80 up positive where char is signed.
    for (char ch : c.taken)
      EXPECT_TRUE(InCharacterSet(c.set, static_cast<uint8_t>(ch))) << c.set << " '" << ch << "'";
    for (char ch : c.refused)
      EXPECT_FALSE(InCharacterSet(c.set, static_cast<uint8_t>(ch))) << c.set << " '" << ch << "'";
  }
  // Set 0 has no characters, so even a digit is refused.
  EXPECT_FALSE(InCharacterSet(0, '1'));
}

}  // namespace
}  // namespace thb

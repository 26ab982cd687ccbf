/*
 * Checks the conversion between printer code bytes and the text a user types for them, first each
 * way from tables of cases, then there and back. An escape byte shows as [, other control
 * characters as three decimal digits, and printable characters as themselves. The way back is not
 * exact for every code, because digits that were plain characters are read as a code when three
 * stand together.
 */
#include "installer/printer_notation.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

std::string Bytes(const PrinterCodes::Code& code) {
  return code.str();
}

TEST(PrinterNotationTest, CodesShowInTheNotation) {
  struct Case {
    std::string code;
    std::string display;
  };
  // Codes with a zero byte are given an explicit length; a string made from the bare literal would
  // end at the zero.
  const Case cases[] = {
      {"\x1b@", "[@"},
      {"\x0c", "012"},
      {std::string("\x1b-\x01", 3), "[-001"},
      {std::string("\x1b-\x00", 3), "[-000"},
      {"0000", "0000"},
      {"\x7f", "\x7f"},
      {"A\x80\xffZ", "AZ"},    // no notation for 128..255: dropped
      {"\x01\x02", "001002"},  // longer than the five shown: not cut
      {"\x01\x02\x03\x1b", "001002003["},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeToDisplay(PrinterCodes::Code(c.code)), c.display) << c.display;
  }
}

TEST(PrinterNotationTest, TypedTextBecomesTheCodes) {
  struct Case {
    std::string typed;
    std::string code;
  };
  // Some literals are split because a hex escape takes every hex digit after it: \x1bE in one
  // piece would be read as a single number, 1BE.
  const Case cases[] = {
      {"[E",
       "\x1b"
       "E"},
      {"027069",
       "\x1b"
       "E"},
      {"12", "12"},     // two digits are two characters
      {"012", "\x0c"},  // three digits are one code
      {"300", ","},     // 300 modulo 256 = 44
      {"0000", std::string("\x00"
                           "0",
                           2)},
      {"[-001", std::string("\x1b-\x01", 3)},
      {"1234",
       "\x7b"
       "4"},  // 123, then a lone digit
      {"ab\x01\x80"
       "c",
       "abc"},
      {"[[[[[", "\x1b\x1b\x1b\x1b"},  // cut to four bytes
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(DisplayToCode(c.typed)), c.code) << c.typed;
}

TEST(PrinterNotationTest, EveryCodeOfControlCharactersComesBack) {
  for (int a = 0; a < 32; ++a) {
    // For a = 5 the bytes are 5, 26, 27 and x, shown as 005026[x and read back unchanged. Over the
    // loop each value from 0 to 31 stands in both the first and the second place.
    const std::string four = {static_cast<char>(a), static_cast<char>(31 - a), '\x1b', 'x'};
    const PrinterCodes::Code code(four);
    EXPECT_EQ(DisplayToCode(CodeToDisplay(code)), code) << a;
  }
}

TEST(PrinterNotationTest, TheDefaultsComeBackExceptTheGeneralSetup) {
  PrinterCodes defaults = PrinterCodes::BuiltIn();
  PrinterCodes round = defaults;
  // codes() hands out pointers into round, so each code is replaced in place and defaults stays
  // untouched for the comparison.
  for (PrinterCodes::Code* code : round.codes()) *code = DisplayToCode(CodeToDisplay(*code));
  PrinterCodes expected = defaults;
  // Shown as 0000, this code reads back as two bytes: 000 becomes code 0 and the last 0 stays a
  // character.
  expected.general_setup =
      PrinterCodes::Code(std::string("\x00"
                                     "0",
                                     2));
  EXPECT_EQ(round, expected);
}

}  // namespace
}  // namespace thb

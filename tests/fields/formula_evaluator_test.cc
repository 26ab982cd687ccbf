#include "fields/formula_evaluator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace thb {
namespace {

// The subject every case runs against: numeric fields at 1..4 and 15..18, each kind of
// non-numeric field at 5..9 and 13..14, and the three computed kinds at 10..12.
constexpr std::array<uint8_t, kFormulaFieldCount> kTypes = {
    7,   // F1 number
    8,   // F2 dollar
    7,   // F3 number
    8,   // F4 dollar
    4,   // F5 text
    5,   // F6 date - mm/dd/yy
    6,   // F7 date - mmyy
    9,   // F8 phone
    10,  // F9 choice
    1,   // F10 formula
    2,   // F11 subtotal
    3,   // F12 accumulator
    0,   // F13 none
    11,  // F14 a type code beyond the known ones
    7,   // F15 number
    7,   // F16
    7,   // F17
    7,   // F18
};

// The value table of the record at hand. Non-numeric fields carry values here that must never
// be read, so that a formula reading them would show it.
std::array<double, kFormulaFieldCount> Values(std::vector<double> first) {
  std::array<double, kFormulaFieldCount> v = {0,    0,  0,   0,  99, 99, 99, 99, 99,
                                              1.25, 10, 100, 99, 99, 15, 16, 17, 18};
  for (size_t i = 0; i < first.size(); ++i) v[i] = first[i];
  return v;
}

// The value as a formula field shows it: two decimals.
std::string Shown(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

struct Case {
  std::string formula;
  std::vector<double> fields;  // F1, F2, ... as far as the case needs
  int status;
  std::string shown;
};

constexpr int kSyntax = kFormulaSyntaxError;
constexpr int kPlain = kFormulaEvaluated;
constexpr int kFields = kFormulaEvaluatedWithFields;
constexpr int kMath = kFormulaEvaluated + kFormulaMathError;
constexpr int kFieldsMath = kFormulaEvaluatedWithFields + kFormulaMathError;

const Case kCases[] = {
    // Precedence and grouping.
    {"F1+10*(F4/(F4*7))", {5, 0, 0, 2}, kFields, "6.43"},
    {"f1+f2", {5, 2}, kFields, "7.00"},
    {"F1  +  F2", {5, 2}, kFields, "7.00"},
    {"1+2*3", {}, kPlain, "7.00"},
    {"10-4-3", {}, kPlain, "3.00"},
    {"100/10/5", {}, kPlain, "2.00"},
    {"2*3^2", {}, kPlain, "18.00"},
    {"2^3^2", {}, kPlain, "512.00"},
    {"2^-1", {}, kPlain, "0.50"},
    {"2^0.5", {}, kPlain, "1.41"},
    {"2*-3", {}, kPlain, "-6.00"},
    {"-3+5", {}, kPlain, "2.00"},
    {"-0", {}, kPlain, "0.00"},
    {"(5)", {}, kPlain, "5.00"},
    {"((1+2)*(3-1))", {}, kPlain, "6.00"},
    // Powers need a positive base and a result the real type holds.
    {"(-2)^2", {}, kMath, "0.00"},
    {"-2^2", {}, kMath, "0.00"},
    {"0^2", {}, kMath, "0.00"},
    {"2^126", {}, kPlain, Shown(std::exp(std::log(2.0) * 126))},
    {"2^127", {}, kMath, "0.00"},
    // Functions.
    {"SQRT(16)", {}, kPlain, "4.00"},
    {"SQR(3)", {}, kPlain, "9.00"},
    {"ABS(-3)", {}, kPlain, "3.00"},
    {"ABSX", {}, kSyntax, "0.00"},
    {"ATAN(1)*4", {}, kPlain, "3.14"},
    {"COS(0)+SIN(0)", {}, kPlain, "1.00"},
    {"EXP(1)", {}, kPlain, "2.72"},
    {"ROUND(2.5)", {}, kPlain, "3.00"},
    {"ROUND(-2.5)", {}, kPlain, "-3.00"},
    {"ROUND(0.49)", {}, kPlain, "0.00"},
    {"ROUND(1E9)", {}, kPlain, "1000000000.00"},
    {"ROUND(1.1E9)", {}, kMath, "0.00"},
    {"TRUNC(-2.7)", {}, kPlain, "-2.00"},
    {"TRUNC(-1.1E9)", {}, kMath, "0.00"},
    {"SIN 0", {}, kSyntax, "0.00"},
    {"LN(0)", {}, kMath, "0.00"},
    {"EXP(89)", {}, kMath, "0.00"},
    {"EXP(-89)", {}, kMath, "0.00"},
    {"SQRT(-1)", {}, kMath, "0.00"},
    {"SQR(2E18)", {}, kMath, "0.00"},
    {"5/0", {}, kMath, "0.00"},
    {"F1/0", {7}, kFieldsMath, "0.00"},
    // An overflow of the real type counts as a math error, not as a value.
    {"1E300*1E300", {}, kMath, "0.00"},
    // Numbers.
    {".5*F1", {5}, kFields, "2.50"},
    {"1.5.2", {}, kSyntax, "0.00"},
    {".", {}, kSyntax, "0.00"},
    {"1E2+1", {}, kPlain, "101.00"},
    {"1e+2", {}, kPlain, "100.00"},
    {"2.5E-1", {}, kPlain, "0.25"},
    {"5.", {}, kPlain, "5.00"},
    {"1E", {}, kMath, "0.00"},
    {"1E+", {}, kMath, "0.00"},
    {"1E999", {}, kMath, "0.00"},
    {"1E-999", {}, kPlain, "0.00"},
    {"1E1234", {}, kSyntax, "0.00"},  // three exponent digits, then a stray 4
    // Field references.
    {"F1:F3", {1, 2, 3}, kFields, "6.00"},
    {"F3:F1", {1, 2, 3}, kSyntax, "0.00"},
    {"F1:F1", {4}, kFields, "4.00"},
    {"F15:F18", {}, kFields, "66.00"},
    {"F1:F5", {1, 2, 3, 4}, kFieldsMath, "0.00"},
    {"F10+F11+F12", {}, kFields, "111.25"},
    {"F5", {}, kFieldsMath, "0.00"},
    {"F6", {}, kFieldsMath, "0.00"},
    {"F7", {}, kFieldsMath, "0.00"},
    {"F8", {}, kFieldsMath, "0.00"},
    {"F9", {}, kFieldsMath, "0.00"},
    {"F13", {}, kFieldsMath, "0.00"},
    {"F14", {}, kFieldsMath, "0.00"},
    {"F01", {3}, kFields, "3.00"},
    {"F19", {}, kSyntax, "0.00"},
    {"F0", {}, kSyntax, "0.00"},
    {"F00000000001", {3}, kSyntax, "0.00"},  // only ten digits are read
    {"F99999999999999", {}, kSyntax, "0.00"},
    {"F", {}, kSyntax, "0.00"},
    {"F1:", {}, kSyntax, "0.00"},
    {"F1:3", {}, kSyntax, "0.00"},
    // The stack holds 20 entries: nine levels of -( fit, ten do not.
    {"-(-(-(-(-(-(-(-(-(1)))))))))", {}, kPlain, "-1.00"},
    {"-(-(-(-(-(-(-(-(-(-(1))))))))))", {}, kSyntax, "0.00"},
    // Malformed texts.
    {"", {}, kSyntax, "0.00"},
    {"   ", {}, kSyntax, "0.00"},
    {"--5", {}, kSyntax, "0.00"},
    {"5 5", {}, kSyntax, "0.00"},
    {"(1+2", {}, kSyntax, "0.00"},
    {"1+2)", {}, kSyntax, "0.00"},
    {"1+", {}, kSyntax, "0.00"},
    {"*2", {}, kSyntax, "0.00"},
    {"ABS()", {}, kSyntax, "0.00"},
    {"2$", {}, kSyntax, "0.00"},
    {"X", {}, kSyntax, "0.00"},
    // Only the first 36 characters are read.
    {"1" + std::string(35, ' ') + "+5", {}, kPlain, "1.00"},
    {std::string(35, ' ') + "57", {}, kPlain, "5.00"},
};

TEST(EvaluateFormulaTest, Cases) {
  for (const Case& c : kCases) {
    std::array<double, kFormulaFieldCount> values = Values(c.fields);
    FormulaFields fields{values, kTypes};
    FormulaResult r = EvaluateFormula(c.formula, fields);
    EXPECT_EQ(r.status, c.status) << "formula: \"" << c.formula << "\"";
    EXPECT_EQ(Shown(r.value), c.shown) << "formula: \"" << c.formula << "\"";
  }
}

// The tokens of a text as a line: functions by name, fields as F and the number, numbers as %g,
// operators as themselves, then END or BAD (a BAD token takes no letter off the text, so the
// reading stops there).
std::string TokensOf(std::string_view text, bool* math_error, bool* field_referenced) {
  static constexpr const char* kNames[] = {"ABS",   "ATAN", "COS",  "EXP", "LN",
                                           "ROUND", "SIN",  "SQRT", "SQR", "TRUNC"};
  static constexpr const char* kOperators = "+-*/^:()";
  FormulaTokenizer tokens(text);
  std::string line;
  for (;;) {
    FormulaTokenizer::Token t = tokens.Next();
    if (!line.empty()) line += ' ';
    const int kind = static_cast<int>(t.kind);
    if (t.kind == FormulaToken::kEnd || t.kind == FormulaToken::kBad) {
      line += t.kind == FormulaToken::kEnd ? "END" : "BAD";
      break;
    }
    if (t.kind == FormulaToken::kFunction) {
      line += kNames[static_cast<int>(t.function)];
    } else if (t.kind == FormulaToken::kField) {
      line += "F" + std::to_string(t.field);
    } else if (t.kind == FormulaToken::kNumber) {
      char number[64];
      std::snprintf(number, sizeof number, "%g", t.number);
      line += number;
    } else {
      line += kOperators[kind];
    }
  }
  *math_error = tokens.math_error();
  *field_referenced = tokens.field_referenced();
  return line;
}

TEST(FormulaTokenizerTest, ReadsTokensOffTheFront) {
  struct TokenCase {
    std::string text;
    std::string tokens;
    bool math_error;
    bool field_referenced;
  };
  const TokenCase cases[] = {
      // The function names are tried in order and the letters alone decide.
      {"ABSX", "ABS BAD", false, false},
      {"SQRT(16)", "SQRT ( 16 ) END", false, false},
      {"SQR(3)", "SQR ( 3 ) END", false, false},
      {"atan cos exp ln round sin trunc", "ATAN COS EXP LN ROUND SIN TRUNC END", false, false},
      {"LNX", "LN BAD", false, false},
      {"EXPO", "EXP BAD", false, false},
      // Fields: all the digits behind the F are taken, the first ten make the number.
      {"F18F1", "F18 F1 END", false, true},
      {"f0018", "F18 END", false, true},
      {"F019", "BAD", false, false},
      {"FX", "BAD", false, false},
      {"F1:F3", "F1 : F3 END", false, true},
      // Numbers: one point at most, an exponent of up to three digits.
      {".5*F1", "0.5 * F1 END", false, true},
      {"1.5.2", "1.5 0.2 END", false, false},
      {"1E1234", "1e+123 4 END", false, false},
      {"2.5e-1", "0.25 END", false, false},
      {"1E+", "0 END", true, false},
      {"5.E", "0 END", true, false},
      {".", "BAD", false, false},
      {"E5", "BAD", false, false},
      // Operators, blanks, anything else.
      {"+-*/^:()", "+ - * / ^ : ( ) END", false, false},
      {"  7  ", "7 END", false, false},
      {"", "END", false, false},
      {"$", "BAD", false, false},
      {"1" + std::string(34, ' ') + "2" + "3", "1 2 END", false, false},  // cut at 36
  };
  for (const TokenCase& c : cases) {
    bool math_error = false;
    bool field_referenced = false;
    EXPECT_EQ(TokensOf(c.text, &math_error, &field_referenced), c.tokens) << '"' << c.text << '"';
    EXPECT_EQ(math_error, c.math_error) << '"' << c.text << '"';
    EXPECT_EQ(field_referenced, c.field_referenced) << '"' << c.text << '"';
  }
}

// A text holding bytes outside the language, a NUL included, reads as a syntax error.
TEST(EvaluateFormulaTest, StrangeBytesAreASyntaxError) {
  std::array<double, kFormulaFieldCount> values = Values({});
  FormulaFields fields{values, kTypes};
  for (std::string text : {std::string("1+\0"
                                       "2",
                                       4),
                           std::string("\xe9"), std::string("1\t+2")}) {
    EXPECT_EQ(EvaluateFormula(text, fields).status, kFormulaSyntaxError) << text;
  }
}

}  // namespace
}  // namespace thb

// The formula language of formula fields: reads a formula text of up to 36 characters and
// computes its value from the other fields of the record at hand.
// The evaluator is a pure function of the formula text, the field types of the subject and the
// field values of the record: it keeps nothing between calls, touches no screen and no table.
// Its grammar is defined by the parse and goto tables in formula_evaluator.cc; the parse stack
// holds at most 20 entries above its bottom, which bounds how deeply a formula may nest.
// No formula error is ever reported: a syntax or math error makes the value 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace thb {

// How many fields a record has; field numbers run 1..kFormulaFieldCount.
inline constexpr int kFormulaFieldCount = 18;
// The formula text is cut to this many characters before it is read.
inline constexpr int kFormulaTextLimit = 36;
// Entries the parse stack holds above its bottom entry.
inline constexpr int kFormulaStackLimit = 20;

// What a formula sees of the record at hand: the numeric value of every field (the field value
// table, index 0 for field 1) and the type code of every field of the current subject.
struct FormulaFields {
  std::span<const double, kFormulaFieldCount> values;
  std::span<const uint8_t, kFormulaFieldCount> types;
};

// Status beside the value: 0 syntax error; 1 evaluated with no field referenced; 2 evaluated
// with a field referenced; kFormulaMathError added to 1 or 2 when a math error occurred.
inline constexpr int kFormulaSyntaxError = 0;
inline constexpr int kFormulaEvaluated = 1;
inline constexpr int kFormulaEvaluatedWithFields = 2;
inline constexpr int kFormulaMathError = 4;

struct FormulaResult {
  int status = kFormulaSyntaxError;
  double value = 0;  // 0 whenever status is 0 or has the math-error part
};

FormulaResult EvaluateFormula(std::string_view text, const FormulaFields& fields);

// The tokens of the language, by their codes.
enum class FormulaToken : uint8_t {
  kPlus = 0,
  kMinus,
  kTimes,
  kDivide,
  kPower,
  kColon,
  kOpen,
  kClose,
  kNumber,
  kField,
  kFunction,
  kEnd,
  kBad,
};
inline constexpr int kFormulaTokenKinds = 13;

// The ten functions, in the order their names are tried against the text.
enum class FormulaFunction : uint8_t {
  kAbs = 0,
  kAtan,
  kCos,
  kExp,
  kLn,
  kRound,
  kSin,
  kSqrt,
  kSqr,
  kTrunc,
};

// Reads tokens off the front of a prepared (upper-cased, cut) formula text. Exposed so that the
// tokeniser's reading of odd texts can be checked on its own.
class FormulaTokenizer {
 public:
  struct Token {
    FormulaToken kind = FormulaToken::kEnd;
    double number = 0;                                 // kNumber
    int field = 0;                                     // kField: 1..18
    FormulaFunction function = FormulaFunction::kAbs;  // kFunction
  };

  explicit FormulaTokenizer(std::string_view text);

  Token Next();

  // Set once a field reference has been read, and when a numeral did not convert.
  bool field_referenced() const { return field_referenced_; }
  bool math_error() const { return math_error_; }

 private:
  Token ReadNumber();
  Token ReadWord();

  char text_[kFormulaTextLimit] = {};
  int length_ = 0;
  int at_ = 0;
  bool field_referenced_ = false;
  bool math_error_ = false;
};

}  // namespace thb

#include "fields/formula_evaluator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

#include "platform/cp437.h"
#include "table/formula_references.h"

namespace thb {
namespace {

// ---------------------------------------------------------------------------------------------
// Tokens

constexpr bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// The names are tried in this order and the letters alone decide, so SQRT must come before SQR
// and ABSX reads as ABS followed by an X.
struct FunctionName {
  std::string_view name;
  FormulaFunction function;
};
constexpr std::array<FunctionName, 10> kFunctionNames = {{
    {"ABS", FormulaFunction::kAbs},
    {"ATAN", FormulaFunction::kAtan},
    {"COS", FormulaFunction::kCos},
    {"EXP", FormulaFunction::kExp},
    {"LN", FormulaFunction::kLn},
    {"ROUND", FormulaFunction::kRound},
    {"SIN", FormulaFunction::kSin},
    {"SQRT", FormulaFunction::kSqrt},
    {"SQR", FormulaFunction::kSqr},
    {"TRUNC", FormulaFunction::kTrunc},
}};

struct OperatorChar {
  char ch;
  FormulaToken token;
};
constexpr std::array<OperatorChar, 8> kOperatorChars = {{
    {'+', FormulaToken::kPlus},
    {'-', FormulaToken::kMinus},
    {'*', FormulaToken::kTimes},
    {'/', FormulaToken::kDivide},
    {'^', FormulaToken::kPower},
    {':', FormulaToken::kColon},
    {'(', FormulaToken::kOpen},
    {')', FormulaToken::kClose},
}};

// An exponent takes at most this many digits after its "E" and sign.
constexpr int kExponentDigits = 3;

}  // namespace

FormulaTokenizer::FormulaTokenizer(std::string_view text) {
  length_ = static_cast<int>(std::min<size_t>(text.size(), kFormulaTextLimit));
  for (int i = 0; i < length_; ++i) {
    char c = text[static_cast<size_t>(i)];
    text_[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

FormulaTokenizer::Token FormulaTokenizer::Next() {
  while (at_ < length_ && text_[at_] == ' ') ++at_;
  if (at_ == length_) return {};
  char c = text_[at_];
  if (IsDigit(c) || c == '.') return ReadNumber();
  if (IsLetter(c)) return ReadWord();
  ++at_;
  for (const OperatorChar& op : kOperatorChars) {
    if (op.ch == c) return {op.token};
  }
  return {FormulaToken::kBad};
}

FormulaTokenizer::Token FormulaTokenizer::ReadNumber() {
  int end = at_;
  bool point = false;
  while (end < length_ && (IsDigit(text_[end]) || (text_[end] == '.' && !point))) {
    point = point || text_[end] == '.';
    ++end;
  }
  if (end - at_ == 1 && text_[at_] == '.') {
    at_ = end;
    return {FormulaToken::kBad};
  }
  bool negative_exponent = false;
  if (end < length_ && text_[end] == 'E') {
    ++end;
    if (end < length_ && (text_[end] == '+' || text_[end] == '-')) {
      negative_exponent = text_[end] == '-';
      ++end;
    }
    for (int d = 0; d < kExponentDigits && end < length_ && IsDigit(text_[end]); ++d) ++end;
  }
  std::string numeral = text_[at_] == '.' ? "0" : "";
  numeral.append(text_ + at_, text_ + end);
  at_ = end;

  Token token{FormulaToken::kNumber};
  const char* first = numeral.data();
  const char* last = first + numeral.size();
  auto [ptr, ec] = std::from_chars(first, last, token.number);
  if (ec == std::errc::result_out_of_range && negative_exponent) {
    // Too small for the real type: as near to 0 as it can hold.
    token.number = 0;
  } else if (ec != std::errc() || ptr != last || !std::isfinite(token.number)) {
    // "1E" with no digits, or a numeral too large for the real type.
    token.number = 0;
    math_error_ = true;
  }
  return token;
}

FormulaTokenizer::Token FormulaTokenizer::ReadWord() {
  std::string_view rest(text_ + at_, static_cast<size_t>(length_ - at_));
  for (const FunctionName& f : kFunctionNames) {
    if (rest.starts_with(f.name)) {
      at_ += static_cast<int>(f.name.size());
      Token token{FormulaToken::kFunction};
      token.function = f.function;
      return token;
    }
  }
  // How an "F" and its digits name a field is shared with the layout editor, which renames
  // the references when it moves the fields.
  if (const std::optional<FieldReference> reference = ReadFieldReference(rest)) {
    at_ += static_cast<int>(reference->size);
    field_referenced_ = true;
    Token token{FormulaToken::kField};
    token.field = reference->field;
    return token;
  }
  return {FormulaToken::kBad};
}

namespace {

// ---------------------------------------------------------------------------------------------
// Grammar

constexpr int kParserStates = 30;

enum class Nonterminal : uint8_t { kExpression, kTerm, kPower, kSigned, kOperand, kPrimary };
constexpr int kNonterminals = 6;

enum class Act : uint8_t { kError, kShift, kReduce, kAccept };
struct ParseAction {
  Act act = Act::kError;
  uint8_t n = 0;  // state to shift to, or rule to reduce by
};
constexpr ParseAction Shift(uint8_t state) {
  return {Act::kShift, state};
}
constexpr ParseAction Reduce(uint8_t rule) {
  return {Act::kReduce, rule};
}
constexpr ParseAction kAccept{Act::kAccept, 0};
constexpr ParseAction kSyntaxError{Act::kError, 0};

struct TokenAction {
  FormulaToken token;
  ParseAction action;
};

// The parse table: each row names its states, the actions on the tokens it lists, and what
// any other token does there.
struct ParseRow {
  std::span<const uint8_t> states;
  std::span<const TokenAction> on;
  ParseAction otherwise;
};

using T = FormulaToken;
constexpr uint8_t kOperandStartStates[] = {0, 9, 12, 13, 14, 15, 16, 20};
constexpr TokenAction kOperandStart[] = {
    {T::kNumber, Shift(10)}, {T::kField, Shift(7)}, {T::kFunction, Shift(11)},
    {T::kMinus, Shift(5)},   {T::kOpen, Shift(9)},
};
constexpr uint8_t kAfterMinusStates[] = {5};
// No MINUS here: a minus directly after a unary minus is a syntax error.
constexpr TokenAction kAfterMinus[] = {
    {T::kNumber, Shift(10)},
    {T::kField, Shift(7)},
    {T::kFunction, Shift(11)},
    {T::kOpen, Shift(9)},
};
constexpr uint8_t kState1[] = {1};
constexpr TokenAction kAtExpression[] = {
    {T::kEnd, kAccept}, {T::kPlus, Shift(12)}, {T::kMinus, Shift(13)}};
constexpr uint8_t kState2[] = {2};
constexpr uint8_t kState21[] = {21};
constexpr uint8_t kState22[] = {22};
constexpr TokenAction kAtTerm[] = {{T::kTimes, Shift(14)}, {T::kDivide, Shift(15)}};
constexpr uint8_t kState3[] = {3};
constexpr uint8_t kState4[] = {4};
constexpr TokenAction kAtSigned[] = {{T::kPower, Shift(16)}};
constexpr uint8_t kState6[] = {6};
constexpr uint8_t kState7[] = {7};
constexpr TokenAction kAtField[] = {{T::kColon, Shift(18)}};
constexpr uint8_t kState8[] = {8};
constexpr uint8_t kState10[] = {10};
constexpr uint8_t kState11[] = {11};
constexpr TokenAction kAtFunction[] = {{T::kOpen, Shift(20)}};
constexpr uint8_t kState17[] = {17};
constexpr uint8_t kState18[] = {18};
constexpr TokenAction kAtColon[] = {{T::kField, Shift(26)}};
constexpr uint8_t kState19[] = {19};
constexpr TokenAction kInParentheses[] = {
    {T::kPlus, Shift(12)}, {T::kMinus, Shift(13)}, {T::kClose, Shift(27)}};
constexpr uint8_t kState23[] = {23};
constexpr uint8_t kState24[] = {24};
constexpr uint8_t kState25[] = {25};
constexpr uint8_t kState26[] = {26};
constexpr uint8_t kState27[] = {27};
constexpr uint8_t kState28[] = {28};
constexpr TokenAction kInFunction[] = {
    {T::kPlus, Shift(12)}, {T::kMinus, Shift(13)}, {T::kClose, Shift(29)}};
constexpr uint8_t kState29[] = {29};

constexpr ParseRow kParseRows[] = {
    {kOperandStartStates, kOperandStart, kSyntaxError},
    {kAfterMinusStates, kAfterMinus, kSyntaxError},
    {kState1, kAtExpression, kSyntaxError},
    {kState2, kAtTerm, Reduce(3)},
    {kState3, {}, Reduce(6)},
    {kState4, kAtSigned, Reduce(8)},
    {kState6, {}, Reduce(10)},
    {kState7, kAtField, Reduce(13)},
    {kState8, {}, Reduce(12)},
    {kState10, {}, Reduce(15)},
    {kState11, kAtFunction, kSyntaxError},
    {kState17, {}, Reduce(9)},
    {kState18, kAtColon, kSyntaxError},
    {kState19, kInParentheses, kSyntaxError},
    {kState21, kAtTerm, Reduce(1)},
    {kState22, kAtTerm, Reduce(2)},
    {kState23, {}, Reduce(4)},
    {kState24, {}, Reduce(5)},
    {kState25, {}, Reduce(7)},
    {kState26, {}, Reduce(11)},
    {kState27, {}, Reduce(14)},
    {kState28, kInFunction, kSyntaxError},
    {kState29, {}, Reduce(16)},
};

// Every state has exactly one row.
constexpr bool EveryStateHasOneRow() {
  std::array<int, kParserStates> rows{};
  for (const ParseRow& row : kParseRows) {
    for (uint8_t s : row.states) {
      if (s >= kParserStates) return false;
      ++rows[s];
    }
  }
  for (int n : rows) {
    if (n != 1) return false;
  }
  return true;
}
static_assert(EveryStateHasOneRow());

using ParseTable = std::array<std::array<ParseAction, kFormulaTokenKinds>, kParserStates>;
constexpr ParseTable BuildParseTable() {
  ParseTable table{};
  for (const ParseRow& row : kParseRows) {
    for (uint8_t s : row.states) {
      table[s].fill(row.otherwise);
      for (const TokenAction& on : row.on) table[s][static_cast<int>(on.token)] = on.action;
    }
  }
  return table;
}
constexpr ParseTable kParseTable = BuildParseTable();

// The goto table: after a reduction, the state pushed with the result, by the rule's left
// side and the state then on top.
struct GotoRow {
  Nonterminal left;
  std::span<const uint8_t> from;
  uint8_t to;
};
using N = Nonterminal;
constexpr uint8_t kFrom0[] = {0};
constexpr uint8_t kFrom5[] = {5};
constexpr uint8_t kFrom9[] = {9};
constexpr uint8_t kFrom12[] = {12};
constexpr uint8_t kFrom13[] = {13};
constexpr uint8_t kFrom14[] = {14};
constexpr uint8_t kFrom15[] = {15};
constexpr uint8_t kFrom16[] = {16};
constexpr uint8_t kFrom20[] = {20};
constexpr uint8_t kFromTermStarts[] = {0, 9, 20};
constexpr uint8_t kFromPowerStarts[] = {0, 9, 12, 13, 20};
constexpr uint8_t kFromPrimaryStarts[] = {0, 5, 9, 12, 13, 14, 15, 16, 20};

constexpr GotoRow kGotoRows[] = {
    {N::kExpression, kFrom0, 1},
    {N::kExpression, kFrom9, 19},
    {N::kExpression, kFrom20, 28},
    {N::kTerm, kFromTermStarts, 2},
    {N::kTerm, kFrom12, 21},
    {N::kTerm, kFrom13, 22},
    {N::kPower, kFromPowerStarts, 3},
    {N::kPower, kFrom14, 23},
    {N::kPower, kFrom15, 24},
    {N::kPower, kFrom16, 25},
    {N::kSigned, kOperandStartStates, 4},
    {N::kOperand, kOperandStartStates, 6},
    {N::kOperand, kFrom5, 17},
    {N::kPrimary, kFromPrimaryStarts, 8},
};

constexpr uint8_t kNoGoto = 0xFF;
using GotoTable = std::array<std::array<uint8_t, kParserStates>, kNonterminals>;
constexpr GotoTable BuildGotoTable() {
  GotoTable table{};
  for (auto& row : table) row.fill(kNoGoto);
  for (const GotoRow& row : kGotoRows) {
    for (uint8_t s : row.from) table[static_cast<int>(row.left)][s] = row.to;
  }
  return table;
}
constexpr GotoTable kGotoTable = BuildGotoTable();

// ---------------------------------------------------------------------------------------------
// Arithmetic

// One value slot of the parse stack: a real, a field number or a function name.
struct Slot {
  double number = 0;
  int field = 0;
  FormulaFunction function = FormulaFunction::kAbs;
};

struct StackEntry {
  uint8_t state = 0;
  Slot slot;
};

// Flags of one evaluation, and what it reads.
struct Evaluation {
  const FormulaFields& fields;
  bool syntax_error = false;
  bool math_error = false;

  double MathError() {
    math_error = true;
    return 0;
  }
};

constexpr Slot Number(double v) {
  return Slot{v};
}

// Field types whose value a formula may read: formula, subtotal, accumulator, number, dollar.
constexpr uint8_t kFormulaType = 1;
constexpr uint8_t kSubtotalType = 2;
constexpr uint8_t kAccumulatorType = 3;
constexpr uint8_t kNumberType = 7;
constexpr uint8_t kDollarType = 8;
constexpr bool HasValue(uint8_t type) {
  return type == kFormulaType || type == kSubtotalType || type == kAccumulatorType ||
         type == kNumberType || type == kDollarType;
}

double FieldValue(Evaluation& e, int field) {
  size_t i = static_cast<size_t>(field - 1);
  if (!HasValue(e.fields.types[i])) return e.MathError();
  return e.fields.values[i];
}

// The bounds of the real type's exponent and of the whole-number functions.
constexpr double kExponentBound = 88;
constexpr double kWholeBound = 1E9;
constexpr double kSquareBound = 1E18;

double Power(Evaluation& e, double x, double y) {
  if (x <= 0) return e.MathError();
  double t = std::log(x) * y;
  if (t < -kExponentBound || t > kExponentBound) return e.MathError();
  return std::exp(t);
}

bool Outside(double x, double bound) {
  return x < -bound || x > bound;
}

double ApplyFunction(Evaluation& e, FormulaFunction f, double x) {
  using F = FormulaFunction;
  switch (f) {
    case F::kAbs:
      return std::fabs(x);
    case F::kAtan:
      return std::atan(x);
    case F::kCos:
      return std::cos(x);
    case F::kExp:
      return Outside(x, kExponentBound) ? e.MathError() : std::exp(x);
    case F::kLn:
      return x <= 0 ? e.MathError() : std::log(x);
    case F::kRound:
      return Outside(x, kWholeBound) ? e.MathError() : std::round(x);
    case F::kSin:
      return std::sin(x);
    case F::kSqrt:
      return x < 0 ? e.MathError() : std::sqrt(x);
    case F::kSqr:
      return Outside(x, kSquareBound) ? e.MathError() : x * x;
    case F::kTrunc:
      return Outside(x, kWholeBound) ? e.MathError() : std::trunc(x);
  }
  return e.MathError();
}

// The rules: left side, entries popped, and the value computed from the popped entries
// (p[0] is the deepest of them).
using Compute = Slot (*)(const StackEntry* p, Evaluation& e);
struct Rule {
  Nonterminal left;
  uint8_t pops;
  Compute compute;
};

Slot Same(const StackEntry* p, Evaluation&) {
  return p[0].slot;
}
Slot Sum(const StackEntry* p, Evaluation&) {
  return Number(p[0].slot.number + p[2].slot.number);
}
Slot Difference(const StackEntry* p, Evaluation&) {
  return Number(p[0].slot.number - p[2].slot.number);
}
Slot Product(const StackEntry* p, Evaluation&) {
  return Number(p[0].slot.number * p[2].slot.number);
}
Slot Quotient(const StackEntry* p, Evaluation& e) {
  if (p[2].slot.number == 0) return Number(e.MathError());
  return Number(p[0].slot.number / p[2].slot.number);
}
Slot Raised(const StackEntry* p, Evaluation& e) {
  return Number(Power(e, p[0].slot.number, p[2].slot.number));
}
Slot Negated(const StackEntry* p, Evaluation&) {
  double v = p[1].slot.number;
  return Number(v == 0 ? 0 : -v);
}
Slot RangeSum(const StackEntry* p, Evaluation& e) {
  int a = p[0].slot.field;
  int b = p[2].slot.field;
  if (a > b) {
    e.syntax_error = true;
    return {};
  }
  double sum = 0;
  for (int n = a; n <= b; ++n) sum += FieldValue(e, n);
  return Number(sum);
}
Slot OneField(const StackEntry* p, Evaluation& e) {
  return Number(FieldValue(e, p[0].slot.field));
}
Slot Parenthesised(const StackEntry* p, Evaluation&) {
  return p[1].slot;
}
Slot FunctionOf(const StackEntry* p, Evaluation& e) {
  return Number(ApplyFunction(e, p[0].slot.function, p[2].slot.number));
}

constexpr std::array<Rule, 17> kRules = {{
    {N::kExpression, 0, nullptr},  // rules count from 1
    {N::kExpression, 3, Sum},
    {N::kExpression, 3, Difference},
    {N::kExpression, 1, Same},
    {N::kTerm, 3, Product},
    {N::kTerm, 3, Quotient},
    {N::kTerm, 1, Same},
    {N::kPower, 3, Raised},
    {N::kPower, 1, Same},
    {N::kSigned, 2, Negated},
    {N::kSigned, 1, Same},
    {N::kOperand, 3, RangeSum},
    {N::kOperand, 1, Same},
    {N::kPrimary, 1, OneField},
    {N::kPrimary, 3, Parenthesised},
    {N::kPrimary, 1, Same},
    {N::kPrimary, 4, FunctionOf},
}};

Slot TokenSlot(const FormulaTokenizer::Token& token) {
  Slot slot;
  slot.number = token.number;
  slot.field = token.field;
  slot.function = token.function;
  return slot;
}

}  // namespace

FormulaResult EvaluateFormula(std::string_view text, const FormulaFields& fields) {
  Evaluation e{fields};
  FormulaTokenizer tokens(text);
  std::array<StackEntry, 1 + kFormulaStackLimit> stack{};
  size_t size = 1;  // the bottom entry, state 0
  FormulaTokenizer::Token token = tokens.Next();

  for (;;) {
    ParseAction action = kParseTable[stack[size - 1].state][static_cast<int>(token.kind)];
    if (action.act == Act::kError) return {};
    if (action.act == Act::kAccept) break;
    if (action.act == Act::kShift) {
      if (size - 1 == kFormulaStackLimit) return {};
      stack[size++] = {action.n, TokenSlot(token)};
      token = tokens.Next();
      continue;
    }
    const Rule& rule = kRules[action.n];
    size -= rule.pops;
    Slot result = rule.compute(&stack[size], e);
    if (e.syntax_error) return {};
    if (!std::isfinite(result.number)) {
      // Beyond what the real type holds: a math error rather than a value nobody can show.
      result.number = e.MathError();
    }
    uint8_t next = kGotoTable[static_cast<int>(rule.left)][stack[size - 1].state];
    if (next == kNoGoto) return {};
    stack[size++] = {next, result};
  }

  int status = tokens.field_referenced() ? kFormulaEvaluatedWithFields : kFormulaEvaluated;
  if (e.math_error || tokens.math_error()) return {status + kFormulaMathError, 0};
  return {status, stack[size - 1].slot.number};
}

}  // namespace thb

#include "fields/total_walk.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/cp437.h"
#include "table/field_type.h"

namespace thb {
namespace {

constexpr long double kHundredths = 100;

// A whole count of at most this many digits is read exactly as an integer.
constexpr int kExactDigits = 18;

// The field's characters, when it is a data field with a place in the record.
bool DataFieldPlace(const SubjectDefinition& subject, int field, size_t* position, size_t* length) {
  if (field < 1 || field > kFieldsPerSubject) return false;
  const FieldDefinition& d = subject.field(field);
  if (!IsDataField(d.type) || d.position == 0) return false;
  *position = d.position;
  *length = d.length;
  return true;
}

// The real syntax the summed characters must have once blanks and points are gone: an
// optional sign, digits, and an optional exponent of "E", an optional sign and digits.
bool IsRealNumeral(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == digits) return false;
  if (i == s.size()) return true;
  if (s[i] != 'E' && s[i] != 'e') return false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t exponent = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i > exponent && i == s.size();
}

}  // namespace

TotalPlan PlanTotal(const SubjectDefinition& subject, int total_field) {
  TotalPlan plan;
  if (total_field < 1 || total_field > kFieldsPerSubject) return plan;
  const FieldDefinition& total = subject.field(total_field);
  FieldType type = FieldTypeOf(total.type);
  if (type != FieldType::kSubtotal && type != FieldType::kAccumulator) return plan;
  if (!DataFieldPlace(subject, total.length, &plan.sum_position, &plan.sum_length)) {
    plan.sum_length = 0;
  }
  if (total.length >= 1 && total.length <= kFieldsPerSubject) {
    const FieldType summed = FieldTypeOf(subject.field(total.length).type);
    if (summed == FieldType::kFormula) plan.sum_formula = total.length;
    plan.counts = summed == FieldType::kNumber;
  }
  plan.subtotal = type == FieldType::kSubtotal;
  if (plan.subtotal &&
      !DataFieldPlace(subject, total.second, &plan.break_position, &plan.break_length)) {
    // A break field with no place holds nothing in any record: all records group together.
    plan.break_position = 0;
    plan.break_length = 0;
  }
  return plan;
}

std::string_view BreakValueOf(const Record& record, const TotalPlan& plan) {
  return record.FieldText(plan.break_position, plan.break_length);
}

bool ReadSummedHundredths(std::string_view characters, long double* hundredths) {
  uint64_t whole = 0;
  switch (ReadSummed(characters, &whole, hundredths)) {
    case SummedRead::kWhole:
      *hundredths = static_cast<long double>(whole);
      return true;
    case SummedRead::kReal:
      return true;
    case SummedRead::kNothing:
      break;
  }
  return false;
}

SummedRead ReadSummed(std::string_view characters, uint64_t* whole_out, long double* hundredths) {
  // The most common case of all, an amount as the data window stores it: blanks, then digits
  // to the end. Anything else is read by the steps below, from the start.
  {
    const char* at = characters.data();
    const char* const end = at + characters.size();
    while (at != end && *at == ' ') ++at;
    const char* const digits_from = at;
    uint64_t whole = 0;
    while (at != end && static_cast<unsigned char>(*at - '0') <= 9) {
      whole = whole * 10 + static_cast<uint64_t>(*at - '0');
      ++at;
    }
    if (at == end && end - digits_from <= kExactDigits) {
      if (digits_from == end) return SummedRead::kNothing;
      *whole_out = whole;
      return SummedRead::kWhole;
    }
  }
  // Digits and blanks alone, in any order: read in place, exactly, without the general
  // conversion.
  uint64_t whole = 0;
  int digits = 0;
  bool only_digits = true;
  for (char c : characters) {
    // A digit is by far the most common character here: it is told first.
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
    if (digit <= 9 && digits < kExactDigits) {
      whole = whole * 10 + digit;
      ++digits;
      continue;
    }
    if (c == ' ' || c == '.') continue;
    only_digits = false;
    break;
  }
  if (only_digits) {
    if (digits == 0) return SummedRead::kNothing;
    *whole_out = whole;
    return SummedRead::kWhole;
  }

  std::array<char, kRecordTextCapacity + 1> kept;
  size_t n = 0;
  for (char c : characters) {
    if (c == ' ' || c == '.') continue;
    if (n == kept.size()) return SummedRead::kNothing;
    kept[n++] = c;
  }
  std::string_view s(kept.data(), n);
  if (!IsRealNumeral(s)) return SummedRead::kNothing;
  if (s.front() == '+') s.remove_prefix(1);
  long double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return SummedRead::kNothing;
  *hundredths = value;
  return SummedRead::kReal;
}

double TotalOverRecords(const RecordList& records, const TotalPlan& plan,
                        std::string_view break_value) {
  if (plan.sum_length == 0) return 0;
  long double sum = 0;
  for (const Record& record : records) {
    if (plan.subtotal && BreakValueOf(record, plan) != break_value) continue;
    long double hundredths = 0;
    if (ReadSummedHundredths(record.FieldText(plan.sum_position, plan.sum_length), &hundredths)) {
      sum += hundredths;
    }
  }
  return TotalFromHundredths(sum);
}

double TotalFieldValue(const TotalPlan& plan, double total) {
  if (!plan.counts) return total;
  return std::round(static_cast<double>(static_cast<long double>(total) * kHundredths));
}

double TotalFromHundredths(long double sum) {
  const double total = static_cast<double>(sum / kHundredths);
  return std::isfinite(total) ? total : 0;
}

}  // namespace thb

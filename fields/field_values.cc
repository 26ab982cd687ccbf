#include "fields/field_values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "table/field_type.h"

namespace thb {
namespace {

// Number fields count units; dollar fields, formulas and totals count hundredths.
constexpr double kHundredths = 100;

bool InRange(int field_number) {
  return field_number >= 1 && field_number <= kFieldValueCount;
}

// Reads a whole text as a real: an optional sign, digits, an optional exponent. Anything else,
// and a value out of the real range, reads as nothing.
bool ReadReal(std::string_view text, double* value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // from_chars would also take "inf" and "nan"; a field value is made of digits.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (first < '0' || first > '9') return false;
  double read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read)) {
    return false;
  }
  *value = read;
  return true;
}

}  // namespace

double FieldValues::Get(int field_number) const {
  return InRange(field_number) ? values_[static_cast<size_t>(field_number - 1)] : 0;
}

void FieldValues::Set(int field_number, double value) {
  if (InRange(field_number)) values_[static_cast<size_t>(field_number - 1)] = value;
}

double FieldValueOfText(uint8_t type, std::string_view text) {
  // The characters kept go to a buffer on the stack where they fit (a field's are always few):
  // a column's sort reads every record's value.
  std::array<char, 64> in_place;
  std::string longer;
  char* digits = in_place.data();
  if (text.size() > in_place.size()) {
    longer.resize(text.size());
    digits = longer.data();
  }
  size_t kept = 0;
  for (char c : text) {
    if (c != ' ' && c != ',' && c != '.') digits[kept++] = c;
  }
  double value = 0;
  if (!ReadReal(std::string_view(digits, kept), &value)) return 0;
  return type == static_cast<uint8_t>(FieldType::kNumber) ? value : value / kHundredths;
}

void StoreFieldValue(FieldValues& values, int field_number, uint8_t type, std::string_view text) {
  values.Set(field_number, FieldValueOfText(type, text));
}

}  // namespace thb

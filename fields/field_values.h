// FieldValues: the numeric value of each of the 18 fields of the record being shown or edited,
// which formulas read. The data window clears it before the fields of a record are processed;
// fields are processed in order 1 to 18, so a formula sees the values of the fields before it.
// Number, dollar, formula and total routines store their value; every other type leaves 0.
// Plain data: it never draws and never reads the table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace thb {

inline constexpr int kFieldValueCount = 18;  // fields 1..18 of a subject

class FieldValues {
 public:
  void Clear() { values_.fill(0); }

  // Field numbers 1..18; any other number reads 0 and stores nothing, so a damaged definition
  // can never reach outside the table.
  double Get(int field_number) const;
  void Set(int field_number, double value);

  // All 18 values, index 0 for field 1.
  const std::array<double, kFieldValueCount>& values() const { return values_; }

 private:
  std::array<double, kFieldValueCount> values_{};
};

// The value a field contributes, read from the text its routine returns: every blank, "," and
// "." removed, the rest read as a real (nothing left, or anything that does not read, is 0);
// number fields hold whole numbers, every other type counts hundredths. The full value is kept,
// however many digits the text has.
double FieldValueOfText(uint8_t type, std::string_view text);

// Stores FieldValueOfText at the field's number.
void StoreFieldValue(FieldValues& values, int field_number, uint8_t type, std::string_view text);

}  // namespace thb

// The walk behind accumulator and subtotal fields: the total of one field (the summed field)
// over the stored records of a subject, for a subtotal only over the records whose break field
// holds the same text as the record being shown.
// The summed characters are always read as hundredths, whatever the summed field's type: the
// digits of a dollar field are its cents, and a number field of 5 adds 0.05.
// It reads the records and the definitions and nothing else: no screen, no field values, and
// never a character outside a record's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table/record_list.h"
#include "table/subject_definition.h"

namespace thb {

// What one total field walks over, taken from its definition.
struct TotalPlan {
  // The summed field's characters in each record; a length of 0 sums nothing.
  size_t sum_position = 0;
  size_t sum_length = 0;
  // Subtotal only: the break field's characters, compared with the value of the record shown.
  bool subtotal = false;
  size_t break_position = 0;
  size_t break_length = 0;
  // A summed field that is a formula (its number, 1..18; 0 otherwise): it has no characters, so
  // each record's computed value is summed instead (SubjectTotals with the formula table).
  int sum_formula = 0;
  // The summed field is a number field: its total is a count, shown and read as the number it
  // is (51 bottles), not as hundredths.
  bool counts = false;
};

// The value a total field shows and gives the formulas after it: the total as it is, or for a
// count the whole number its hundredths are (0.51 of the walk is 51 bottles).
double TotalFieldValue(const TotalPlan& plan, double total);

// The plan of total field `total_field` (1..18) of the subject. A summed field that is neither a
// data field nor a formula (a total has no position; a field number outside 1..18 or of type
// none names nothing) sums nothing, so its total is 0.00; so does a field that is no total. The
// walk below sums no formula: that takes SubjectTotals with the table's formulas.
TotalPlan PlanTotal(const SubjectDefinition& subject, int total_field);

// The characters a break field holds in a record: what the data window passes to a subtotal.
std::string_view BreakValueOf(const Record& record, const TotalPlan& plan);

// Walks the records from first to last and returns the total (in units: 12.50 for 1250
// hundredths). For a subtotal a record counts only when its break characters equal
// `break_value`, blanks included. A record whose summed characters, without blanks and
// points, do not read as a number (an empty field included) adds nothing.
// The sum is kept in hundredths in a type that is exact for every whole count of hundredths a
// household could store, so no rounding creeps in however many records there are.
double TotalOverRecords(const RecordList& records, const TotalPlan& plan,
                        std::string_view break_value);

// The summed characters of one record read as hundredths; false when they do not read.
bool ReadSummedHundredths(std::string_view characters, long double* hundredths);

// The same, telling the common case apart: digits (with blanks and points) alone are a whole
// count, read exactly into *whole; anything else that reads is a real, in *real.
enum class SummedRead : uint8_t { kNothing, kWhole, kReal };
SummedRead ReadSummed(std::string_view characters, uint64_t* whole, long double* real);

// A sum of hundredths as the total shown (in units); a sum past what the real type holds shows
// as nothing rather than as an infinity.
double TotalFromHundredths(long double sum);

}  // namespace thb

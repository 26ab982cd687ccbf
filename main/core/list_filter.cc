#include "main/core/list_filter.h"

#include <cmath>
#include <cstdio>

#include "fields/pictures.h"

namespace thb {
namespace {

bool HasAmount(const std::vector<ListColumn>& columns) {
  for (const ListColumn& column : columns)
    if (column.amount) return true;
  return false;
}

bool NeedsComputed(const std::vector<ListColumn>& columns) {
  return HasFormulaColumn(columns);
}

// Whether a formula column's shown value holds the text: only digits, the amount's signs and
// blanks can be in it, so any other text is never looked for there.
bool FormulasMayShow(std::string_view folded) {
  for (char c : folded) {
    if ((c < '0' || c > '9') && c != ',' && c != '.' && c != '-' && c != ' ') return false;
  }
  return true;
}

}  // namespace

long double AmountOf(const ListColumn& column, const RecordText& text,
                     const FieldValues* computed) {
  if (column.formula) {
    const double value = computed != nullptr ? computed->Get(column.j) : 0;
    const long double hundredths = std::round(static_cast<long double>(value) * 100);
    return std::isfinite(hundredths) ? hundredths : 0;
  }
  // Read where they stand: the blanks and points left out, a sign in front, digits only; read
  // as the picture reads them, without a copy for each record.
  const std::string_view characters =
      CharactersAt(text, column.shown.position, column.shown.length);
  bool negative = false;
  bool signed_already = false;
  bool any_digit = false;
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = uint64_t{1} << 63;
  for (const char c : characters) {
    if (c == ' ' || c == '.') continue;
    if ((c == '-' || c == '+') && !any_digit && !signed_already) {
      negative = c == '-';
      signed_already = true;
      continue;
    }
    if (c < '0' || c > '9') return 0;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (kLimit - digit) / 10) return 0;
    magnitude = magnitude * 10 + digit;
    any_digit = true;
  }
  if (!any_digit || (!negative && magnitude == kLimit)) return 0;
  const auto value = static_cast<long double>(magnitude);
  return negative ? -value : value;
}

std::string SumShown(long double hundredths) {
  if (!std::isfinite(hundredths)) return "0.00";
  const bool negative = hundredths <= -0.5L;
  char digits_buffer[64];
  const int length =
      std::snprintf(digits_buffer, sizeof digits_buffer, "%.0Lf", std::fabs(hundredths));
  std::string digits(digits_buffer, length > 0 ? static_cast<size_t>(length) : 0);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  const std::string whole = digits.substr(0, digits.size() - 2);
  std::string shown = negative ? "-" : "";
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) shown += ',';
    shown += whole[i];
  }
  return shown + "." + digits.substr(digits.size() - 2);
}

FilteredRows FilterRows(const std::vector<ListColumn>& columns,
                        const std::vector<ShownField>& data_fields, const RecordList& records,
                        const std::vector<uint32_t>& from, std::string_view folded,
                        const ComputedOf& computed) {
  FilteredRows kept;
  kept.sums.assign(columns.size(), 0);
  const bool with_formulas = NeedsComputed(columns) && computed;
  const bool sums = HasAmount(columns);
  const bool look_in_formulas = with_formulas && FormulasMayShow(folded);
  const RecordSearch search(data_fields, folded);
  // The records are read in their stored order, whatever the list's: a table saved sorted lies
  // in memory in that order, where the order of a sorted column would jump all over it, at
  // several times the cost; and where the records lie anywhere (a subject sorted as it was
  // opened), each is asked for a few records ahead so that the walk does not wait for each in
  // turn. A mark per record says which to read and which were kept; the rows then follow in the
  // list's order.
  enum Mark : uint8_t { kSkipped, kToRead, kKept };
  constexpr size_t kLookAhead = 16;
  std::vector<uint8_t> marks(records.size(), kSkipped);
  for (const uint32_t index : from) marks[index] = kToRead;
  for (uint32_t index = 0; index < marks.size(); ++index) {
    const size_t ahead = index + kLookAhead;
    if (ahead < marks.size() && marks[ahead] == kToRead) records.Prefetch(ahead);
    if (marks[index] != kToRead) continue;
    const RecordText& text = records[index].text;
    const FieldValues* values = with_formulas ? &computed(index) : nullptr;
    bool keep = folded.empty() || search.Matches(text);
    if (!keep && look_in_formulas) {
      for (const ListColumn& column : columns) {
        if (column.formula && ContainsFolded(FormulaShown(values->Get(column.j)), folded)) {
          keep = true;
          break;
        }
      }
    }
    if (!keep) continue;
    marks[index] = kKept;
    if (!sums) continue;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (columns[c].amount) kept.sums[c] += AmountOf(columns[c], text, values);
    }
  }
  if (folded.empty()) kept.rows.reserve(from.size());
  for (const uint32_t index : from) {
    if (marks[index] == kKept) kept.rows.push_back(index);
  }
  return kept;
}

}  // namespace thb

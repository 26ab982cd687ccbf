#include "main/core/list_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "fields/pictures.h"
#include "platform/parallel_work.h"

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

// A dollar field's value in hundredths, read where its characters stand: the blanks and points
// left out, a sign in front, digits only; read as the picture reads them, without a copy for
// each record. 0 where they do not read, or read past what 64 bits hold.
int64_t DollarHundredths(const ListColumn& column, const RecordText& text) {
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
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// One part's sums of the amount columns over the records it kept, in whole hundredths, and the
// sums of the amounts' sizes, which tell whether the parts' sums add up to the total the records
// give one after the other. Whole numbers: a processor adds them at once, where the reals of
// the walk in stored order wait on each other. (The sums wrap past 64 bits; they are only
// taken where the sizes show they did not.)
struct PartSums {
  explicit PartSums(size_t columns) : sums(columns, 0), sizes(columns, 0), unsure(columns, 0) {}
  void Add(const std::vector<ListColumn>& columns, const RecordText& text,
           const FieldValues* values) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (!columns[c].amount) continue;
      int64_t amount = 0;
      if (columns[c].formula) {
        const long double hundredths = AmountOf(columns[c], text, values);
        if (!(std::fabs(hundredths) < kWholeLimit)) {
          unsure[c] = 1;
          continue;
        }
        amount = static_cast<int64_t>(hundredths);
      } else {
        amount = DollarHundredths(columns[c], text);
      }
      const uint64_t size =
          amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
      if (__builtin_add_overflow(sizes[c], size, &sizes[c])) unsure[c] = 1;
      sums[c] += static_cast<uint64_t>(amount);
    }
  }
  static constexpr long double kWholeLimit = 9223372036854775808.0L;  // 2^63
  std::vector<uint64_t> sums;
  std::vector<uint64_t> sizes;
  std::vector<uint8_t> unsure;
};

// Amounts are whole hundredths, and a long double holds every whole number below 2^64 exactly:
// where the amounts' sizes add up to less than 2^63, every sum along the way is exact whatever
// the order, and the parts' whole sums add up to the very total the records give one after the
// other. Where they do not, `in_stored_order` sums them so.
static_assert(std::numeric_limits<long double>::digits >= 64);

template <typename InStoredOrder>
long double SumOfParts(const std::vector<PartSums>& parts, size_t c,
                       const InStoredOrder& in_stored_order) {
  constexpr uint64_t kExactSizes = uint64_t{1} << 63;
  uint64_t sizes = 0;
  uint64_t sum = 0;
  for (const PartSums& part : parts) {
    if (part.unsure[c] != 0 || __builtin_add_overflow(sizes, part.sizes[c], &sizes)) {
      return in_stored_order();
    }
    sum += part.sums[c];
  }
  if (sizes >= kExactSizes) return in_stored_order();
  return static_cast<long double>(static_cast<int64_t>(sum));
}

}  // namespace

long double AmountOf(const ListColumn& column, const RecordText& text,
                     const FieldValues* computed) {
  if (column.formula) {
    const double value = computed != nullptr ? computed->Get(column.j) : 0;
    const long double hundredths = std::round(static_cast<long double>(value) * 100);
    return std::isfinite(hundredths) ? hundredths : 0;
  }
  return static_cast<long double>(DollarHundredths(column, text));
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
                        const std::vector<uint32_t>* from, std::string_view folded,
                        const ComputedOf& computed, RecordWalk walk) {
  FilteredRows kept;
  kept.sums.assign(columns.size(), 0);
  kept.every_row = folded.empty();
  const bool sums = HasAmount(columns);
  if (folded.empty() && !sums) return kept;
  const bool with_formulas = NeedsComputed(columns) && computed;
  const bool look_in_formulas = with_formulas && FormulasMayShow(folded);
  const RecordSearch search(data_fields, folded);
  // The records are read as the walk says, in the order they lie in memory where it is given:
  // the list's order (a sorted column's, or the subject's own as sorted at its opening) jumps
  // all over it, at several times the cost. A mark per record says which to read and which
  // were kept; the rows then follow in the list's order. (Every record read and every one kept,
  // as at the opening, needs no marks.)
  enum Mark : uint8_t { kSkipped, kToRead, kKept };
  constexpr size_t kLookAhead = 16;
  const size_t n = records.size();
  const bool marked = from != nullptr || !folded.empty();
  std::vector<uint8_t> marks(marked ? n : 0, from == nullptr ? kToRead : kSkipped);
  if (from != nullptr) {
    for (const uint32_t index : *from) marks[index] = kToRead;
  }
  const auto to_read = [&marks, marked](size_t index) {
    return !marked || marks[index] == kToRead;
  };
  const auto place = [&walk](size_t k) -> size_t {
    return walk.reading.empty() ? k : walk.reading[k];
  };
  // A record's formulas are worked out in one place.
  const size_t parts =
      with_formulas ? 1 : std::clamp<size_t>(walk.parts, 1, std::max<size_t>(n, 1));
  std::vector<PartSums> part_sums(parts, PartSums(columns.size()));
  // Each of several parts notes the records it keeps where it reads them, in a stretch of its
  // own, and marks them once it has read them all: marks written among the reading slow every
  // part down. One part marks them as it goes.
  const bool noted = !folded.empty() && parts > 1;
  std::vector<uint8_t> kept_at(noted ? n : 0, 0);
  RunInParts(parts, [&](size_t part) {
    PartSums& own_sums = part_sums[part];
    const size_t end = PartBegin(n, parts, part + 1);
    for (size_t k = PartBegin(n, parts, part); k < end; ++k) {
      if (k + kLookAhead < end) {
        const size_t ahead = place(k + kLookAhead);
        if (to_read(ahead)) records.Prefetch(ahead);
      }
      const size_t index = place(k);
      if (!to_read(index)) continue;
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
      if (noted) {
        kept_at[k] = 1;
      } else if (!folded.empty()) {
        marks[index] = kKept;
      }
      if (sums) own_sums.Add(columns, text, values);
    }
    if (!noted) return;
    for (size_t k = PartBegin(n, parts, part); k < end; ++k) {
      if (kept_at[k] != 0) marks[place(k)] = kKept;
    }
  });
  kept_at = {};
  // An empty text keeps every record it reads.
  const auto was_kept = [&](size_t index) {
    return folded.empty() ? to_read(index) : marks[index] == kKept;
  };
  for (size_t c = 0; c < columns.size(); ++c) {
    if (!columns[c].amount) continue;
    kept.sums[c] = SumOfParts(part_sums, c, [&] {
      // Amounts too large to be summed exactly in any order: summed in the list's stored
      // order, as they always were.
      long double sum = 0;
      for (size_t index = 0; index < n; ++index) {
        if (!was_kept(index)) continue;
        sum +=
            AmountOf(columns[c], records[index].text, with_formulas ? &computed(index) : nullptr);
      }
      return sum;
    });
  }
  if (folded.empty()) return kept;
  // The rows kept in the order given, joined in parts: each part counts those of its stretch of
  // the order, then writes them behind the parts before it.
  const size_t given = from == nullptr ? n : from->size();
  const auto given_at = [from](size_t r) -> uint32_t {
    return from == nullptr ? static_cast<uint32_t>(r) : (*from)[r];
  };
  const size_t join_parts = std::clamp<size_t>(walk.parts, 1, std::max<size_t>(given, 1));
  if (join_parts == 1) {
    for (size_t r = 0; r < given; ++r) {
      const uint32_t index = given_at(r);
      if (marks[index] == kKept) kept.rows.push_back(index);
    }
    return kept;
  }
  std::vector<size_t> kept_before(join_parts + 1, 0);
  RunInParts(join_parts, [&](size_t part) {
    size_t count = 0;
    const size_t end = PartBegin(given, join_parts, part + 1);
    for (size_t r = PartBegin(given, join_parts, part); r < end; ++r) {
      if (marks[given_at(r)] == kKept) ++count;
    }
    kept_before[part + 1] = count;
  });
  for (size_t part = 0; part < join_parts; ++part) kept_before[part + 1] += kept_before[part];
  kept.rows.resize(kept_before[join_parts]);
  RunInParts(join_parts, [&](size_t part) {
    size_t to = kept_before[part];
    const size_t end = PartBegin(given, join_parts, part + 1);
    for (size_t r = PartBegin(given, join_parts, part); r < end; ++r) {
      const uint32_t index = given_at(r);
      if (marks[index] == kKept) kept.rows[to++] = index;
    }
  });
  return kept;
}

}  // namespace thb

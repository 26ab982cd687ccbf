// SubjectTotals: every accumulator and subtotal of one subject, from one walk over its stored
// records: per accumulator its total, per subtotal the total of each group of records whose break
// field holds the same characters. Each sum is added up exactly as the walk of total_walk.h adds
// it (the same records, in list order, read as the same hundredths), so a total shown or printed
// from here is the one a fresh walk gives, to the last hundredth.
//
// A big list is walked in parts at once, each part over its stretch of the list. While every
// addend is a whole count and no sum reaches 2^64 the sums are exact whole numbers, the same
// whatever order they are added in, so the parts' sums added together are the walk's; the moment
// any part meets a real addend or a sum that would pass 2^64, the list is walked from first to
// last instead. The subtotal groups come out numbered as the one walk numbers them.
//
// TotalsCache keeps the totals of each subject until its records or its definition change (a
// record added, changed or deleted, the list sorted, the layout edited): a browse key then costs
// no walk at all, however many records the subject has. Asking is all a user must do; the cache
// sees the changes itself (RecordList counts them, the definition is compared).
//
// Reads the records and the definitions and nothing else: no screen, no field values.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fields/total_walk.h"
#include "table/record_list.h"
#include "table/subject_definition.h"
#include "table/table_definitions.h"
#include "table/table_state.h"

namespace thb {

class SubjectTotals {
 public:
  SubjectTotals() = default;
  // Walks the records once, from first to last. A total over a formula field is 0 here.
  SubjectTotals(const SubjectDefinition& subject, const RecordList& records);
  // The same, and a total over a formula field sums each record's computed value, worked out as
  // the data window works it out (the fields before it, the totals over data fields) in a second
  // walk; a formula that reads a total over formulas sees 0 for it.
  SubjectTotals(const TableDefinitions& table, int subject, const RecordList& records);
  // The same, the records walked in `parts` parts (1: all on the calling thread), however few.
  SubjectTotals(const TableDefinitions& table, int subject, const RecordList& records,
                size_t parts);

  // What total field `field` (1..18) shows on a record whose break characters are `break_value`
  // (ignored for an accumulator): the value TotalOverRecords gives for it. 0 for a field that is
  // no total, and for a subtotal group no stored record belongs to.
  double Total(int field, std::string_view break_value) const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // The groups of one break field (its place in the record): break characters to group number.
  struct BreakGroups {
    size_t position = 0;
    size_t length = 0;
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> groups;
    // The group of the record before: a sorted list keeps its groups together, so most records
    // need no look-up at all.
    std::string_view last_value;
    size_t last_group = 0;
    bool any = false;
  };
  // A sum in hundredths, added up as the walk adds it: in reals of at least 64 bits, which hold
  // every whole count below 2^64 exactly. So while every addend is a whole count and the sum
  // stays below 2^64, the real sum is exactly the whole one and is kept as a whole number; the
  // first real addend, or a whole one that would carry it past 2^64, turns it into that same
  // real, and from then on the same reals are added in the same order.
  struct Sum {
    uint64_t whole = 0;
    long double real = 0;
    bool exact = true;
    // Adds the other's whole sum; false, and nothing added, when the sum would pass 2^64.
    bool AddExact(const Sum& other) {
      if (other.whole > UINT64_MAX - whole) return false;
      whole += other.whole;
      return true;
    }
    void AddWhole(uint64_t w) {
      if (exact && w <= UINT64_MAX - whole) {
        whole += w;
        return;
      }
      AddReal(static_cast<long double>(w));
    }
    void AddReal(long double r) {
      if (exact) {
        real = static_cast<long double>(whole);
        exact = false;
      }
      real += r;
    }
    long double value() const { return exact ? static_cast<long double>(whole) : real; }
  };
  // One record's summed characters at one place.
  struct Summed {
    SummedRead read = SummedRead::kNothing;
    uint64_t whole = 0;
    long double real = 0;
  };
  struct FieldTotal {
    bool is_total = false;
    TotalPlan plan;
    size_t summed = 0;            // which of summed_places_ it reads
    size_t breaks = 0;            // subtotal: which of breaks_ it groups by
    Sum sum;                      // accumulator
    std::vector<Sum> group_sums;  // subtotal: per group number
  };

  void Walk(const SubjectDefinition& subject, const RecordList& records, size_t parts);
  // Adds records [begin, end). With `exact_only` it stops, and gives false, at the first sum
  // that is no longer a whole number, or once `stop` is set (another part found one).
  bool WalkStretch(const RecordList& records, size_t begin, size_t end, bool exact_only,
                   const std::atomic<bool>* stop);
  // The totals the parts' exact sums add up to, in this (which has summed nothing yet); false,
  // and this unchanged, when a sum would pass 2^64.
  bool TakeParts(const std::vector<SubjectTotals>& parts);
  void ForgetLastValues();
  void SumFormulas(const TableDefinitions& table, int subject, const RecordList& records);
  Sum* SumFor(FieldTotal& total, const Record& record);
  size_t SummedPlace(const TotalPlan& plan);
  size_t BreakPlace(const TotalPlan& plan);
  // Adds one record; false when a sum it added to is no longer a whole number.
  bool Add(const Record& record, std::vector<Summed>& summed, std::vector<size_t>& group_of);

  std::vector<FieldTotal> fields_;      // one per field 1..18
  std::vector<size_t> totals_;          // which of them sum a data field's characters
  std::vector<size_t> formula_totals_;  // which of them sum a formula's values
  std::vector<std::pair<size_t, size_t>> summed_places_;
  std::vector<BreakGroups> breaks_;
};

class TotalsCache {
 public:
  // The totals of the subject's list as it is now: those worked out before when neither the list
  // nor the subject's definition has changed since, else worked out afresh. A subject without a
  // list has no totals (every one is 0).
  const SubjectTotals& For(const TableState& table, int subject);

 private:
  struct Entry {
    bool valid = false;
    RecordList::Stamp stamp;
    SubjectDefinition definition;
    std::vector<std::string> formulas;  // the texts of the subject's formula fields
    SubjectTotals totals;
  };
  std::vector<Entry> entries_ = std::vector<Entry>(kSubjectCount);
  SubjectTotals none_;
};

}  // namespace thb

#include "fields/subject_totals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "fields/computed_values.h"
#include "fields/field_values.h"
#include "fields/formula_evaluator.h"
#include "platform/parallel_work.h"
#include "table/field_type.h"

namespace thb {
namespace {

// How many records ahead of the one at hand a walk asks for the bytes it will read.
constexpr size_t kWalkLookAhead = 16;
// A list is walked in parts from this many records a part: below it a thread costs more than it
// saves.
constexpr size_t kLeastPerPart = size_t{1} << 14;
// How many records a part walks between two looks at whether another part has stopped.
constexpr size_t kRecordsBetweenLooks = 1024;

// What a total over formulas depends on beyond the definition and the records: the formulas.
std::vector<std::string> FormulaTextsOf(const TableDefinitions& table, int subject) {
  std::vector<std::string> texts;
  const SubjectDefinition& s = table.subject(subject);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    if (FieldTypeOf(s.field(j).type) == FieldType::kFormula) {
      texts.emplace_back(FormulaTextOf(table, s.field(j).length));
    }
  }
  return texts;
}

}  // namespace

SubjectTotals::SubjectTotals(const SubjectDefinition& subject, const RecordList& records) {
  Walk(subject, records, PartsFor(records.size(), kLeastPerPart));
}

SubjectTotals::SubjectTotals(const TableDefinitions& table, int subject, const RecordList& records)
    : SubjectTotals(table, subject, records, PartsFor(records.size(), kLeastPerPart)) {}

SubjectTotals::SubjectTotals(const TableDefinitions& table, int subject, const RecordList& records,
                             size_t parts) {
  Walk(table.subject(subject), records, parts);
  if (!formula_totals_.empty()) SumFormulas(table, subject, records);
}

void SubjectTotals::Walk(const SubjectDefinition& subject, const RecordList& records,
                         size_t parts) {
  fields_.resize(kFieldsPerSubject);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldType type = FieldTypeOf(subject.field(j).type);
    if (type != FieldType::kAccumulator && type != FieldType::kSubtotal) continue;
    FieldTotal& total = fields_[static_cast<size_t>(j - 1)];
    total.plan = PlanTotal(subject, j);
    // A summed field with no place sums nothing: its total stays 0, as the walk leaves it.
    total.is_total = total.plan.sum_length != 0 || total.plan.sum_formula != 0;
    if (!total.is_total) continue;
    if (total.plan.sum_formula != 0) {
      formula_totals_.push_back(static_cast<size_t>(j - 1));
    } else {
      totals_.push_back(static_cast<size_t>(j - 1));
      total.summed = SummedPlace(total.plan);
    }
    if (total.plan.subtotal) total.breaks = BreakPlace(total.plan);
  }
  if (parts > 1 && !totals_.empty()) {
    // Each part starts from the plan alone, with nothing summed.
    std::vector<SubjectTotals> pieces(parts, *this);
    std::atomic<bool> inexact{false};
    const size_t count = records.size();
    RunInParts(parts, [&](size_t part) {
      if (!pieces[part].WalkStretch(records, PartBegin(count, parts, part),
                                    PartBegin(count, parts, part + 1), true, &inexact)) {
        inexact = true;
      }
    });
    if (!inexact && TakeParts(pieces)) return;
  }
  WalkStretch(records, 0, records.size(), false, nullptr);
}

bool SubjectTotals::WalkStretch(const RecordList& records, size_t begin, size_t end,
                                bool exact_only, const std::atomic<bool>* stop) {
  // Each record's summed characters are read once per place, and its group looked up once per
  // break field, however many totals use them.
  std::vector<Summed> summed(summed_places_.size());
  std::vector<size_t> group_of(breaks_.size());
  // The records of a sorted list lie anywhere in memory: the bytes a record is read at are asked
  // for a few records ahead of it, so that the walk does not wait for each in turn.
  std::vector<size_t> read_at;
  for (const auto& [position, length] : summed_places_) {
    read_at.push_back(Record::kTextOffset + position);
    read_at.push_back(Record::kTextOffset + position + length - 1);
  }
  for (const BreakGroups& b : breaks_) {
    read_at.push_back(Record::kTextOffset + b.position);
    read_at.push_back(Record::kTextOffset + b.position + b.length - 1);
  }
  read_at.push_back(0);  // the length byte, which bounds every field
  for (size_t i = begin; i < end; ++i) {
    if (i + kWalkLookAhead < end) {
      const auto* ahead = reinterpret_cast<const char*>(&records[i + kWalkLookAhead]);
      for (size_t at : read_at) __builtin_prefetch(ahead + std::min(at, Record::kSize - 1));
    }
    const bool exact = Add(records[i], summed, group_of);
    if (!exact_only) continue;
    if (!exact) return false;
    if ((i - begin) % kRecordsBetweenLooks == 0 && stop->load(std::memory_order_relaxed)) {
      return false;
    }
  }
  ForgetLastValues();
  return true;
}

bool SubjectTotals::TakeParts(const std::vector<SubjectTotals>& parts) {
  SubjectTotals taken = *this;
  // Each part's groups, by the part's numbers, as numbered in the whole walk: in order of the
  // first record of each, which is the order of the parts and, within one, of its own numbers.
  std::vector<std::vector<size_t>> renumbered(breaks_.size());
  for (const SubjectTotals& part : parts) {
    for (size_t b = 0; b < breaks_.size(); ++b) {
      const auto& groups = part.breaks_[b].groups;
      std::vector<const std::string*> by_number(groups.size());
      for (const auto& [value, number] : groups) by_number[number] = &value;
      auto& whole_groups = taken.breaks_[b].groups;
      renumbered[b].clear();
      for (const std::string* value : by_number) {
        renumbered[b].push_back(
            whole_groups.try_emplace(*value, whole_groups.size()).first->second);
      }
    }
    for (size_t t : totals_) {
      const FieldTotal& from = part.fields_[t];
      FieldTotal& to = taken.fields_[t];
      if (!from.plan.subtotal) {
        if (!to.sum.AddExact(from.sum)) return false;
        continue;
      }
      const std::vector<size_t>& numbers = renumbered[from.breaks];
      for (size_t g = 0; g < from.group_sums.size(); ++g) {
        const size_t group = numbers[g];
        if (group >= to.group_sums.size()) to.group_sums.resize(group + 1);
        if (!to.group_sums[group].AddExact(from.group_sums[g])) return false;
      }
    }
  }
  *this = std::move(taken);
  return true;
}

void SubjectTotals::ForgetLastValues() {
  for (BreakGroups& b : breaks_) {
    b.last_value = {};  // it pointed into a record, which may change from now on
    b.any = false;
  }
}

// Each record's fields worked out in order 1 to 18, as the data window shows the record, and the
// value of each summed formula added in hundredths, rounded as the formula shows it.
void SubjectTotals::SumFormulas(const TableDefinitions& table, int subject,
                                const RecordList& records) {
  const SubjectDefinition& s = table.subject(subject);
  const std::array<uint8_t, kFormulaFieldCount> types = FieldTypesOf(table, subject);
  FieldValues values;
  for (const Record& record : records) {
    values.Clear();
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      const FieldDefinition& field = s.field(j);
      switch (FieldTypeOf(field.type)) {
        case FieldType::kNumber:
        case FieldType::kDollar:
          StoreFieldValue(values, j, field.type, record.FieldText(field.position, field.length));
          break;
        case FieldType::kFormula: {
          const FormulaResult result =
              EvaluateFormula(FormulaTextOf(table, field.length), {values.values(), types});
          StoreFieldValue(values, j, field.type, ComputedValueText(result.value));
          break;
        }
        case FieldType::kSubtotal:
        case FieldType::kAccumulator: {
          const FieldTotal& total = fields_[static_cast<size_t>(j - 1)];
          if (!total.is_total || total.plan.sum_formula != 0) break;
          const double shown = TotalFieldValue(
              total.plan, Total(j, total.plan.subtotal ? BreakValueOf(record, total.plan) : ""));
          values.Set(j, std::round(shown * 100) / 100);
          break;
        }
        default:
          break;
      }
    }
    for (size_t t : formula_totals_) {
      FieldTotal& total = fields_[t];
      const double hundredths = std::round(values.Get(total.plan.sum_formula) * 100);
      if (hundredths == 0 || !std::isfinite(hundredths)) continue;
      Sum* sum = SumFor(total, record);
      if (hundredths > 0 && hundredths < 1e18) {
        sum->AddWhole(static_cast<uint64_t>(hundredths));
      } else {
        sum->AddReal(static_cast<long double>(hundredths));
      }
    }
  }
  ForgetLastValues();
}

// The sum a record adds to: the accumulator's, or its subtotal group's.
SubjectTotals::Sum* SubjectTotals::SumFor(FieldTotal& total, const Record& record) {
  if (!total.plan.subtotal) return &total.sum;
  BreakGroups& b = breaks_[total.breaks];
  const std::string_view value = record.FieldText(b.position, b.length);
  auto found = b.groups.find(value);
  if (found == b.groups.end()) found = b.groups.emplace(std::string(value), b.groups.size()).first;
  const size_t group = found->second;
  if (group >= total.group_sums.size()) total.group_sums.resize(group + 1);
  return &total.group_sums[group];
}

size_t SubjectTotals::SummedPlace(const TotalPlan& plan) {
  const std::pair<size_t, size_t> place{plan.sum_position, plan.sum_length};
  for (size_t i = 0; i < summed_places_.size(); ++i) {
    if (summed_places_[i] == place) return i;
  }
  summed_places_.push_back(place);
  return summed_places_.size() - 1;
}

size_t SubjectTotals::BreakPlace(const TotalPlan& plan) {
  for (size_t i = 0; i < breaks_.size(); ++i) {
    if (breaks_[i].position == plan.break_position && breaks_[i].length == plan.break_length) {
      return i;
    }
  }
  BreakGroups groups;
  groups.position = plan.break_position;
  groups.length = plan.break_length;
  breaks_.push_back(std::move(groups));
  return breaks_.size() - 1;
}

bool SubjectTotals::Add(const Record& record, std::vector<Summed>& summed,
                        std::vector<size_t>& group_of) {
  bool exact = true;
  for (size_t i = 0; i < summed_places_.size(); ++i) {
    Summed& s = summed[i];
    s.read = ReadSummed(record.FieldText(summed_places_[i].first, summed_places_[i].second),
                        &s.whole, &s.real);
  }
  for (size_t i = 0; i < breaks_.size(); ++i) {
    BreakGroups& b = breaks_[i];
    const std::string_view value = record.FieldText(b.position, b.length);
    if (!b.any || value != b.last_value) {
      auto found = b.groups.find(value);
      if (found == b.groups.end()) {
        found = b.groups.emplace(std::string(value), b.groups.size()).first;
      }
      b.last_value = value;  // in the record, which stays where it is during the walk
      b.last_group = found->second;
      b.any = true;
    }
    group_of[i] = b.last_group;
  }
  for (size_t t : totals_) {
    FieldTotal& total = fields_[t];
    const Summed& s = summed[total.summed];
    if (s.read == SummedRead::kNothing) continue;
    // Added in list order, as the walk adds them: the same sums to the last bit.
    Sum* sum = &total.sum;
    if (total.plan.subtotal) {
      const size_t group = group_of[total.breaks];
      if (group >= total.group_sums.size()) total.group_sums.resize(group + 1);
      sum = &total.group_sums[group];
    }
    if (s.read == SummedRead::kWhole) {
      sum->AddWhole(s.whole);
    } else {
      sum->AddReal(s.real);
    }
    exact = exact && sum->exact;
  }
  return exact;
}

double SubjectTotals::Total(int field, std::string_view break_value) const {
  if (field < 1 || field > static_cast<int>(fields_.size())) return 0;
  const FieldTotal& total = fields_[static_cast<size_t>(field - 1)];
  if (!total.is_total) return 0;
  if (!total.plan.subtotal) return TotalFromHundredths(total.sum.value());
  const BreakGroups& b = breaks_[total.breaks];
  const auto found = b.groups.find(break_value);
  if (found == b.groups.end() || found->second >= total.group_sums.size()) return 0;
  return TotalFromHundredths(total.group_sums[found->second].value());
}

const SubjectTotals& TotalsCache::For(const TableState& table, int subject) {
  if (subject < 0 || subject >= kSubjectCount) return none_;
  const RecordList* list = table.list(subject);
  if (list == nullptr) return none_;
  Entry& entry = entries_[static_cast<size_t>(subject)];
  const SubjectDefinition& definition = table.definitions.subject(subject);
  std::vector<std::string> formulas = FormulaTextsOf(table.definitions, subject);
  if (!entry.valid || !entry.stamp.Matches(*list) || !(entry.definition == definition) ||
      entry.formulas != formulas) {
    entry.totals = SubjectTotals(table.definitions, subject, *list);
    entry.stamp = list->stamp();
    entry.definition = definition;
    entry.formulas = std::move(formulas);
    entry.valid = true;
  }
  return entry.totals;
}

}  // namespace thb

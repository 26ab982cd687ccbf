#include "fields/subject_totals.h"

#include <utility>

#include "table/field_type.h"

namespace thb {

SubjectTotals::SubjectTotals(const SubjectDefinition& subject, const RecordList& records) {
  fields_.resize(kFieldsPerSubject);
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    const FieldType type = FieldTypeOf(subject.field(j).type);
    if (type != FieldType::kAccumulator && type != FieldType::kSubtotal) continue;
    FieldTotal& total = fields_[static_cast<size_t>(j - 1)];
    total.plan = PlanTotal(subject, j);
    // A summed field with no place sums nothing: its total stays 0, as the walk leaves it.
    total.is_total = total.plan.sum_length != 0;
    if (!total.is_total) continue;
    totals_.push_back(static_cast<size_t>(j - 1));
    total.summed = SummedPlace(total.plan);
    if (total.plan.subtotal) total.breaks = BreakPlace(total.plan);
  }
  // Each record's summed characters are read once per place, and its group looked up once per
  // break field, however many totals use them.
  std::vector<Summed> summed(summed_places_.size());
  std::vector<size_t> group_of(breaks_.size());
  for (const Record& record : records) Add(record, summed, group_of);
  for (BreakGroups& b : breaks_) {
    b.last_value = {};  // it pointed into a record, which may change from now on
    b.any = false;
  }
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

void SubjectTotals::Add(const Record& record, std::vector<Summed>& summed,
                        std::vector<size_t>& group_of) {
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
  }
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
  if (!entry.valid || !entry.stamp.Matches(*list) || !(entry.definition == definition)) {
    entry.totals = SubjectTotals(definition, *list);
    entry.stamp = list->stamp();
    entry.definition = definition;
    entry.valid = true;
  }
  return entry.totals;
}

}  // namespace thb

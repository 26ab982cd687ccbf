// Tables of many records for the table benchmarks.
#pragma once

#include <random>
#include <string>

#include "table/default_table.h"
#include "table/table_state.h"

namespace thb::bench {

inline constexpr size_t kManyRecords = 100000;

// A text of 254 characters: random letters, or one of `distinct` keys followed by blanks.
inline std::string RecordText(std::mt19937& generator, int distinct) {
  std::string text(254, ' ');
  if (distinct > 0) {
    std::uniform_int_distribution<int> key(0, distinct - 1);
    std::string k = "key " + std::to_string(key(generator));
    text.replace(0, k.size(), k);
    return text;
  }
  std::uniform_int_distribution<int> letter('A', 'Z');
  for (size_t i = 0; i < 40; ++i) text[i] = static_cast<char>(letter(generator));
  return text;
}

// The default table with `count` records spread over its eleven subjects, or all in subject 0.
inline TableState ManyRecords(size_t count, bool one_subject, int distinct = 0) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  std::mt19937 generator(20240601);
  for (size_t i = 0; i < count; ++i) {
    state.context.subject = one_subject ? 0 : static_cast<int>(i % kDefaultSubjectCount);
    Record record;
    record.text.Assign(RecordText(generator, distinct));
    AppendRecord(state, record);
  }
  return state;
}

}  // namespace thb::bench

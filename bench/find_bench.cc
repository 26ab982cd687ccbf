// Find in the data window over 100,000 Household Inventory records: a text only the last record
// holds, so the search reads every record once (its worst case). A find must answer within a
// frame (16 ms).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "main/core/data_window_find.h"
#include "table/default_table.h"
#include "table/record_list.h"

namespace thb {
namespace {

constexpr int kHousehold = 2;
constexpr const char* kRooms[] = {"Kitchen", "Den",  "Hall",  "Attic", "Garage",
                                  "Bedroom", "Bath", "Study", "Porch", "Cellar"};

// Room, item, serial, description, date, shop, cost and value at their places.
RecordList HouseholdRecords(const TableDefinitions& table, size_t count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  const SubjectDefinition& s = table.subject(kHousehold);
  auto put = [&](std::string& text, int j, const std::string& value) {
    const FieldDefinition& f = s.field(j);
    text.replace(f.position - 1u, std::min<size_t>(value.size(), f.length), value);
  };
  RecordList list;
  for (size_t i = 0; i < count; ++i) {
    std::string text(kRecordTextCapacity, ' ');
    put(text, 1, kRooms[i % 10]);
    put(text, 2, "Item number " + std::to_string(i));
    put(text, 3, "SN" + std::to_string(i * 7919));
    put(text, 4, "A household thing bought for the family");
    put(text, 5, "0" + std::to_string(1 + digit(random)) + "1588");
    put(text, 6, "Main Street Stores");
    put(text, 7, "    " + std::to_string(100000 + i));
    put(text, 8, "    " + std::to_string(200000 + i));
    list.Append(Record{kHousehold, RecordText(text)});
  }
  std::string last(list[count - 1].text.view());
  last.replace(s.field(2).position - 1u, 7, "Toaster");
  list[count - 1].text.Assign(last);
  return list;
}

void BM_FindOverHundredThousandRecords(benchmark::State& state) {
  const TableDefinitions table = DefaultTable();
  const RecordList list = HouseholdRecords(table, 100000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindRecord(table, kHousehold, list, 0, "toaster"));
  }
}
BENCHMARK(BM_FindOverHundredThousandRecords)->Unit(benchmark::kMillisecond);

// An amount as shown, which no record holds: every dollar and date field is drawn in its picture.
void BM_FindAnAmountOverHundredThousandRecords(benchmark::State& state) {
  const TableDefinitions table = DefaultTable();
  const RecordList list = HouseholdRecords(table, 100000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindRecord(table, kHousehold, list, 0, "9,999.99"));
  }
}
BENCHMARK(BM_FindAnAmountOverHundredThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

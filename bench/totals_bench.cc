// Showing the totals of one record of a subject of 100,000 records: the "Computer Inventory"
// layout has two accumulators (Total Cost, Total Value) and two subtotals by system (Cost by
// System, Value by System), and each of them walks every stored record each time the record is
// shown. BM_ShowFourTotals runs the four field routines as the data window runs them for one
// record (drawing into the headless screen included); BM_WalkOneTotal is one walk alone;
// BM_WorkOutAllTotals is the one walk the data window now makes per change of the records;
// BM_DownKeyToScreen is the time from a Down key in the data window to the next record's
// screen presented, the whole record shown with its four totals.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "fields/subject_totals.h"
#include "fields/total_walk.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/core/data_window.h"
#include "main/edit/field_routines.h"
#include "platform/headless_console.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"

namespace thb {
namespace {

constexpr int kRecords = 100000;
constexpr int kSystems = 40;

int ComputerInventory(const TableDefinitions& table) {
  for (int s = 0; s < kSubjectCount; ++s) {
    if (table.subject(s).title.view() == "Computer Inventory") return s;
  }
  return -1;
}

// A record with the system name, a component, and cost and value in cents right-aligned in
// their six characters, at the default layout's places.
Record ComputerRecord(const SubjectDefinition& s, int i) {
  std::string text(kRecordTextCapacity, ' ');
  auto put = [&](int field, const std::string& value, bool right) {
    const FieldDefinition& f = s.field(field);
    size_t at = f.position - 1u + (right ? f.length - value.size() : 0);
    text.replace(at, value.size(), value);
  };
  put(1, "System " + std::to_string(i % kSystems), false);
  put(2, "Component " + std::to_string(i), false);
  put(5, std::to_string(1000 + i % 90000), true);
  put(6, std::to_string(500 + i % 50000), true);
  Record r;
  r.text.Assign(text);
  return r;
}

struct Session {
  Session() : thb(console, files, "/nonexistent") {
    thb.video.InitVideo();
    thb.table.definitions = DefaultTable();
    subject = ComputerInventory(thb.table.definitions);
    RecordList& list = NewList(thb.table, subject);
    for (int i = 0; i < kRecords; ++i) {
      list.Append(ComputerRecord(thb.table.definitions.subject(subject), i));
    }
    thb.table.context.subject = subject;
    ChooseRoutines(thb.table, subject);
    thb.windows.InitWindows(0x07, true);
  }

  HeadlessConsole console;
  PosixFileSystem files;
  Thb thb;
  int subject = 0;
};

void BM_ShowFourTotals(benchmark::State& st) {
  Session session;
  Thb& thb = session.thb;
  OpenDataWindow(thb);
  const SubjectDefinition& s = thb.table.definitions.subject(session.subject);
  const Record& shown = (*thb.table.current_list())[kRecords / 2];
  for (auto _ : st) {
    thb.field_values.Clear();
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      const FieldDefinition& f = s.field(j);
      FieldType type = FieldTypeOf(f.type);
      if (type != FieldType::kAccumulator && type != FieldType::kSubtotal) continue;
      FieldArgs args;
      args.mode = static_cast<uint8_t>(j);
      args.type = f.type;
      args.row = f.screen_row;
      args.column = f.screen_column + static_cast<int>(f.title.length()) + 2;
      args.field_number = j;
      if (type == FieldType::kSubtotal) {
        const FieldDefinition& b = s.field(f.second);
        args.value = shown.FieldText(b.position, b.length);
      }
      benchmark::DoNotOptimize(TotalField(thb, args));
    }
  }
  st.SetItemsProcessed(st.iterations() * 4 * kRecords);
}
BENCHMARK(BM_ShowFourTotals)->Unit(benchmark::kMillisecond);

void BM_WalkOneTotal(benchmark::State& st) {
  Session session;
  const SubjectDefinition& s = session.thb.table.definitions.subject(session.subject);
  const RecordList& list = *session.thb.table.current_list();
  const int cost_by_system = 9;
  const TotalPlan plan = PlanTotal(s, cost_by_system);
  const std::string_view group = BreakValueOf(list[7], plan);
  for (auto _ : st) benchmark::DoNotOptimize(TotalOverRecords(list, plan, group));
  st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(BM_WalkOneTotal)->Unit(benchmark::kMillisecond);

// The one walk that works out all four totals and every group, as the first record shown after a
// change does.
void BM_WorkOutAllTotals(benchmark::State& st) {
  Session session;
  const SubjectDefinition& s = session.thb.table.definitions.subject(session.subject);
  const RecordList& list = *session.thb.table.current_list();
  for (auto _ : st) benchmark::DoNotOptimize(SubjectTotals(s, list).Total(9, "System 7"));
  st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(BM_WorkOutAllTotals)->Unit(benchmark::kMillisecond);

void BM_DownKeyToScreen(benchmark::State& st) {
  constexpr int kKeys = 20;
  Session session;
  Thb& thb = session.thb;
  const int base = thb.windows.top_index();
  using Clock = std::chrono::steady_clock;
  for (auto _ : st) {
    std::vector<ScriptEntry> keys(kKeys, "Down");
    session.console.Keys(keys);
    // The first present waits for the first key, the window open and its first record shown;
    // the last waits for the key after the last Down.
    Clock::time_point first{}, last{};
    session.console.SetPresentHook([&](const PcScreen&) {
      last = Clock::now();
      if (first == Clock::time_point{}) first = last;
    });
    try {
      RunDataWindow(thb, session.subject);
    } catch (const KeyScriptExhausted&) {
    }
    session.console.SetPresentHook(nullptr);
    while (thb.windows.top_index() > base) thb.windows.CloseWindow();
    st.SetIterationTime(std::chrono::duration<double>(last - first).count() / kKeys);
  }
}
BENCHMARK(BM_DownKeyToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();

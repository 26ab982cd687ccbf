#include "main/core/data_window_show.h"

#include <algorithm>

#include "main/base/legends.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "screen/video_state.h"

namespace thb {
namespace {

constexpr int kCounterColumn = 3;
constexpr int kCounterEraseColumn = 2;
// The system cleared this many cells when the data window closed: enough for any counter of
// three-digit numbers and the column before it.
constexpr size_t kCounterEraseCells = 18;
// Blanks the system wrote behind the counter: what a counter can lose in width from one key to
// the next while its numbers have at most three digits.
constexpr size_t kBlanksBehindCounter = 4;
constexpr int kMemoryColumn = 60;

int CounterRow(const Thb& thb) {
  return thb.bottom_row() - 1;
}

void WriteFieldTitle(Thb& thb, const SubjectDefinition& subject, int j) {
  const FieldDefinition& field = subject.field(j);
  const int row = field.screen_row + 1;
  const int column = TitleColumn(subject, j);
  std::string title = field.title.str() + ' ';
  thb.windows.WriteInWindow(row, column, title);
  thb.windows.SetWritePosInWindow(row, column);
  thb.video.AttrHere(1, static_cast<int>(title.size()), thb.descriptor(kDataWindow).extra1);
}

void WriteTitleLine(Thb& thb, const SubjectDefinition& subject) {
  const WindowDescriptor& d = thb.descriptor(kDataWindow);
  const int row = d.top + 1;
  const int left = d.left + 1;
  const int right = d.left + d.width - 2;
  thb.video.AttrRect(row, left, 1, d.width - 2, d.extra2);
  thb.video.WriteCentred(row, left, right, d.extra2, subject.title.view());
}

}  // namespace

std::string RecordCounterText(size_t number, size_t count) {
  return "Record " + std::to_string(number) + " of " + std::to_string(count);
}

void WriteRecordCounter(Thb& thb, size_t number, size_t count, bool erase_behind) {
  std::string text = RecordCounterText(number, count);
  if (erase_behind) {
    const size_t widest = RecordCounterText(count, count).size();
    text.resize(std::max(text.size(), widest) + kBlanksBehindCounter, ' ');
  }
  thb.video.WriteAt(CounterRow(thb), kCounterColumn, kKeepAttributes, text);
}

void EraseRecordCounter(Thb& thb, size_t count) {
  // Wide enough for the column before the counter and the widest counter this count has had.
  const size_t widest = 1 + RecordCounterText(count, count).size() + kBlanksBehindCounter;
  const std::string blanks(std::max(kCounterEraseCells, widest), ' ');
  thb.video.WriteAt(CounterRow(thb), kCounterEraseColumn, kKeepAttributes, blanks);
}

void ShowMemoryFigure(Thb& thb) {
  const std::string text = "memory: " + std::to_string(thb.windows.heap().TotalFree());
  thb.video.WriteAt(CounterRow(thb), kMemoryColumn, kKeepAttributes, text);
}

void ShowRecordText(Thb& thb, int subject_index, const RecordText& text) {
  const SubjectDefinition& subject = thb.table.definitions.subject(subject_index);
  ShowLegend(thb, kLegendDataWindow);
  thb.windows.ClearWindow();
  WriteTitleLine(thb, subject);
  thb.field_values.Clear();
  for (int j = 1; j <= kFieldsPerSubject; ++j) {
    if (!IsShownField(subject, j)) continue;
    std::string value = RoutineValue(subject, j, FieldCharacters(subject, j, text), text);
    WriteFieldTitle(thb, subject, j);
    CallFieldRoutine(thb, subject_index, j, RoutineArgs(subject, j, kShowMode, std::move(value)));
  }
}

void ShowCurrentRecord(Thb& thb, const DataWindowState& state) {
  const RecordList* list = thb.table.list(state.subject);
  if (list == nullptr || !state.on_record() || state.index() >= list->size()) {
    ShowRecordText(thb, state.subject, BlankRecordText());
    return;
  }
  ShowRecordText(thb, state.subject, (*list)[state.index()].text);
}

}  // namespace thb

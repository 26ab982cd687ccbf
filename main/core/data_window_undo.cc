#include "main/core/data_window_undo.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "main/base/legends.h"
#include "main/base/thb_state.h"
#include "main/core/data_window_show.h"
#include "main/core/data_window_state.h"
#include "screen/keys.h"
#include "table/table_state.h"

namespace thb {
namespace {

// At the right end of the legend line, beyond the longest legend, so that the system's own
// legends stand as they are.
constexpr std::string_view kUndoKeyLegend = "F7-Undo";
constexpr int kUndoKeyColumn = 73;

// The same record for undo: its subject and its characters; the length byte may differ, as the
// sort gives records it compares the longer of their two lengths.
bool SameRecord(const Record& a, const Record& b) {
  return a.subject == b.subject &&
         std::equal(a.text.chars(), a.text.chars() + kRecordTextCapacity, b.text.chars());
}

// The record nearest to `place` that is the same as `wanted`.
std::optional<size_t> Find(const RecordList& list, const Record& wanted, size_t place) {
  const size_t size = list.size();
  if (size == 0) return std::nullopt;
  const size_t start = std::min(place, size - 1);
  for (size_t distance = 0; distance < size; ++distance) {
    if (start + distance < size && SameRecord(list[start + distance], wanted)) {
      return start + distance;
    }
    if (distance > 0 && distance <= start && SameRecord(list[start - distance], wanted)) {
      return start - distance;
    }
    if (start + distance >= size && distance > start) break;
  }
  return std::nullopt;
}

// Shows the record at `index` (the empty form on an empty list).
void ShowAt(Thb& thb, DataWindowState& state, size_t index) {
  const RecordList* list = thb.table.list(state.subject);
  const size_t size = list != nullptr ? list->size() : 0;
  state.number = size == 0 ? 0 : std::min(index, size - 1) + 1;
  thb.table.context.subject = state.subject;
  thb.table.context.record = state.on_record() ? state.index() : 0;
  ShowCurrentRecord(thb, state);
}

// Takes one step back; the index of the record to show, or nothing where the step's record is
// no longer there. Through the table's record writers, so that papers follow the record back.
std::optional<size_t> TakeBack(TableState& table, int subject, const UndoStep& step) {
  const RecordList& list = *table.list(subject);
  switch (step.kind) {
    case UndoStep::Kind::kAdded: {
      const std::optional<size_t> found = Find(list, step.after, step.place);
      if (!found) return std::nullopt;
      DeleteRecordAt(table, subject, *found);
      return *found;
    }
    case UndoStep::Kind::kChanged: {
      const std::optional<size_t> found = Find(list, step.after, step.place);
      if (!found) return std::nullopt;
      ReplaceRecordAt(table, subject, *found, step.before);
      return *found;
    }
    case UndoStep::Kind::kDeleted: {
      const size_t place = std::min(step.place, list.size());
      InsertRecordAt(table, subject, place, step.before);
      return place;
    }
  }
  return std::nullopt;
}

}  // namespace

void UndoSteps::Added(const Record& record, size_t place) {
  Push({.kind = UndoStep::Kind::kAdded, .before = Record{}, .after = record, .place = place});
}

void UndoSteps::Changed(const Record& before, const Record& after, size_t place) {
  Push({.kind = UndoStep::Kind::kChanged, .before = before, .after = after, .place = place});
}

void UndoSteps::Deleted(const Record& record, size_t place) {
  Push({.kind = UndoStep::Kind::kDeleted, .before = record, .after = Record{}, .place = place});
}

UndoStep UndoSteps::TakeLast() {
  UndoStep step = steps_.back();
  steps_.pop_back();
  return step;
}

void UndoSteps::Push(UndoStep step) {
  if (steps_.size() >= kMostUndoSteps) steps_.erase(steps_.begin());
  steps_.push_back(step);
}

void UndoLastStep(Thb& thb, DataWindowState& state) {
  RecordList* list = thb.table.list(state.subject);
  if (state.undo.empty() || list == nullptr) {
    Beep(thb.console);
    return;
  }
  const std::optional<size_t> shown = TakeBack(thb.table, state.subject, state.undo.TakeLast());
  if (!shown) {
    Beep(thb.console);
    return;
  }
  thb.table.changes.records_changed = true;
  ShowAt(thb, state, *shown);
}

void ShowUndoKey(Thb& thb, const DataWindowState& state) {
  if (state.undo.empty()) return EraseUndoKey(thb);
  const WindowDescriptor& status = thb.descriptor(kStatusWindow);
  const int row = thb.bottom_row();
  thb.video.WriteAt(row, kUndoKeyColumn, status.attr, kUndoKeyLegend);
  for (const LegendKeyName& name : LegendKeyNames(kUndoKeyLegend)) {
    thb.video.WriteAt(row, kUndoKeyColumn + static_cast<int>(name.start), status.extra2,
                      kUndoKeyLegend.substr(name.start, name.length));
  }
}

void EraseUndoKey(Thb& thb) {
  thb.video.WriteAt(thb.bottom_row(), kUndoKeyColumn, thb.descriptor(kStatusWindow).attr,
                    std::string(kUndoKeyLegend.size(), ' '));
}

}  // namespace thb

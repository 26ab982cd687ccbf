// Undo in the data window: the adds, changes and deletes made since the subject's window was
// opened, taken back one at a time, the newest first (F7, a key the system leaves unused). Del
// and F6 still delete at once, without asking, as the system always did; F7 brings the record
// back. What is undone is kept only while the window is open: leaving the subject forgets it.
//
// A step finds its record by content, not by place, as adding sorts the list again: the first
// record of the same subject and the same 254 characters (the length byte aside, which a sort
// may change) nearest to where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/record.h"

namespace thb {

struct Thb;
struct DataWindowState;

struct UndoStep {
  enum class Kind : uint8_t { kAdded, kChanged, kDeleted };
  Kind kind = Kind::kAdded;
  Record before;     // changed, deleted: the record as it was
  Record after;      // added, changed: the record as it is now
  size_t place = 0;  // index in the list where it was (deleted) or is (added, changed)
};

// The steps of the open window, oldest first; the oldest go once there are kMostUndoSteps.
class UndoSteps {
 public:
  static constexpr size_t kMostUndoSteps = 200;

  void Added(const Record& record, size_t place);
  void Changed(const Record& before, const Record& after, size_t place);
  void Deleted(const Record& record, size_t place);

  bool empty() const { return steps_.empty(); }
  size_t size() const { return steps_.size(); }
  // Takes the newest step off.
  UndoStep TakeLast();

 private:
  void Push(UndoStep step);
  std::vector<UndoStep> steps_;
};

// Undoes the newest step of the window and shows the record it brought back (or, for an add,
// the one now in its place); records-changed is set. With nothing to undo: the beep.
void UndoLastStep(Thb& thb, DataWindowState& state);

// The undo key's name at the right end of the legend line, "F7-Undo" while there is something
// to undo and blanks otherwise, in the legend's colours.
void ShowUndoKey(Thb& thb, const DataWindowState& state);
void EraseUndoKey(Thb& thb);

}  // namespace thb

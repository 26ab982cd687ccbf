// DataWindowState: which record of the open subject the data window is on. The current record is
// the one at position `number` of the subject's list; an empty list has none and shows an empty
// form. Plain data, kept by the data window while it runs and handed to its commands, with the
// steps its undo can take back.
#pragma once

#include <cstddef>

#include "main/core/data_window_undo.h"

namespace thb {

struct DataWindowState {
  int subject = 0;
  // Position of the current record in the list, from 1; 0 while the list is empty. It is as wide
  // as the record count, so that subjects of tens of thousands of records browse and count
  // correctly (a counter of 8 bits wraps past 255).
  size_t number = 0;
  // What F7 can take back, until the window closes.
  UndoSteps undo;

  bool on_record() const { return number != 0; }
  size_t index() const { return number - 1; }  // of the current record, when on_record()
};

}  // namespace thb

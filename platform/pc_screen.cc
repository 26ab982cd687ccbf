#include "platform/pc_screen.h"

#include <algorithm>

namespace thb {

PcScreen::PcScreen(int rows)
    : rows_(std::clamp(rows, kMinRows, kMaxRows)),
      memory_(static_cast<size_t>(kPages) * rows_ * kColumns * 2, 0) {
  Blank();
}

void PcScreen::SetMode(int columns, int rows) {
  columns_ = columns == kWideColumns ? kWideColumns : kColumns;
  rows_ = std::clamp(rows, kMinRows, kMaxRows);
  memory_.assign(static_cast<size_t>(kPages) * page_bytes(), 0);
  Blank();
  cursor_row_ = cursor_col_ = 1;
}

void PcScreen::Blank() {
  // A fresh adapter shows blanks in light grey on black.
  for (size_t i = 1; i < memory_.size(); i += 2) memory_[i] = 0x07;
  for (size_t i = 0; i < memory_.size(); i += 2) memory_[i] = ' ';
}

}  // namespace thb

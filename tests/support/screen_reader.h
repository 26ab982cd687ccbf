// ScreenReader: what a test reads off the PC screen, for every fixture alike: cells as code page
// 437 bytes, cells with their trailing blanks dropped, attributes one by one or a row of them in
// hex, and the bytes of a whole page to compare before and after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc_screen.h"

namespace thb {

class ScreenReader {
 public:
  explicit ScreenReader(const PcScreen& screen) : screen_(screen) {}

  // The text of `length` cells of a row from `col` (1-based, active page), as CP437 bytes.
  std::string Cells(int row, int col, int length) const {
    std::string text;
    for (int c = col; c < col + length; ++c) text += static_cast<char>(screen_.ch(row, c));
    return text;
  }
  // The same with trailing blanks dropped: what the user reads there.
  std::string Shown(int row, int col, int length) const { return Trimmed(Cells(row, col, length)); }
  uint8_t Ch(int row, int col) const { return screen_.ch(row, col); }
  uint8_t Attr(int row, int col) const { return screen_.attr(row, col); }
  // The attributes of a row as hex, two digits a cell.
  std::string AttrRow(int row) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (int col = 1; col <= PcScreen::kColumns; ++col) {
      const uint8_t attr = screen_.attr(row, col);
      hex += kHex[attr >> 4];
      hex += kHex[attr & 0x0F];
    }
    return hex;
  }
  // Every cell and attribute of a page (the active one unless given).
  std::vector<uint8_t> PageBytes(int page = -1) const {
    const uint8_t* p = screen_.page(page < 0 ? screen_.active_page() : page);
    return {p, p + screen_.page_bytes()};
  }

  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

 private:
  const PcScreen& screen_;
};

}  // namespace thb

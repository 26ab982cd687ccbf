// PcScreen: the PC's text-mode video memory and hardware cursor, held in memory.
// Cells are laid out as on the adapter: character code (code page 437) then attribute, row after
// row, 80 columns, or 132 in the wide text mode the BIOS sets for a view that uses a wide
// terminal's width, in 25 to 50 rows. There are eight display pages; the renderer shows the
// active one.
// It never touches the terminal: the platform's renderer reads it when the program waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace thb {

class PcScreen {
 public:
  // The text mode every screen of the programs is drawn in, and the wide one (the 132-column
  // modes of the VGA boards' BIOS extensions).
  static constexpr int kColumns = 80;
  static constexpr int kWideColumns = 132;
  static constexpr int kMinRows = 25;
  static constexpr int kMaxRows = 50;
  static constexpr int kPages = 8;
  // Cursor shapes (start line in the high byte, end line in the low byte): bit 13 hides the
  // cursor; the others are the underline of a colour adapter's 8-line cell, the underline the
  // monochrome adapter's BIOS sets in its 14-line cell, and the monochrome cell's lowest lines.
  static constexpr uint16_t kHiddenCursor = 0x2000;
  static constexpr uint16_t kColourCursor = 0x0607;
  static constexpr uint16_t kMonochromeCursor = 0x0B0C;
  static constexpr uint16_t kMonochromeBottomCursor = 0x0C0D;

  explicit PcScreen(int rows = kMinRows);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Bytes of one page: rows x columns cells x 2.
  size_t page_bytes() const { return static_cast<size_t>(rows_) * columns_ * 2; }
  // Another text mode: kColumns or kWideColumns (any other width is taken as kColumns), and
  // rows kept between kMinRows and kMaxRows. As a mode set does, it blanks every page and homes
  // the cursor; the caller keeps what it wants back.
  void SetMode(int columns, int rows);

  // Video memory of a page, page_bytes() long.
  uint8_t* page(int n) { return memory_.data() + static_cast<size_t>(n) * page_bytes(); }
  const uint8_t* page(int n) const {
    return memory_.data() + static_cast<size_t>(n) * page_bytes();
  }

  int active_page() const { return active_page_; }
  void set_active_page(int n) { active_page_ = n; }

  // Cells of the active page, 1-based row and column.
  uint8_t ch(int row, int col) const { return cell(row, col)[0]; }
  uint8_t attr(int row, int col) const { return cell(row, col)[1]; }

  // Hardware cursor of the active page: 1-based position and BIOS shape word
  // (start line in the high byte, end line in the low byte; bit 13 hides it).
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  uint16_t cursor_shape() const { return cursor_shape_; }
  bool cursor_visible() const { return (cursor_shape_ & kHiddenCursor) == 0; }
  void set_cursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
  }
  void set_cursor_shape(uint16_t shape) { cursor_shape_ = shape; }

 private:
  const uint8_t* cell(int row, int col) const {
    return page(active_page_) + (static_cast<size_t>(row - 1) * columns_ + (col - 1)) * 2;
  }

  void Blank();

  int rows_;
  int columns_ = kColumns;
  int active_page_ = 0;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  uint16_t cursor_shape_ = kColourCursor;
  std::vector<uint8_t> memory_;
};

// A text mode: its columns and rows.
struct TextMode {
  int columns = PcScreen::kColumns;
  int rows = PcScreen::kMinRows;
  friend bool operator==(const TextMode&, const TextMode&) = default;
};

}  // namespace thb

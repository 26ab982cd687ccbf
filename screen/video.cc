#include "screen/video.h"

#include <algorithm>

namespace thb {

namespace {

constexpr uint8_t kModeMask = 0x7F;  // bit 7 of the mode byte only asks not to clear memory
constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kLastFortyColumnMode = 1;
constexpr uint8_t kFirstEightyColumnMode = 2;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr int kStandardRows = 25;

constexpr uint16_t kConvertibleLcdWord = 0x5140;
constexpr uint16_t k3270DisplayByte = 2;
constexpr uint16_t k3270FlagsByte = 6;
constexpr uint8_t k3270NoDisplay = 0xFF;
constexpr uint8_t k3270AllPages = 0x04;
constexpr uint8_t kDisplayCombinationAnswered = 0x1A;
constexpr uint8_t kNoEga = 0x10;
constexpr uint8_t kEga64k = 0;
constexpr uint8_t kEgaNotActive = 0x08;
constexpr uint8_t kEgaNoCursorEmulation = 0x01;

constexpr int kCgaCellHeight = 8;
constexpr int kMonochromeCellHeight = 14;
constexpr int kMonochromeLowestEndLine = 12;

// This mask and the next are complements: one keeps the cursor's start and end lines, the other
// the bits that govern whether it is seen.
constexpr uint16_t kCursorLinesMask = 0x9FFF;
constexpr uint16_t kCursorVisibilityBits = 0x6000;
constexpr int kParagraph = 16;

// Floor division, so that a text wider than its space still centres the way the PC's shift does.
int FloorHalf(int n) {
  // Plain division rounds towards zero, so -3 would give -1; this gives -2.
  return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

}  // namespace

// Nothing is detected yet. The target takes its size from the screen and its segment from the
// initial `state_`.
Video::Video(Console& console) : console_(console) {
  target_ = PhysicalTarget(0);
}

void Video::InitVideo() {
  Bios& bios = console_.VideoBios();
  const Bios::VideoMode mode = bios.GetVideoMode();
  // Detection sets `vga_bios` but does not clear it, so a repeated call must start from a fresh
  // state.
  state_ = VideoState{};
  state_.video_mode = mode.mode & kModeMask;
  state_.write_page = mode.active_page;
  state_.machine_id = bios.ReadByte(Bios::kRomSegment, Bios::kMachineIdOffset);
  DetectMode();
  // The checks run until one settles the matter. `DetectDisplayCombination` may return false after
  // recording a VGA BIOS, and `DetectEga` then relies on what it left behind.
  if (state_.machine_id == AdapterProfile::kMachineConvertible) {
    DetectConvertible();
  } else if (!Detect3270() && !DetectDisplayCombination()) {
    DetectEga();
  }
  // The target copies `snow_check` and the rows depend on `display_code`, so this follows
  // detection; the cursor shapes in turn need `target_.rows`.
  SetRowsAndTarget(mode.columns);
  DetectCursorShapes();
  // The flags-register test of the processor has no meaning here; the machine reports its class.
  state_.processor_class = bios.profile().processor_class;
}

// Sets a baseline from the video mode alone, monochrome or CGA. The later checks overwrite only
// what they know better, so each field must get a value here.
void Video::DetectMode() {
  if (state_.video_mode == kMonochromeMode) {
    state_.display_code = kDisplayMonochrome;
    state_.base_segment = kMonochromeSegment;
    state_.highest_page = 0;
    state_.snow_check = false;
    return;
  }
  state_.display_code = kDisplayCga;
  state_.base_segment = kColourSegment;
  // A 40-column page takes half the memory of an 80-column one, so there are eight pages, 0 to 7,
  // instead of four.
  if (state_.video_mode <= kLastFortyColumnMode) {
    state_.highest_page = 7;
    state_.snow_check = false;
  } else {
    state_.highest_page = 3;
    // The PCjr's video shares system memory and never snows.
    state_.snow_check = state_.machine_id != AdapterProfile::kMachinePcjr;
  }
}

void Video::DetectConvertible() {
  Bios& bios = console_.VideoBios();
  const FarPointer table = bios.GetDisplayParameters();
  // Without the expected word in the table, the baseline from `DetectMode` stays as it is.
  if (table.null() || bios.ReadWord(table.segment, table.offset) != kConvertibleLcdWord) return;
  state_.snow_check = false;
  if (state_.display_code == kDisplayMonochrome) state_.highest_page = 3;
}

// Returning true ends the adapter search with `display_code` still as the mode set it. No table,
// or a display byte of `k3270NoDisplay`, lets the search go on.
bool Video::Detect3270() {
  Bios& bios = console_.VideoBios();
  const FarPointer table = bios.Get3270Configuration();
  if (table.null()) return false;
  const uint8_t display =
      bios.ReadByte(table.segment, static_cast<uint16_t>(table.offset + k3270DisplayByte));
  if (display == k3270NoDisplay) return false;
  const uint8_t flags =
      bios.ReadByte(table.segment, static_cast<uint16_t>(table.offset + k3270FlagsByte));
  if (state_.display_code != kDisplayMonochrome) state_.snow_check = false;
  // Pages above 0 are offered only when the display byte is not 0 and the flag for all pages is
  // set.
  if (display == 0 || !(flags & k3270AllPages)) state_.highest_page = 0;
  return true;
}

bool Video::DetectDisplayCombination() {
  Bios& bios = console_.VideoBios();
  const Bios::DisplayCombination answer = bios.ReadDisplayCombination();
  if (answer.al != kDisplayCombinationAnswered) return false;
  // Stored before the next test on purpose: if the active display is no VGA type, `DetectEga`
  // still needs both values.
  state_.vga_bios = true;
  state_.display_code = answer.active;
  if (answer.active < kDisplayVgaMonochrome || answer.active == kDisplayUnknown) return false;
  bios.EnableCursorEmulation();
  state_.highest_page = 7;
  state_.snow_check = false;
  return true;
}

void Video::DetectEga() {
  Bios& bios = console_.VideoBios();
  const Bios::EgaInformation ega = bios.GetEgaInformation();
  if (ega.bl == kNoEga) return;
  // With a VGA BIOS the code already reported is kept. Otherwise it is built from `bh`: 0 gives
  // `kDisplayEgaColour`, 1 the code after it.
  const uint8_t code =
      state_.vga_bios ? state_.display_code : static_cast<uint8_t>(kDisplayEgaColour + ega.bh);
  // An EGA that is present but not active changes nothing, so the findings made so far stand.
  if (bios.ReadByte(Bios::kDataSegment, Bios::kEgaInfoByte) & kEgaNotActive) return;
  state_.display_code = code;
  // The 64K card has room for only pages 0 to 3 in modes from 2 up; other cases get 0 to 7.
  state_.highest_page = (ega.bl == kEga64k && state_.video_mode >= kFirstEightyColumnMode) ? 3 : 7;
  state_.snow_check = false;
}

void Video::SetRowsAndTarget(int columns) {
  int rows = kStandardRows;
  // Older adapters do not keep the BIOS row count, so they are taken to have 25 rows. The byte
  // holds one less than the count: 42 means 43 rows.
  if (state_.display_code >= kDisplayEgaColour && state_.display_code != kDisplayUnknown) {
    rows = bios().ReadByte(Bios::kDataSegment, Bios::kRowsMinusOneByte) + 1;
  }
  // The PC screen holds only the rows and columns the terminal gave it; a mode that claims more
  // is drawn within them rather than past the end of video memory.
  const PcScreen& screen = console_.Screen();
  rows = std::clamp(rows, 1, screen.rows());
  columns = std::clamp(columns, 1, screen.columns());
  target_ = ScreenDescriptor{};
  target_.rows = rows;
  target_.columns = columns;
  // Two bytes a cell, so 25 by 80 gives 4000. Drawing is bounded by the memory's length rather
  // than by this figure.
  target_.size = static_cast<uint16_t>(rows * columns * 2);
  target_.snow_check = state_.snow_check;
  target_.write_pos = 0;
  target_.segment = state_.base_segment;
  target_.offset = 0;
  target_.page = 0;
  target_.capacity = screen.page_bytes();
}

// Works out the shapes callers use later and, on an EGA, also writes the cursor emulation bit in
// BIOS data.
void Video::DetectCursorShapes() {
  Bios& bios = console_.VideoBios();
  uint16_t start = bios.ReadWord(Bios::kDataSegment, Bios::kCursorTypeWord);
  if (state_.display_code == kDisplayMonochrome && (start & 0xFF) < kMonochromeLowestEndLine) {
    start = PcScreen::kMonochromeCursor;
  }
  state_.start_cursor_shape = start;
  const bool mono_mode = state_.video_mode == kMonochromeMode;
  int height = mono_mode ? kMonochromeCellHeight : kCgaCellHeight;
  uint16_t normal = mono_mode ? PcScreen::kMonochromeCursor : PcScreen::kColourCursor;
  if (state_.display_code == kDisplayEgaColour || state_.display_code == kDisplayEgaMonochrome) {
    uint8_t info = bios.ReadByte(Bios::kDataSegment, Bios::kEgaInfoByte);
    // At 25 rows the bit is cleared, leaving cursor emulation on. At other row counts it is set,
    // so that lines computed from the real cell height are used unchanged.
    if (target_.rows == kStandardRows) {
      bios.WriteByte(Bios::kDataSegment, Bios::kEgaInfoByte,
                     static_cast<uint8_t>(info & ~kEgaNoCursorEmulation));
    } else {
      height =
          std::max(2, static_cast<int>(bios.ReadByte(Bios::kDataSegment, Bios::kCellHeightWord)));
      bios.WriteByte(Bios::kDataSegment, Bios::kEgaInfoByte,
                     static_cast<uint8_t>(info | kEgaNoCursorEmulation));
      // The tall EGA modes take their cursor straight from the cell: two lines at its bottom.
      normal = static_cast<uint16_t>((height - 2) << 8 | (height - 1));
    }
  }
  state_.normal_cursor_shape = normal;
  // The half cursor starts at mid-cell and ends where the normal one does: with height 8 and
  // normal 0x0607 it is 0x0407.
  state_.half_cursor_shape = static_cast<uint16_t>((height / 2) << 8 | (normal & 0xFF));
  state_.last_scan_line = static_cast<uint8_t>(height - 1);
}

// Call it after `InitVideo`, which sets both flags anew. The whole signature must match in ROM,
// and both copies are cleared because later targets may take theirs from either.
void Video::ApplyZenithException() {
  if (!target_.snow_check && !state_.snow_check) return;
  Bios& bios = console_.VideoBios();
  for (size_t i = 0; i < Bios::kZenithSignature.size(); ++i) {
    const auto at = static_cast<uint16_t>(Bios::kZenithSignatureOffset + i);
    if (bios.ReadByte(Bios::kRomSegment, at) != static_cast<uint8_t>(Bios::kZenithSignature[i])) {
      return;
    }
  }
  target_.snow_check = false;
  state_.snow_check = false;
}

// The descriptor keeps a bare pointer to the buffer, so the buffer must outlive every use of it as
// a target.
ScreenDescriptor Video::BufferTarget(std::span<uint8_t> buffer, int rows, int columns) {
  ScreenDescriptor d;
  d.rows = rows;
  d.columns = std::max(columns, 1);
  d.size = static_cast<uint16_t>(rows * columns * 2);
  d.snow_check = false;
  d.write_pos = 0;
  d.segment = 0;
  d.offset = 0;
  d.memory = buffer.data();
  d.capacity = buffer.size();
  d.page = 0;
  return d;
}

ScreenDescriptor Video::PhysicalTarget(int page) const {
  ScreenDescriptor d;
  d.rows = console_.Screen().rows();
  d.columns = console_.Screen().columns();
  d.size = static_cast<uint16_t>(d.rows * d.columns * 2);
  d.segment = state_.base_segment;
  d.page = page;
  d.capacity = console_.Screen().page_bytes();
  return d;
}

// A page number out of range gives an empty span, which makes the bounds tests in the drawing code
// skip each cell.
std::span<uint8_t> Video::TargetMemory() {
  if (!target_.physical()) return {target_.memory, target_.capacity};
  PcScreen& screen = console_.Screen();
  if (target_.page < 0 || target_.page >= PcScreen::kPages) return {};
  return {screen.page(target_.page), screen.page_bytes()};
}

// With 80 columns, row 2 column 3 is (80 + 2) * 2 = 164. Neither value is tested here: a column
// past the right edge lands in the next row, and a negative offset is left to the callers' checks.
long Video::CellOffset(int row, int col) const {
  return (static_cast<long>(row - 1) * target_.columns + (col - 1)) * 2;
}

// Returns nothing when either byte of the cell lies outside the target.
std::optional<Video::Cell> Video::CellAt(int row, int col) {
  const std::span<uint8_t> memory = TargetMemory();
  const long at = CellOffset(row, col);
  if (at < 0 || static_cast<size_t>(at) + 1 >= memory.size()) return std::nullopt;
  return Cell{memory[static_cast<size_t>(at)], memory[static_cast<size_t>(at) + 1]};
}

void Video::StoreChar(long offset, uint16_t attr, uint8_t ch, std::span<uint8_t> memory) {
  if (offset < 0 || static_cast<size_t>(offset) + 1 >= memory.size()) return;
  memory[static_cast<size_t>(offset)] = ch;
  // `kCharsOnly` is a flag in the 16-bit `attr`; with it set, the cell keeps its colour. Otherwise
  // the low byte is stored as the attribute.
  if (!(attr & kCharsOnly)) memory[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(attr);
}

void Video::SetWritePosOffset(long offset) {
  // The write position is a 16-bit offset, as in the descriptor.
  target_.write_pos = static_cast<uint16_t>(offset & 0xFFFF);
}

// Text is cut at `kMaxText` and not at the right edge, so a long line runs on into the next row.
// The write position moves past all of it, including characters that were skipped.
void Video::WriteFrom(long offset, uint16_t attr, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kMaxText));
  const std::span<uint8_t> memory = TargetMemory();
  for (size_t i = 0; i < text.size(); ++i) {
    StoreChar(offset + static_cast<long>(i) * 2, attr, static_cast<uint8_t>(text[i]), memory);
  }
  SetWritePosOffset(offset + static_cast<long>(text.size()) * 2);
}

void Video::WriteAt(int row, int col, uint16_t attr, std::string_view text) {
  WriteFrom(CellOffset(row, col), attr, text);
}

void Video::WriteCentred(int row, int left, int right, uint16_t attr, std::string_view text) {
  const int length = static_cast<int>(std::min(text.size(), kMaxText));
  // Columns 1 to 80 with 10 characters: 70 halves to 35, so the text starts at column 36 and
  // leaves 35 blanks on either side.
  const int start_col = FloorHalf(left + right - 1 - length) + 1;
  WriteFrom(CellOffset(row, start_col), attr, text);
}

void Video::WriteHere(uint16_t attr, std::string_view text) {
  WriteFrom(target_.write_pos, attr, text);
}

void Video::FillFrom(long offset, int rows, int width, uint16_t attr, uint8_t ch) {
  if (rows <= 0 || width <= 0) return;
  const std::span<uint8_t> memory = TargetMemory();
  for (int r = 0; r < rows; ++r) {
    const long row_start = offset + static_cast<long>(r) * target_.columns * 2;
    for (int c = 0; c < width; ++c) StoreChar(row_start + c * 2, attr, ch, memory);
  }
  // Ends just right of the last row's final cell. Two rows of width 5 from offset 0 on 80 columns
  // leave it at (80 + 5) * 2 = 170.
  SetWritePosOffset(offset + (static_cast<long>(rows - 1) * target_.columns + width) * 2);
}

void Video::FillRect(int row, int col, int rows, int width, uint16_t attr, uint8_t ch) {
  FillFrom(CellOffset(row, col), rows, width, attr, ch);
}

void Video::FillHere(int rows, int width, uint16_t attr, uint8_t ch) {
  FillFrom(target_.write_pos, rows, width, attr, ch);
}

void Video::AttrFrom(long offset, int rows, int width, uint16_t attr) {
  // With `kCharsOnly` there is no attribute to write, so the call returns and the write position
  // stays put.
  if (rows <= 0 || width <= 0 || (attr & kCharsOnly)) return;
  const std::span<uint8_t> memory = TargetMemory();
  for (int r = 0; r < rows; ++r) {
    const long row_start = offset + static_cast<long>(r) * target_.columns * 2;
    for (int c = 0; c < width; ++c) {
      // The attribute is the second byte of each cell, hence the 1 added.
      const long at = row_start + c * 2 + 1;
      if (at >= 0 && static_cast<size_t>(at) < memory.size()) {
        memory[static_cast<size_t>(at)] = static_cast<uint8_t>(attr);
      }
    }
  }
  SetWritePosOffset(offset + (static_cast<long>(rows - 1) * target_.columns + width) * 2);
}

void Video::AttrRect(int row, int col, int rows, int width, uint16_t attr) {
  AttrFrom(CellOffset(row, col), rows, width, attr);
}

void Video::AttrHere(int rows, int width, uint16_t attr) {
  AttrFrom(target_.write_pos, rows, width, attr);
}

// Packs the rectangle row after row with no gaps, so the buffer needs rows * width * 2 bytes.
// Cells outside either side are left out and their place in the buffer keeps its old content.
void Video::SaveRect(int row, int col, int rows, int width, std::span<uint8_t> buffer) {
  if (rows <= 0 || width <= 0) return;
  const std::span<uint8_t> memory = TargetMemory();
  const long start = CellOffset(row, col);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < width; ++c) {
      const long from = start + (static_cast<long>(r) * target_.columns + c) * 2;
      const size_t to = (static_cast<size_t>(r) * width + c) * 2;
      if (from < 0 || static_cast<size_t>(from) + 1 >= memory.size() || to + 1 >= buffer.size()) {
        continue;
      }
      buffer[to] = memory[static_cast<size_t>(from)];
      buffer[to + 1] = memory[static_cast<size_t>(from) + 1];
    }
  }
}

void Video::RestoreRect(int row, int col, int rows, int width, std::span<const uint8_t> buffer) {
  // `SaveRect` packs its rows exactly `width` cells apart, so its buffer is a virtual screen of
  // that width read from row 1, column 1.
  VirtualToScreen(row, col, rows, width, 1, 1, width, buffer);
}

void Video::VirtualToScreen(int row, int col, int rows, int width, int virtual_row, int virtual_col,
                            int virtual_width, std::span<const uint8_t> virtual_buffer) {
  if (rows <= 0 || width <= 0) return;
  const std::span<uint8_t> memory = TargetMemory();
  const long start = CellOffset(row, col);
  // The source has its own row length. Row 3, column 5 of a virtual screen 100 wide starts at (200
  // + 4) * 2 = 408.
  const long source = (static_cast<long>(virtual_row - 1) * virtual_width + virtual_col - 1) * 2;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < width; ++c) {
      const long to = start + (static_cast<long>(r) * target_.columns + c) * 2;
      const long from = source + (static_cast<long>(r) * virtual_width + c) * 2;
      if (to < 0 || static_cast<size_t>(to) + 1 >= memory.size() || from < 0 ||
          static_cast<size_t>(from) + 1 >= virtual_buffer.size()) {
        continue;
      }
      memory[static_cast<size_t>(to)] = virtual_buffer[static_cast<size_t>(from)];
      memory[static_cast<size_t>(to) + 1] = virtual_buffer[static_cast<size_t>(from) + 1];
    }
  }
}

void Video::SetWritePos(int row, int col) {
  SetWritePosOffset(CellOffset(row, col));
}

void Video::MoveWritePos(int rows, int cols) {
  // Both distances may be negative to move back; the sum is kept to 16 bits.
  SetWritePosOffset(target_.write_pos + (static_cast<long>(rows) * target_.columns + cols) * 2);
}

void Video::SetCursorPos(int row, int col) {
  // The BIOS counts rows and columns from 0. The cursor is set on the write page, which need not
  // be the page on show.
  bios().SetCursorPosition(state_.write_page, static_cast<uint8_t>(row - 1),
                           static_cast<uint8_t>(col - 1));
}

int Video::CursorRow() {
  // BIOS data holds two bytes for each page, column first and then row: page 2 has its column at
  // offset 4 and its row at 5.
  return bios().ReadByte(Bios::kDataSegment, static_cast<uint16_t>(Bios::kCursorPositions +
                                                                   2 * state_.write_page + 1)) +
         1;
}

int Video::CursorCol() {
  return bios().ReadByte(Bios::kDataSegment,
                         static_cast<uint16_t>(Bios::kCursorPositions + 2 * state_.write_page)) +
         1;
}

uint16_t Video::GetCursorShape() {
  return bios().ReadWord(Bios::kDataSegment, Bios::kCursorTypeWord);
}

void Video::SetCursorShape(uint16_t shape) {
  bios().SetCursorType(shape);
}

void Video::SetCursorVisibility(uint16_t shape) {
  // Keeps the current lines and takes only the visibility bits: 0x0607 with a shape of 0x2000
  // becomes 0x2607.
  bios().SetCursorType(static_cast<uint16_t>((GetCursorShape() & kCursorLinesMask) |
                                             (shape & kCursorVisibilityBits)));
}

void Video::SetActivePage(int page) {
  // A page the adapter does not have is ignored. Changing the page on show leaves the write page
  // alone.
  if (page < 0 || page > state_.highest_page) return;
  bios().SelectActivePage(static_cast<uint8_t>(page));
}

void Video::SetTextMode(TextMode mode) {
  bios().SetTextMode(mode);
  const PcScreen& screen = console_.Screen();
  SetRowsAndTarget(screen.columns());
  // The mode was set for its rows, whatever the adapter's BIOS keeps of them.
  target_.rows = screen.rows();
  target_.size = static_cast<uint16_t>(target_.rows * target_.columns * 2);
  SetWritePage(state_.write_page);
}

void Video::SetWritePage(int page) {
  if (page < 0 || page > state_.highest_page) return;
  // Recorded even while a buffer is the target, since the cursor calls use it too.
  state_.write_page = static_cast<uint8_t>(page);
  // Only the physical screen has pages; a buffer being drawn into stays the target.
  if (!target_.physical()) return;
  const uint16_t page_length = bios().ReadWord(Bios::kDataSegment, Bios::kPageLengthWord);
  // Segments count in 16-byte paragraphs: a page length of 4096 puts page 1 at 0xB800 + 0x100 =
  // 0xB900. Drawing finds its memory through `page`, so the two are set together.
  target_.segment = static_cast<uint16_t>(state_.base_segment + page * (page_length / kParagraph));
  target_.page = page;
}

}  // namespace thb

// Video: the bottom of the window layer. InitVideo finds out once which adapter and mode the PC
// has (through the Bios of the console); the drawing operations then store characters and
// attributes straight into the current target: the PC screen's write page or a buffer laid out
// like video memory. Cursor and page operations always act on the physical screen through the Bios.
// Rows and columns are 1-based. Nothing is clipped to rows and columns (callers keep their
// drawing inside the target), but nothing is ever stored outside the target's memory either.
// Snow: the snow-check flag is detected and kept, but a terminal has no retrace to wait for, so
// writing never waits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bios.h"
#include "platform/console.h"
#include "screen/video_state.h"

namespace thb {

class Video {
 public:
  // Texts are length-prefixed on the PC: at most this many characters are written.
  static constexpr size_t kMaxText = 255;

  explicit Video(Console& console);

  // Detects adapter, mode and processor; fills the video state and makes the physical screen the
  // target. Runs once at start, before any other operation.
  void InitVideo();
  // On a Zenith machine ("ZDS CORP" in its ROM) the CGA-compatible video does not snow: turns the
  // snow check off in the state and the target when it was on.
  void ApplyZenithException();

  const VideoState& state() const { return state_; }
  Console& console() { return console_; }
  Bios& bios() { return console_.VideoBios(); }

  // The drawing target (copied whole by the window layer when it draws into buffers).
  const ScreenDescriptor& target() const { return target_; }
  void SetTarget(const ScreenDescriptor& target) { target_ = target; }
  // A target for a buffer of rows x columns cells (no snow check, write position 0).
  static ScreenDescriptor BufferTarget(std::span<uint8_t> buffer, int rows, int columns);

  // Drawing.
  void WriteAt(int row, int col, uint16_t attr, std::string_view text);
  void WriteCentred(int row, int left, int right, uint16_t attr, std::string_view text);
  void WriteHere(uint16_t attr, std::string_view text);
  void FillRect(int row, int col, int rows, int width, uint16_t attr, uint8_t ch);
  void FillHere(int rows, int width, uint16_t attr, uint8_t ch);
  void AttrRect(int row, int col, int rows, int width, uint16_t attr);
  void AttrHere(int rows, int width, uint16_t attr);
  void SaveRect(int row, int col, int rows, int width, std::span<uint8_t> buffer);
  void RestoreRect(int row, int col, int rows, int width, std::span<const uint8_t> buffer);
  void VirtualToScreen(int row, int col, int rows, int width, int virtual_row, int virtual_col,
                       int virtual_width, std::span<const uint8_t> virtual_buffer);
  void SetWritePos(int row, int col);
  void MoveWritePos(int rows, int cols);
  // One cell of the target (nothing when it lies outside the target's memory).
  struct Cell {
    uint8_t ch = 0;
    uint8_t attr = 0;
  };
  std::optional<Cell> CellAt(int row, int col);
  // The write position as a 1-based cell of the target.
  int WriteRow() const { return target_.write_pos / 2 / target_.columns + 1; }
  int WriteCol() const { return target_.write_pos / 2 % target_.columns + 1; }

  // Cursor and pages (physical screen).
  void SetCursorPos(int row, int col);
  int CursorRow();
  int CursorCol();
  uint16_t GetCursorShape();
  void SetCursorShape(uint16_t shape);
  void SetCursorVisibility(uint16_t shape);
  void SetActivePage(int page);
  void SetWritePage(int page);
  // Sets the text mode `mode` (PcScreen::kColumns or kWideColumns, 25 to 50 rows) through the
  // BIOS, and makes the physical screen's write page the target again at the new size. The
  // screen is blank afterwards; the caller redraws, or restores what it saved before.
  void SetTextMode(TextMode mode);

 private:
  ScreenDescriptor PhysicalTarget(int page) const;
  std::span<uint8_t> TargetMemory();
  long CellOffset(int row, int col) const;
  void StoreChar(long offset, uint16_t attr, uint8_t ch, std::span<uint8_t> memory);
  void WriteFrom(long offset, uint16_t attr, std::string_view text);
  void FillFrom(long offset, int rows, int width, uint16_t attr, uint8_t ch);
  void AttrFrom(long offset, int rows, int width, uint16_t attr);
  void SetWritePosOffset(long offset);

  void DetectMode();
  void DetectConvertible();
  bool Detect3270();
  bool DetectDisplayCombination();
  void DetectEga();
  void SetRowsAndTarget(int columns);
  void DetectCursorShapes();

  Console& console_;
  VideoState state_;
  ScreenDescriptor target_;
};

}  // namespace thb

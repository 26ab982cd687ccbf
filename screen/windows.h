// Windows: the window stack both programs draw through. Opening a window saves the screen it
// covers in a Heap block, draws its frame (one of fourteen styles), shadow and interior and makes
// it current; writing, clearing and the cursor then act inside its interior; closing the top
// window puts the saved cells back. Hidden windows are drawn off-screen into their own block and
// shown later; a virtual window shows a view of a larger text screen in memory; covered windows
// can be raised, the top window moved, and frames changed in place, all by exchanging cells
// between the screen and the save areas, never by redrawing.
// Each program builds its own layer (WindowConfig): thb has 13 slots, raising and moving;
// thbinst 11 slots, hiding, one virtual screen and frame changes. An operation that a program's
// layer does not have does nothing there.
// Every error goes to the error procedure the program installs, and ends the program: the layer
// throws ProgramEnd{0} once the procedure has shown what it shows. It never writes to the
// terminal: it draws through Video into the PC screen or into buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "screen/frame_styles.h"
#include "screen/heap.h"
#include "screen/video.h"
#include "screen/window_record.h"

namespace thb {

class Windows;

struct WindowConfig {
  int slots = 13;           // slot 0 is the base window
  int virtual_screens = 0;  // entries of the virtual screen table
  bool hide_window = false;
  bool change_frame = false;
  bool move_window = true;
  bool raise_window = true;

  static WindowConfig Thb();
  static WindowConfig Installer();
};

// Error codes given to the error procedure.
enum WindowError : int {
  kErrorHeap = 1,
  kErrorTooManyWindows = 2,
  kErrorTooManyVirtual = 3,
  kErrorPermanentOrder = 4,
  kErrorNoWindow = 5,
  kErrorHiddenNotFound = 6,
  kErrorVirtualNotFound = 7,
  kErrorSubmenuFit = 10,
};

// A window to open, by name, so that a call reads as what it opens:
//   windows.OpenWindow({.number = 5, .top = 4, .left = 10, .height = 6, .width = 30,
//                       .attr = 0x1F, .border_attr = 0x4E, .style = 2});
// Top and left are screen positions, or positions in the current window's interior for an inner
// window; height and width include the frame.
struct WindowSpec {
  int number = 0;
  int top = 1;
  int left = 1;
  int height = 0;
  int width = 0;
  uint16_t attr = 0x07;
  uint16_t border_attr = 0x07;
  int style = kNoFrame;
};

// Where plain text output of the program stays (the current on-screen window's interior).
struct TextRegion {
  int top = 1, left = 1, bottom = 25, right = 80;
};

class Windows {
 public:
  // Called with the code of every error; whatever it does, the program then ends.
  using ErrorProcedure = std::function<void(Windows&, int code)>;

  // WriteTitle lines and placements.
  static constexpr int kTitleTop = 4;
  static constexpr int kTitleBottom = 5;
  static constexpr int kTitleLeft = 8;
  static constexpr int kTitleRight = 9;
  // A virtual screen table entry with this number is free.
  static constexpr int kFreeVirtualNumber = 21;
  // Number of the error window.
  static constexpr int kErrorWindowNumber = 20;

  // The error procedure starts as ShowErrorAndHalt.
  Windows(Video& video, const WindowConfig& config, size_t heap_bytes = Heap::kDosHeapBytes);

  void SetErrorProcedure(ErrorProcedure procedure) { error_procedure_ = std::move(procedure); }
  // The installer's error procedure: a centred window with the message and "Program halted.",
  // the start cursor shape back; the layer then ends the program.
  void ShowErrorAndHalt(int code);
  // Calls the error procedure and ends the program.
  [[noreturn]] void Error(int code);
  // The first line of the error window for a code.
  static std::string_view ErrorMessage(int code);

  // Settings of the layer (start: shadow 0x00 and blank, title margin 1, explode delay from the
  // processor class).
  void SetShadow(uint16_t attr, uint8_t ch) {
    shadow_attr_ = attr;
    shadow_char_ = ch;
  }
  void SetTitleMargin(int margin) { title_margin_ = margin; }
  void SetExplodeDelay(int milliseconds) { explode_delay_ = milliseconds; }
  int explode_delay() const { return explode_delay_; }

  void InitWindows(uint16_t attr, bool clear);
  void SetWindowOptions(uint16_t options);
  // Opens a window with the pending options (SetWindowOptions) and makes it current.
  void OpenWindow(const WindowSpec& wanted);
  void OpenWindow(int row, int col, int height, int width, uint16_t attr, uint16_t border_attr,
                  int style, int number) {
    OpenWindow({number, row, col, height, width, attr, border_attr, style});
  }
  void CloseWindow();
  void ClearWindow();
  void WriteInWindow(int row, int col, std::string_view text);
  void WriteCentredInWindow(int row, std::string_view text);
  void WriteTitle(int line, int placement, uint16_t attr, std::string_view text);
  void DrawSeparator(int row);
  void DrawLine(int row, int col, int length);
  void DrawVerticalLine(int row, int col, int length);
  void WriteFrameChar(int row, int col, int index);
  void SetWindowCursor(int row, int col);
  void SetWritePosInWindow(int row, int col);
  void SelectTop();
  // Slot of the window with that number; slots() when there is none.
  int FindWindow(int number) const;

  // Hidden, virtual and moved windows.
  void HideWindow();
  void ShowWindow(int number);
  void SelectHidden(int number);
  void SetVirtualSize(int rows, int columns);
  void SelectVirtual(int number);
  void RefreshVirtual();
  void BringToFront(int number);
  void MoveWindow(int rows, int columns);
  void ChangeFrame(int style);
  void RestoreFrame();

  // State, for the programs and the menu system.
  WindowRecord& current() { return current_; }
  const WindowRecord& current() const { return current_; }
  const WindowRecord& slot(int index) const { return slots_.at(static_cast<size_t>(index)); }
  int slots() const { return static_cast<int>(slots_.size()); }
  int top_index() const { return top_; }
  int hidden_limit() const { return hidden_limit_; }
  int current_index() const { return current_index_; }
  int permanent_count() const { return permanent_count_; }
  uint16_t pending_options() const { return pending_options_; }
  uint16_t default_text_attr() const { return default_text_attr_; }
  TextRegion text_region() const { return text_region_; }
  const WindowConfig& config() const { return config_; }
  Video& video() { return video_; }
  Heap& heap() { return heap_; }

 private:
  struct Rect {
    int top = 1, left = 1, height = 0, width = 0;
  };

  std::span<uint8_t> Allocate(size_t bytes);  // error 1 when it cannot be had
  std::span<uint8_t> TryAllocate(size_t bytes) { return heap_.Allocate(bytes); }
  std::span<uint8_t> SavedArea(const WindowRecord& w) { return {w.saved_area, w.saved_size}; }
  static Rect SavedRect(const WindowRecord& w) {
    return {w.top, w.saved_left, w.saved_height, w.saved_width};
  }

  void StoreCurrent();
  void MakeCurrent(const WindowRecord& w, int index);
  void Apply();
  void MakeTopCurrent();
  uint16_t EffectiveOptions() const;
  // The steps of OpenWindow.
  WindowRecord NewWindowRecord(const WindowSpec& wanted, uint16_t options);
  int TakeStackPlace(WindowRecord& w, const WindowRecord& parent, uint16_t options, int& row,
                     int& col);
  void PrepareWindowArea(WindowRecord& w, uint16_t options, int row, int col);
  void DrawOpenedWindow(WindowRecord& w, uint16_t options, int index);
  int OpenVirtualScreen(uint16_t attr, uint16_t border_attr, int style, int number);
  void DrawFrame(const WindowRecord& w, int top, int left, int height, int width, bool clear);
  void DrawShadow(const WindowRecord& w);
  void Explode(const WindowRecord& w);
  void PlaceCursor(const WindowRecord& w);
  int FindVirtualEntry(int number) const;
  void ConvertFrameCells(int top, int left, int height, int width, uint16_t border_attr,
                         int old_style, int new_style);
  void ConvertFrameCell(int row, int col, uint16_t border_attr, int old_style, int new_style,
                        std::initializer_list<FrameChar> places);
  std::vector<uint8_t> OwnershipMap(const Rect& rect, int own, int first_above);
  uint8_t* SavedCell(const WindowRecord& w, int row, int col);
  static bool DrawsCell(const WindowRecord& w, int row, int col);
  void PassThroughUncoveredCorners(const Rect& rect, int own, std::span<const uint8_t> beneath);
  void ForEachCoveredCell(const Rect& rect, const std::vector<uint8_t>& map, int own,
                          const std::function<void(uint8_t*, uint8_t*)>& visit,
                          std::span<uint8_t> buffer);
  void CopyView(const WindowRecord& win, const WindowRecord& v, int origin_row, int origin_col);

  Video& video_;
  WindowConfig config_;
  Heap heap_;
  ErrorProcedure error_procedure_;
  bool in_error_ = false;

  std::vector<WindowRecord> slots_;
  WindowRecord current_;
  WindowRecord scratch_;  // the on-screen half of the virtual window being drawn into
  std::vector<WindowRecord> virtual_screens_;
  int top_ = 0;
  int hidden_limit_ = 0;
  int current_index_ = 0;
  int permanent_count_ = 0;
  uint16_t default_cursor_shape_ = PcScreen::kColourCursor;
  uint16_t pending_options_ = 0;
  int virtual_rows_ = 25;
  int virtual_columns_ = 80;
  Rect move_limits_;

  uint16_t shadow_attr_ = 0x00;
  uint8_t shadow_char_ = ' ';
  int title_margin_ = 1;
  int explode_delay_ = 18;

  uint16_t default_text_attr_ = 0x07;
  TextRegion text_region_;
};

}  // namespace thb

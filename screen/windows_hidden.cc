// The window layer: hidden windows and virtual screens.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "screen/frame_styles.h"
#include "screen/windows.h"
#include "screen/windows_parts.h"

namespace thb {

// ---------------------------------------------------------------------------------------------
// Hidden windows

void Windows::HideWindow() {
  if (!config_.hide_window) return;
  StoreCurrent();
  MakeTopCurrent();
  WindowRecord w = current_;
  if (top_ == 0 || (w.options & kWindowNoHide) || w.permanent() || w.saved_area == nullptr) return;
  const std::span<uint8_t> work = Allocate(w.saved_size);
  const std::span<uint8_t> saved(w.saved_area, w.saved_size);
  video_.SaveRect(w.top, w.left, w.height, w.width, work);
  video_.RestoreRect(w.top, w.saved_left, w.saved_height, w.saved_width, saved);
  std::memcpy(saved.data(), work.data(), saved.size());
  heap_.Free(work.data());

  w.view_row = w.top;
  w.view_col = w.left;
  w.SetGeometry(1, 1);
  w.options = static_cast<uint16_t>((w.options & ~kKindMask) | kKindHidden | kWindowHidden);
  const ScreenDescriptor screen = video_.target();
  video_.SetTarget(Video::BufferTarget(saved, w.height, w.width));
  video_.SetWritePos(w.inner_top, w.inner_left);
  w.screen = video_.target();
  video_.SetTarget(screen);

  // With every slot in use the slot below the hidden limit is the top slot itself: it is
  // given up before the hidden record takes it.
  slots_[static_cast<size_t>(top_)] = WindowRecord{};
  --top_;
  --hidden_limit_;
  slots_[static_cast<size_t>(hidden_limit_)] = w;
  MakeTopCurrent();
}

void Windows::ShowWindow(int number) {
  const int s = FindWindow(number);
  if (s <= top_ || s >= slots()) return;
  const std::span<uint8_t> work = TryAllocate(slots_[static_cast<size_t>(s)].saved_size);
  if (work.data() == nullptr) return;
  // Stored first: the window may be the one being drawn into, its cursor and colour set there.
  StoreCurrent();
  WindowRecord w = slots_[static_cast<size_t>(s)];
  for (int i = s; i > hidden_limit_; --i) {
    slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i - 1)];
  }
  slots_[static_cast<size_t>(hidden_limit_)] = WindowRecord{};
  ++hidden_limit_;
  ++top_;

  w.SetGeometry(w.view_row, w.view_col);
  w.options = static_cast<uint16_t>((w.options & ~(kKindMask | kWindowHidden)) | kKindOnScreen);
  const std::span<uint8_t> image(w.saved_area, w.saved_size);
  video_.SetTarget(slots_[0].screen);
  video_.SaveRect(w.top, w.saved_left, w.saved_height, w.saved_width, work);
  if (w.options & kWindowExplode) Explode(w);
  video_.RestoreRect(w.top, w.left, w.height, w.width, image);
  if (w.options & kWindowShadow) DrawShadow(w);
  std::memcpy(image.data(), work.data(), image.size());
  heap_.Free(work.data());
  video_.SetWritePos(w.inner_top, w.inner_left);
  w.screen = video_.target();
  slots_[static_cast<size_t>(top_)] = w;
  MakeCurrent(w, top_);
}

void Windows::SelectHidden(int number) {
  StoreCurrent();
  const int s = FindWindow(number);
  if (s >= slots() || !(slots_[static_cast<size_t>(s)].options & kWindowHidden)) {
    Error(kErrorHiddenNotFound);
  }
  MakeCurrent(slots_[static_cast<size_t>(s)], s);
}

// ---------------------------------------------------------------------------------------------
// Virtual windows

int Windows::FindVirtualEntry(int number) const {
  for (int i = 0; i < config_.virtual_screens; ++i) {
    if (virtual_screens_[static_cast<size_t>(i)].number == number) return i;
  }
  return -1;
}

void Windows::SetVirtualSize(int rows, int columns) {
  virtual_rows_ = std::max(rows, 1);
  virtual_columns_ = std::max(columns, 1);
}

int Windows::OpenVirtualScreen(uint16_t attr, uint16_t border_attr, int style, int number) {
  const int rows = virtual_rows_;
  const int columns = virtual_columns_;
  // Two rows beyond the text hold the window's top and bottom title lines.
  const size_t bytes = static_cast<size_t>(columns) * (rows + 2) * kCellBytes;
  if (bytes > heap_.LargestFreeBlock()) Error(kErrorHeap);
  const int entry = FindVirtualEntry(kFreeVirtualNumber);
  if (entry < 0) Error(kErrorTooManyVirtual);
  const std::span<uint8_t> block = Allocate(bytes);

  WindowRecord v;
  v.height = rows;
  v.width = columns;
  v.border_style = v.line_style = kNoFrame;
  v.has_frame = style;
  v.options = kKindVirtualScreen;
  v.number = number;
  v.virtual_slot = entry;
  v.text_attr = v.normal_attr = attr;
  v.border_attr = border_attr;
  v.view_row = v.view_col = 1;
  v.SetGeometry(1, 1);

  const ScreenDescriptor screen = video_.target();
  video_.SetTarget(Video::BufferTarget(block, rows, columns));
  if (style != kNoFrame) {
    const FrameStyle& c = StyleChars(style);
    video_.FillRect(rows + 1, 1, 1, columns, border_attr, c[kTop]);
    video_.FillRect(rows + 2, 1, 1, columns, border_attr, c[kBottom]);
  }
  video_.FillRect(1, 1, rows, columns, attr, kBlank);
  video_.SetWritePos(1, 1);
  v.cursor_row = v.cursor_col = 1;
  v.screen = video_.target();
  virtual_screens_[static_cast<size_t>(entry)] = v;
  video_.SetTarget(screen);
  return entry;
}

void Windows::SelectVirtual(int number) {
  StoreCurrent();
  const int s = FindWindow(number);
  if (s >= slots() || !(slots_[static_cast<size_t>(s)].options & kWindowVirtual) ||
      slots_[static_cast<size_t>(s)].virtual_slot >= config_.virtual_screens) {
    Error(kErrorVirtualNotFound);
  }
  scratch_ = slots_[static_cast<size_t>(s)];
  MakeCurrent(virtual_screens_[static_cast<size_t>(scratch_.virtual_slot)], s);
}

void Windows::CopyView(const WindowRecord& win, const WindowRecord& v, int origin_row,
                       int origin_col) {
  const std::span<const uint8_t> buffer(v.screen.memory, v.screen.capacity);
  // Screen rows and columns of the window, moved to the origin (the strip buffer or the screen).
  auto row = [&](int screen_row) { return screen_row - win.top + origin_row; };
  auto col = [&](int screen_col) { return screen_col - win.inner_left + origin_col; };
  // The view never reaches past the virtual screen's text into its title rows.
  const int rows = std::min(win.inner_height, v.height - v.view_row + 1);
  const int columns = std::min(win.inner_width, v.width - v.view_col + 1);
  video_.VirtualToScreen(row(win.inner_top), col(win.inner_left), rows, columns, v.view_row,
                         v.view_col, v.width, buffer);
  if (win.has_frame != kNoFrame) {
    const int title_columns = std::min(win.inner_width, v.width);
    video_.VirtualToScreen(row(win.top), col(win.inner_left), 1, title_columns, v.height + 1, 1,
                           v.width, buffer);
    video_.VirtualToScreen(row(win.bottom), col(win.inner_left), 1, title_columns, v.height + 2, 1,
                           v.width, buffer);
  }
}

void Windows::RefreshVirtual() {
  if (current_.inner()) {
    // Leave the inner window first.
    if (current_.kind() == kKindVirtualScreen) {
      SelectVirtual(current_.number);
    } else {
      MakeTopCurrent();
    }
  }
  if (current_.kind() != kKindVirtualScreen && !(current_.options & kWindowVirtual)) return;
  StoreCurrent();
  const int s = current_index_;
  const WindowRecord win = slots_[static_cast<size_t>(s)];
  if (!(win.options & kWindowVirtual) || win.virtual_slot >= config_.virtual_screens) return;
  const WindowRecord v = virtual_screens_[static_cast<size_t>(win.virtual_slot)];
  const bool shown = win.on_screen();
  // A hidden virtual window takes the view into its image, which appears when it is shown.
  video_.SetTarget(shown ? slots_[0].screen : win.screen);

  if (s >= top_ || !shown) {
    CopyView(win, v, win.top, win.inner_left);
  } else {
    // Build the window's strip (frame rows included) off-screen from what shows it now, draw the
    // view into it, then hand each cell back to whoever shows it: the screen where nothing covers
    // it, else the save area of the lowest covering window, so it appears when that one closes.
    const Rect strip{win.top, win.inner_left, win.height, win.inner_width};
    const std::vector<uint8_t> map = OwnershipMap(strip, s, s + 1);
    std::vector<uint8_t> image(static_cast<size_t>(strip.height * strip.width * kCellBytes));
    video_.SaveRect(strip.top, strip.left, strip.height, strip.width, image);
    const std::vector<uint8_t> showing = image;
    ForEachCoveredCell(
        strip, map, s, [&](uint8_t* cell, uint8_t* saved) { std::memcpy(cell, saved, kCellBytes); },
        image);
    const ScreenDescriptor screen = video_.target();
    video_.SetTarget(Video::BufferTarget(image, strip.height, strip.width));
    CopyView(win, v, 1, 1);
    video_.SetTarget(screen);
    PassThroughUncoveredCorners(strip, s, image);
    ForEachCoveredCell(
        strip, map, s, [&](uint8_t* cell, uint8_t* saved) { std::memcpy(saved, cell, kCellBytes); },
        image);
    // The covering windows stay on the screen: only the uncovered cells show the new view.
    for (size_t i = 0; i < map.size(); ++i) {
      if (map[i] != s) std::memcpy(&image[i * kCellBytes], &showing[i * kCellBytes], kCellBytes);
    }
    video_.RestoreRect(strip.top, strip.left, strip.height, strip.width, image);
  }

  if (shown && !(win.options & kWindowCursorHidden)) {
    const bool in_view = v.cursor_row >= v.view_row &&
                         v.cursor_row < v.view_row + win.inner_height &&
                         v.cursor_col >= v.view_col && v.cursor_col < v.view_col + win.inner_width;
    const bool shown_page = video_.bios().ReadByte(Bios::kDataSegment, Bios::kActivePageByte) ==
                            video_.state().write_page;
    if (in_view) {
      video_.SetCursorPos(win.inner_top + v.cursor_row - v.view_row,
                          win.inner_left + v.cursor_col - v.view_col);
      if (shown_page) video_.SetCursorVisibility(kShowCursor);
    } else if (shown_page) {
      video_.SetCursorVisibility(PcScreen::kHiddenCursor);
    }
  }
  scratch_ = win;
  MakeCurrent(v, s);
}

}  // namespace thb

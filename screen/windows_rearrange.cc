// The window layer: raising a window, moving it, changing its frame.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "screen/frame_styles.h"
#include "screen/windows.h"
#include "screen/windows_parts.h"

namespace thb {

namespace {

// Both bytes of the cell, character and attribute, change places, so neither buffer loses its
// content and BringToFront can rearrange save areas without a third copy.
void SwapCell(uint8_t* a, uint8_t* b) {
  std::swap(a[0], b[0]);
  std::swap(a[1], b[1]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Raising, moving, frames

std::vector<uint8_t> Windows::OwnershipMap(const Rect& rect, int own, int first_above) {
  // A cell that still holds `own` at the end is covered by no window from `first_above` up. The
  // size is held at zero or more, so an empty rectangle gives an empty map.
  std::vector<uint8_t> map(static_cast<size_t>(std::max(rect.height * rect.width, 0)),
                           static_cast<uint8_t>(own));
  // From the top down, so that each cell ends with the lowest window that covers it.
  for (int k = top_; k >= first_above; --k) {
    // The whole saved rectangle counts, shadow included, because those are the cells the window
    // took over from whatever lies below. The bounds r1 and c1 are exclusive; windows that do not
    // meet give r0 >= r1 or c0 >= c1 and the loops do not run.
    const Rect other = SavedRect(slots_[static_cast<size_t>(k)]);
    const int r0 = std::max(rect.top, other.top);
    const int r1 = std::min(rect.top + rect.height, other.top + other.height);
    const int c0 = std::max(rect.left, other.left);
    const int c1 = std::min(rect.left + rect.width, other.left + other.width);
    for (int r = r0; r < r1; ++r) {
      for (int c = c0; c < c1; ++c) {
        if (!DrawsCell(slots_[static_cast<size_t>(k)], r, c)) continue;
        map[static_cast<size_t>((r - rect.top) * rect.width + (c - rect.left))] =
            static_cast<uint8_t>(k);
      }
    }
  }
  return map;
}

// True when the window or its shadow supplies what is seen at this screen position. With a
// right-hand shadow and a saved rectangle of 7 rows by 32 columns, the cells left out are columns
// 30 and 31 of row 0 and columns 0 and 1 of row 6, counted from zero.
bool Windows::DrawsCell(const WindowRecord& w, int row, int col) {
  const int r = row - w.top;
  const int c = col - w.saved_left;
  if (r < 0 || c < 0 || r >= w.saved_height || c >= w.saved_width) return false;
  if (!(w.options & kWindowShadow)) return true;
  // The two cells at either end of a shadowed rectangle that neither the window nor its shadow
  // covers: the window saved them but shows what lies beneath there.
  const int last = w.saved_height - 1;
  const bool near = c < 2;
  const bool far = c >= w.saved_width - 2;
  if (w.shadow_right()) return !((r == 0 && far) || (r == last && near));
  return !((r == 0 && near) || (r == last && far));
}

void Windows::PassThroughUncoveredCorners(const Rect& rect, int own,
                                          std::span<const uint8_t> beneath) {
  // A window above `own` that leaves a cell uncovered (a shadow's corner) keeps there what lies
  // beneath it; once `own` has moved to the top, that is what lies beneath `own`, up to the first
  // window above that does draw the cell.
  for (int r = 0; r < rect.height; ++r) {
    for (int c = 0; c < rect.width; ++c) {
      const size_t i = static_cast<size_t>(r * rect.width + c) * kCellBytes;
      if (i + 1 >= beneath.size()) continue;
      // Goes upward from the window just above `own`. The first one that draws the cell is the
      // same one OwnershipMap names, and its save area is left to the caller, which handles it
      // through the map.
      for (int k = own + 1; k <= top_; ++k) {
        const WindowRecord& above = slots_[static_cast<size_t>(k)];
        uint8_t* saved = SavedCell(above, rect.top + r, rect.left + c);
        if (saved == nullptr) continue;
        if (DrawsCell(above, rect.top + r, rect.left + c)) break;
        std::memcpy(saved, &beneath[i], kCellBytes);
      }
    }
  }
}

// Finds the place in the window's save area that belongs to a screen position, or null when the
// position is outside the saved rectangle or the block. Cells lie row by row: with saved_width 32,
// row 2 and column 5 of the rectangle start at byte (2 * 32 + 5) * 2 = 138.
uint8_t* Windows::SavedCell(const WindowRecord& w, int row, int col) {
  const int r = row - w.top;
  const int c = col - w.saved_left;
  if (w.saved_area == nullptr || r < 0 || c < 0 || r >= w.saved_height || c >= w.saved_width) {
    return nullptr;
  }
  const size_t at = static_cast<size_t>(r * w.saved_width + c) * kCellBytes;
  return at + 1 < w.saved_size ? w.saved_area + at : nullptr;
}

// Pairs each covered cell of `buffer` with the place where its content is really kept, the save
// area of the window the map names. The buffer must be laid out like `rect`, and the map must have
// been built for the same rectangle while the slots stood in their present order. The visitor
// decides which way the cell is copied.
void Windows::ForEachCoveredCell(const Rect& rect, const std::vector<uint8_t>& map, int own,
                                 const std::function<void(uint8_t*, uint8_t*)>& visit,
                                 std::span<uint8_t> buffer) {
  for (int r = 0; r < rect.height; ++r) {
    for (int c = 0; c < rect.width; ++c) {
      const size_t i = static_cast<size_t>(r * rect.width + c);
      if (map[i] == own || (i + 1) * kCellBytes > buffer.size()) continue;
      uint8_t* saved = SavedCell(slots_[map[i]], rect.top + r, rect.left + c);
      if (saved != nullptr) visit(&buffer[i * kCellBytes], saved);
    }
  }
}

void Windows::BringToFront(int number) {
  if (!config_.raise_window) return;
  StoreCurrent();
  const int s = FindWindow(number);
  if (s >= slots()) return;
  // Slots above the top of the stack belong to hidden windows; showing one already puts it on top.
  if (s > top_) {
    ShowWindow(number);
    return;
  }
  const WindowRecord w = slots_[static_cast<size_t>(s)];
  if (w.options & kWindowNoRaise) return;
  MakeCurrent(w, s);
  const bool is_virtual = (w.options & kWindowVirtual) != 0;
  // A permanent window, or one already on top, is only made current; its place in the stack does
  // not change.
  if (w.permanent() || s == top_ || w.saved_area == nullptr) {
    if (is_virtual) RefreshVirtual();
    return;
  }
  // Running out of heap is no error here: the window stays where it is, but it has become current.
  const std::span<uint8_t> under = TryAllocate(w.saved_size);
  const std::span<uint8_t> map_block = TryAllocate(w.saved_size / 2);
  if (under.data() == nullptr || map_block.data() == nullptr) {
    heap_.Free(under.data());
    heap_.Free(map_block.data());
    if (is_virtual) RefreshVirtual();
    return;
  }

  const Rect rect = SavedRect(w);
  video_.SaveRect(rect.top, rect.left, rect.height, rect.width, under);
  const std::vector<uint8_t> map = OwnershipMap(rect, s, s + 1);
  // Must come before the exchange below, which overwrites w.saved_area, the only copy of what lies
  // beneath the window.
  PassThroughUncoveredCorners(rect, s, std::span<const uint8_t>(w.saved_area, w.saved_size));
  for (int r = 0; r < rect.height; ++r) {
    for (int c = 0; c < rect.width; ++c) {
      const size_t i = static_cast<size_t>(r * rect.width + c);
      uint8_t* own = w.saved_area + i * kCellBytes;
      if (!DrawsCell(w, rect.top + r, rect.left + c)) {
        // A corner the raised window's shadow leaves free: raising it changes nothing there,
        // so the screen keeps what it shows and that is what lies beneath the window now.
        std::memcpy(own, &under[i * kCellBytes], kCellBytes);
      } else if (map[i] == s) {
        // Not covered: the screen shows the window's own cell and the save area holds the
        // background. After the swap the save area has the window's cell and `under` the
        // background.
        SwapCell(&under[i * kCellBytes], own);
      } else {
        // Covered: the window's cell is kept by the lowest window over it. That window receives
        // the background in exchange, since the raised window no longer lies beneath it, while
        // `under` keeps the covering cell from the screen. When the loop ends, w.saved_area holds
        // the whole picture of the window and `under` everything that will lie beneath it.
        uint8_t* theirs = SavedCell(slots_[map[i]], rect.top + r, rect.left + c);
        if (theirs != nullptr) SwapCell(own, theirs);
      }
    }
  }
  const std::span<uint8_t> saved(w.saved_area, w.saved_size);
  if (w.options & kWindowExplode) {
    // The screen first shows the stack without the window, so that it explodes over its new
    // background.
    video_.RestoreRect(rect.top, rect.left, rect.height, rect.width, under);
    Explode(w);
  }
  // The picture has to reach the screen before the next line replaces it with the new background.
  video_.RestoreRect(rect.top, rect.left, rect.height, rect.width, saved);
  std::memcpy(saved.data(), under.data(), saved.size());
  heap_.Free(under.data());
  heap_.Free(map_block.data());

  // The windows above move down one slot and keep their order: with s = 2 and top_ = 4, slot 3
  // goes to 2, slot 4 to 3, and the raised window to 4. The map holds slot numbers from before
  // this shift and is of no use after it.
  for (int i = s; i < top_; ++i) {
    slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i + 1)];
  }
  slots_[static_cast<size_t>(top_)] = w;
  MakeCurrent(w, top_);
  // Draws the current view into the raised window and makes its virtual screen current again, so
  // that writing goes there.
  if (is_virtual) RefreshVirtual();
}

void Windows::MoveWindow(int rows, int columns) {
  if (!config_.move_window) return;
  StoreCurrent();
  MakeTopCurrent();
  WindowRecord w = current_;
  if (top_ == 0 || (w.options & kWindowNoMove) || w.permanent() || w.saved_area == nullptr) return;

  // The whole saved rectangle, shadow included, stays within the limits.
  const int limit_bottom = move_limits_.top + move_limits_.height - 1;
  // Each distance is cut to the room left. If the saved rectangle ends at row 23 and the limit is
  // row 25, a move of 5 rows becomes 2. The outer max or min with 0 keeps a window already past a
  // limit from being pushed the opposite way.
  const int limit_right = move_limits_.left + move_limits_.width - 1;
  if (rows > 0) rows = std::max(0, std::min(rows, limit_bottom - (w.top + w.saved_height - 1)));
  if (rows < 0) rows = std::min(0, std::max(rows, move_limits_.top - w.top));
  if (columns > 0) {
    columns = std::max(0, std::min(columns, limit_right - (w.saved_left + w.saved_width - 1)));
  }
  if (columns < 0) columns = std::min(0, std::max(columns, move_limits_.left - w.saved_left));
  if (rows == 0 && columns == 0) return;

  const Rect old_rect = SavedRect(w);
  const Rect new_rect{w.top + rows, w.saved_left + columns, w.saved_height, w.saved_width};
  // The smallest rectangle holding both the old and the new place: a 7 by 32 area moved 2 rows and
  // 3 columns needs 9 by 35. The move is worked out in this buffer and reaches the screen in one
  // step.
  const Rect all{std::min(old_rect.top, new_rect.top), std::min(old_rect.left, new_rect.left),
                 std::abs(rows) + w.saved_height, std::abs(columns) + w.saved_width};
  const std::span<uint8_t> both =
      Allocate(static_cast<size_t>(all.height * all.width) * kCellBytes);
  video_.SaveRect(all.top, all.left, all.height, all.width, both);
  const std::span<uint8_t> image = Allocate(w.saved_size);
  const std::span<uint8_t> saved(w.saved_area, w.saved_size);

  const ScreenDescriptor screen = video_.target();
  video_.SetTarget(Video::BufferTarget(both, all.height, all.width));
  const int old_row = old_rect.top - all.top + 1;
  const int old_col = old_rect.left - all.left + 1;
  const int new_row = new_rect.top - all.top + 1;
  const int new_col = new_rect.left - all.left + 1;
  video_.SaveRect(old_row, old_col, w.saved_height, w.saved_width, image);
  // The old place gets its background back before the new place is saved. Where the two overlap,
  // the save area would otherwise pick up the window's own cells, and closing it would leave them
  // on the screen.
  video_.RestoreRect(old_row, old_col, w.saved_height, w.saved_width, saved);
  video_.SaveRect(new_row, new_col, w.saved_height, w.saved_width, saved);
  if (w.options & kWindowShadow) {
    // The four cells of the saved rectangle that neither the window nor its shadow covers show
    // the background of the new place; the save area keeps that same background for the close.
    const int last = w.saved_height - 1;
    const int far = w.saved_width - 2;
    const std::array<std::pair<int, int>, 4> corners =
        w.shadow_right()
            ? std::array<std::pair<int, int>, 4>{{{0, far}, {0, far + 1}, {last, 0}, {last, 1}}}
            : std::array<std::pair<int, int>, 4>{{{0, 0}, {0, 1}, {last, far}, {last, far + 1}}};
    for (const auto& [r, c] : corners) {
      if (r < 0 || c < 0) continue;
      const size_t i = static_cast<size_t>(r * w.saved_width + c) * kCellBytes;
      if (i + 1 < image.size()) std::memcpy(&image[i], &saved[i], kCellBytes);
    }
  }
  video_.RestoreRect(new_row, new_col, w.saved_height, w.saved_width, image);
  heap_.Free(image.data());

  // saved_left and left shift by the same number of columns, so the space a shadow takes on the
  // left is kept.
  w.saved_left = new_rect.left;
  w.SetGeometry(w.top + rows, w.left + columns);
  // The screen must be the target again before the write position is moved, because it is the
  // window's position on the screen that travels with it, and w.screen records the result.
  video_.SetTarget(screen);
  video_.MoveWritePos(rows, columns);
  w.screen = video_.target();
  video_.RestoreRect(all.top, all.left, all.height, all.width, both);
  heap_.Free(both.data());
  slots_[static_cast<size_t>(top_)] = w;
  MakeCurrent(w, top_);
}

void Windows::ConvertFrameCell(int row, int col, uint16_t border_attr, int old_style, int new_style,
                               std::initializer_list<FrameChar> places) {
  const std::optional<Video::Cell> cell = video_.CellAt(row, col);
  if (!cell) return;
  // Text on the frame in another colour is left alone even if it happens to use a frame character.
  // With kCharsOnly set in the border attribute there is no colour to compare, and the character
  // alone decides.
  if (!(border_attr & kCharsOnly) && cell->attr != static_cast<uint8_t>(border_attr)) return;
  const FrameStyle& from = StyleChars(old_style);
  const FrameStyle& to = StyleChars(new_style);
  // A frame cell may hold only the characters that belong at its place; titles and other text
  // on the frame stay.
  for (FrameChar p : places) {
    if (cell->ch == from[static_cast<size_t>(p)]) {
      video_.FillRect(row, col, 1, 1, kKeepAttributes, to[static_cast<size_t>(p)]);
      return;
    }
  }
}

void Windows::ConvertFrameCells(int top, int left, int height, int width, uint16_t border_attr,
                                int old_style, int new_style) {
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  // The corners are left to the loop over the sides, which runs from the top row to the bottom
  // one, so no cell is converted twice.
  for (int c = left + 1; c < right; ++c) {
    ConvertFrameCell(top, c, border_attr, old_style, new_style, {kTop, kTopTee});
    ConvertFrameCell(bottom, c, border_attr, old_style, new_style, {kBottom, kBottomTee});
  }
  for (int r = top; r <= bottom; ++r) {
    ConvertFrameCell(r, left, border_attr, old_style, new_style,
                     {kTopLeft, kLeftSide, kLeftTee, kBottomLeft});
    ConvertFrameCell(r, right, border_attr, old_style, new_style,
                     {kTopRight, kRightSide, kRightTee, kBottomRight});
  }
}

void Windows::ChangeFrame(int style) {
  if (!config_.change_frame) return;
  if (!current_.on_screen()) {
    StoreCurrent();
    MakeTopCurrent();
  }
  // has_frame is the style RestoreFrame returns to and is not changed here; border_style follows
  // the style now drawn. A window opened without a frame cannot be given one.
  if (current_.has_frame == kNoFrame || style == kNoFrame) return;
  WindowRecord& w = current_;
  const uint16_t write_pos = video_.target().write_pos;
  ConvertFrameCells(w.top, w.left, w.height, w.width, w.border_attr, w.border_style, style);
  if ((w.options & kWindowVirtual) && w.virtual_slot < config_.virtual_screens) {
    const WindowRecord& v = virtual_screens_[static_cast<size_t>(w.virtual_slot)];
    const ScreenDescriptor screen = video_.target();
    video_.SetTarget(v.screen);
    // The two rows after the text hold the top and bottom frame lines that CopyView copies onto
    // the window. Left in the old style, they would bring it back at the next refresh.
    for (int c = 1; c <= v.width; ++c) {
      ConvertFrameCell(v.height + 1, c, w.border_attr, w.border_style, style, {kTop, kTopTee});
      ConvertFrameCell(v.height + 2, c, w.border_attr, w.border_style, style,
                       {kBottom, kBottomTee});
    }
    video_.SetTarget(screen);
  }
  // Set only now, because the conversions above read it as the old style.
  w.border_style = style;
  ScreenDescriptor restored = video_.target();
  restored.write_pos = write_pos;
  video_.SetTarget(restored);
}

void Windows::RestoreFrame() {
  if (!config_.change_frame) return;
  // The same switch as in ChangeFrame, made earlier: has_frame is read before ChangeFrame runs,
  // and it must be that of the window whose frame will change.
  if (!current_.on_screen()) {
    StoreCurrent();
    MakeTopCurrent();
  }
  ChangeFrame(current_.has_frame);
}

}  // namespace thb

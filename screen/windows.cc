#include "screen/windows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "platform/pc_screen.h"
#include "platform/program_end.h"
#include "screen/frame_styles.h"

namespace thb {

namespace {

constexpr uint16_t kBaseOptions = kKindOnScreen | kWindowPermanent;
constexpr uint16_t kCallerOptions = 0x0FFF;
constexpr uint16_t kShowCursor = 0x0000;
constexpr uint8_t kBlank = ' ';
constexpr int kCellBytes = 2;

// Explode delays by processor class: the slower machines already draw slowly.
constexpr int kExplodeDelaySlow = 12;
constexpr int kExplodeDelayFast = 18;
constexpr int kExplodeMaxStep = 4;

// The error window: an inner window (no slot, no heap) in the middle of the screen.
constexpr int kErrorHeight = 5;
constexpr int kErrorWidth = 42;
constexpr uint16_t kErrorTextAttr = 0x70;
constexpr uint16_t kErrorBorderAttr = 0xF0;
constexpr int kErrorBorderStyle = 3;
constexpr size_t kErrorLineMax = 40;
constexpr std::string_view kProgramHalted = "Program halted.";

struct ErrorText {
  int code;
  std::string_view message;
};
constexpr std::array<ErrorText, 8> kErrorTexts = {{
    {kErrorHeap, "Not enough Heap space!"},
    {kErrorTooManyWindows, "Too many Windows!"},
    {kErrorTooManyVirtual, "Too many Virtual Windows!"},
    {kErrorPermanentOrder, "Perm window out of order!"},
    {kErrorNoWindow, "No window to remove!"},
    {kErrorHiddenNotFound, "Hidden window not found!"},
    {kErrorVirtualNotFound, "Virtual screen not found!"},
    {kErrorSubmenuFit, "A Submenu could not fit!"},
}};

// A style number from a table file may be anything; one outside the table draws a blank frame
// (style 1) rather than characters from beyond it.
const FrameStyle& StyleChars(int style) {
  const FrameStyle* chars = FrameStyleChars(style);
  return chars != nullptr ? *chars : kFrameStyleTable[0];
}

std::string_view Cut(std::string_view text, int length) {
  return text.substr(0, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(text.size()))));
}

void SwapCell(uint8_t* a, uint8_t* b) {
  std::swap(a[0], b[0]);
  std::swap(a[1], b[1]);
}

}  // namespace

WindowConfig WindowConfig::Thb() {
  WindowConfig c;
  c.slots = 13;
  c.virtual_screens = 0;
  c.hide_window = false;
  c.change_frame = false;
  c.move_window = true;
  c.raise_window = true;
  return c;
}

WindowConfig WindowConfig::Installer() {
  WindowConfig c;
  c.slots = 11;
  c.virtual_screens = 1;
  c.hide_window = true;
  c.change_frame = true;
  c.move_window = false;
  c.raise_window = true;
  return c;
}

Windows::Windows(Video& video, const WindowConfig& config, size_t heap_bytes)
    : video_(video),
      config_(config),
      heap_(heap_bytes),
      error_procedure_([](Windows& windows, int code) { windows.ShowErrorAndHalt(code); }) {
  config_.slots = std::max(config_.slots, 1);
  config_.virtual_screens = std::max(config_.virtual_screens, 0);
  slots_.resize(static_cast<size_t>(config_.slots));
  virtual_screens_.resize(static_cast<size_t>(config_.virtual_screens));
  for (WindowRecord& v : virtual_screens_) v.number = kFreeVirtualNumber;
  hidden_limit_ = config_.slots;
}

// ---------------------------------------------------------------------------------------------
// Errors

std::string_view Windows::ErrorMessage(int code) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == code) return e.message;
  }
  return {};
}

void Windows::Error(int code) {
  // An error while the error procedure runs must not recurse: the program ends at once.
  if (!in_error_ && error_procedure_) {
    in_error_ = true;
    error_procedure_(*this, code);
  }
  throw ProgramEnd{0};
}

void Windows::ShowErrorAndHalt(int code) {
  std::string line_one(ErrorMessage(code));
  std::string line_two;
  if (code == kErrorHeap) {
    line_two = "Mem=" + std::to_string(heap_.TotalFree()) + "/" +
               "Max=" + std::to_string(heap_.LargestFreeBlock());
  }
  line_one = line_one.substr(0, std::min(line_one.size(), kErrorLineMax));
  line_two = line_two.substr(0, std::min(line_two.size(), kErrorLineMax));

  // Back to the base window on page 0; every slot is given up, so the window below always opens.
  top_ = 0;
  hidden_limit_ = slots();
  MakeCurrent(slots_[0], 0);
  video_.SetWritePage(0);
  video_.SetActivePage(0);

  pending_options_ = kWindowInner;
  const int rows = slots_[0].height;
  const int columns = slots_[0].width;
  OpenWindow((rows - kErrorHeight) / 2 + 1, (columns - kErrorWidth) / 2 + 1, kErrorHeight,
             kErrorWidth, kErrorTextAttr, kErrorBorderAttr, kErrorBorderStyle, kErrorWindowNumber);
  WriteCentredInWindow(1, line_one);
  WriteCentredInWindow(2, line_two);
  WriteCentredInWindow(3, kProgramHalted);
  video_.SetCursorShape(video_.state().start_cursor_shape);
}

std::span<uint8_t> Windows::Allocate(size_t bytes) {
  std::span<uint8_t> block = heap_.Allocate(bytes);
  if (block.data() == nullptr) Error(kErrorHeap);
  return block;
}

// ---------------------------------------------------------------------------------------------
// Start, current window

void Windows::InitWindows(uint16_t attr, bool clear) {
  video_.ApplyZenithException();
  for (WindowRecord& w : slots_) {
    heap_.Free(w.saved_area);
    w = WindowRecord{};
  }
  for (WindowRecord& v : virtual_screens_) {
    heap_.Free(v.screen.memory);
    v = WindowRecord{};
    v.number = kFreeVirtualNumber;
  }
  top_ = 0;
  current_index_ = 0;
  hidden_limit_ = slots();
  permanent_count_ = 0;
  pending_options_ = 0;

  const ScreenDescriptor& screen = video_.target();
  WindowRecord base;
  base.height = screen.rows;
  base.width = screen.columns;
  base.border_style = base.line_style = base.has_frame = kNoFrame;
  base.text_attr = base.border_attr = base.normal_attr = attr;
  base.number = 0;
  base.options = kBaseOptions;
  default_cursor_shape_ = video_.GetCursorShape();
  base.cursor_shape = default_cursor_shape_;
  base.saved_size = 0;
  base.SetGeometry(1, 1);
  if (clear) {
    video_.FillRect(1, 1, base.height, base.width, attr, kBlank);
    video_.SetWritePos(1, 1);
  } else {
    // Nothing is drawn: the cursor stays where the program found it.
    base.cursor_row = video_.CursorRow();
    base.cursor_col = video_.CursorCol();
    video_.SetWritePos(1, 1);
  }
  base.screen = video_.target();
  slots_[0] = base;
  move_limits_ = {1, 1, base.height, base.width};

  virtual_rows_ = base.height;
  virtual_columns_ = base.width;
  explode_delay_ =
      video_.state().processor_class <= kProcessor80186 ? kExplodeDelaySlow : kExplodeDelayFast;
  MakeCurrent(slots_[0], 0);
}

void Windows::SetWindowOptions(uint16_t options) {
  options &= kCallerOptions;
  if ((options & kWindowShadowLeft) && (options & kWindowShadowRight)) {
    options &= static_cast<uint16_t>(~kWindowShadowLeft);
  }
  if (options & kWindowInner) options &= static_cast<uint16_t>(~(kWindowHidden | kWindowVirtual));
  pending_options_ = options;
}

void Windows::StoreCurrent() {
  if (current_.inner()) return;
  current_.screen = video_.target();
  switch (current_.kind()) {
    case kKindOnScreen:
      current_.cursor_row = video_.CursorRow() - current_.inner_top + 1;
      current_.cursor_col = video_.CursorCol() - current_.inner_left + 1;
      current_.cursor_shape = video_.GetCursorShape();
      slots_[static_cast<size_t>(current_index_)] = current_;
      break;
    case kKindHidden:
      slots_[static_cast<size_t>(current_index_)] = current_;
      break;
    case kKindVirtualScreen:
      if (current_.virtual_slot >= 0 && current_.virtual_slot < config_.virtual_screens) {
        virtual_screens_[static_cast<size_t>(current_.virtual_slot)] = current_;
      }
      break;
    default:
      break;
  }
}

void Windows::MakeCurrent(const WindowRecord& w, int index) {
  current_ = w;
  current_index_ = index;
  Apply();
}

void Windows::Apply() {
  default_text_attr_ = current_.text_attr;
  video_.SetTarget(current_.screen);
  if (!current_.on_screen()) return;
  if (video_.state().write_page == 0) {
    text_region_ = {current_.inner_top, current_.inner_left, current_.inner_bottom,
                    current_.inner_right};
  }
  if (video_.bios().ReadByte(Bios::kDataSegment, Bios::kActivePageByte) ==
      video_.state().write_page) {
    video_.SetCursorShape(current_.cursor_shape);
  }
  PlaceCursor(current_);
}

void Windows::MakeTopCurrent() {
  MakeCurrent(slots_[static_cast<size_t>(top_)], top_);
}

void Windows::SelectTop() {
  StoreCurrent();
  MakeTopCurrent();
}

void Windows::PlaceCursor(const WindowRecord& w) {
  video_.SetCursorPos(w.inner_top + w.cursor_row - 1, w.inner_left + w.cursor_col - 1);
}

int Windows::FindWindow(int number) const {
  for (int i = top_; i >= 0; --i) {
    if (slots_[static_cast<size_t>(i)].number == number) return i;
  }
  for (int i = hidden_limit_; i < slots(); ++i) {
    if (slots_[static_cast<size_t>(i)].number == number) return i;
  }
  return slots();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

uint16_t Windows::EffectiveOptions() const {
  uint16_t options = static_cast<uint16_t>((pending_options_ & kCallerOptions) | current_.kind());
  // Without a virtual screen table the option means nothing in this program's layer.
  if (config_.virtual_screens == 0) options &= static_cast<uint16_t>(~kWindowVirtual);
  if (!current_.on_screen() || (options & kWindowInner)) {
    options |= kWindowInner;
    options &= static_cast<uint16_t>(~(kWindowPermanent | kWindowHidden | kWindowVirtual));
  } else if ((options & kWindowHidden) && (options & kWindowPermanent)) {
    options &= static_cast<uint16_t>(~kWindowHidden);
  }
  return options;
}

void Windows::OpenWindow(int row, int col, int height, int width, uint16_t attr,
                         uint16_t border_attr, int style, int number) {
  if (top_ + 1 >= hidden_limit_) Error(kErrorTooManyWindows);
  StoreCurrent();
  const WindowRecord parent = current_;
  const uint16_t options = EffectiveOptions();
  const bool inner = options & kWindowInner;
  const bool hidden = options & kWindowHidden;
  const bool is_virtual = options & kWindowVirtual;
  const bool permanent = options & kWindowPermanent;
  const bool shadow = options & kWindowShadow;
  height = std::max(height, 0);
  width = std::max(width, 0);

  const size_t saved_size =
      static_cast<size_t>(shadow ? (width + 2) * (height + 1) : width * height) * kCellBytes;
  if (!inner && !permanent && saved_size > heap_.LargestFreeBlock()) Error(kErrorHeap);

  WindowRecord w;
  w.height = height;
  w.width = width;
  w.text_attr = w.normal_attr = attr;
  w.border_attr = border_attr;
  w.border_style = w.line_style = w.has_frame = style;
  w.cursor_shape = static_cast<uint16_t>(
      default_cursor_shape_ | ((options & kWindowCursorHidden) ? PcScreen::kHiddenCursor : 0));
  if (is_virtual) w.virtual_slot = OpenVirtualScreen(attr, border_attr, style, number);

  if (permanent) {
    if (permanent_count_ != top_) Error(kErrorPermanentOrder);
    ++permanent_count_;
  }

  int index = 0;
  if (inner) {
    row += parent.inner_top - 1;
    col += parent.inner_left - 1;
    index = current_index_;
    w.number = parent.number;
    w.virtual_slot = parent.virtual_slot;
    w.view_row = parent.view_row;
    w.view_col = parent.view_col;
    w.options = options;  // keeps the parent's kind
  } else if (hidden) {
    index = --hidden_limit_;
    w.number = number;
    w.options = static_cast<uint16_t>((options & ~kKindMask) | kKindHidden);
  } else {
    index = ++top_;
    w.number = number;
    w.options = static_cast<uint16_t>((options & ~kKindMask) | kKindOnScreen);
  }

  w.saved_left = (options & kWindowShadowLeft) ? col - 2 : col;
  w.saved_width = shadow ? width + 2 : width;
  w.saved_height = shadow ? height + 1 : height;
  w.saved_size = inner ? 0 : saved_size;

  if (hidden) {
    // Drawn into its own block, which later becomes its save area.
    const std::span<uint8_t> block = Allocate(saved_size);
    w.saved_area = block.data();
    w.view_row = row;
    w.view_col = col;
    w.SetGeometry(1, 1);
    video_.SetTarget(Video::BufferTarget(block, height, width));
  } else {
    w.SetGeometry(row, col);
    if (!inner && !permanent) {
      const std::span<uint8_t> block = Allocate(saved_size);
      w.saved_area = block.data();
      video_.SaveRect(w.top, w.saved_left, w.saved_height, w.saved_width, block);
    }
  }
  w.cursor_row = w.cursor_col = 1;

  if ((options & kWindowExplode) && (w.options & kKindOnScreen)) {
    Explode(w);
  } else {
    DrawFrame(w, w.top, w.left, w.height, w.width, !(options & kWindowNoClear));
  }
  video_.SetWritePos(w.inner_top, w.inner_left);

  if (hidden) {
    w.screen = video_.target();
    slots_[static_cast<size_t>(index)] = w;
    MakeTopCurrent();
    return;
  }
  if (shadow) DrawShadow(w);
  video_.SetWritePos(w.inner_top, w.inner_left);
  w.screen = video_.target();
  if (!inner) slots_[static_cast<size_t>(index)] = w;
  MakeCurrent(w, index);
}

void Windows::DrawFrame(const WindowRecord& w, int top, int left, int height, int width,
                        bool clear) {
  if (height <= 0 || width <= 0) return;
  const bool framed = w.border_style != kNoFrame;
  if (framed) {
    const FrameStyle& c = StyleChars(w.border_style);
    const int bottom = top + height - 1;
    const int right = left + width - 1;
    const uint16_t a = w.border_attr;
    video_.FillRect(top, left, 1, 1, a, c[kTopLeft]);
    video_.FillRect(top, left + 1, 1, width - 2, a, c[kTop]);
    if (width > 1) video_.FillRect(top, right, 1, 1, a, c[kTopRight]);
    for (int r = top + 1; r < bottom; ++r) {
      video_.FillRect(r, left, 1, 1, a, c[kLeftSide]);
      if (width > 1) video_.FillRect(r, right, 1, 1, a, c[kRightSide]);
    }
    if (height > 1) {
      video_.FillRect(bottom, left, 1, 1, a, c[kBottomLeft]);
      video_.FillRect(bottom, left + 1, 1, width - 2, a, c[kBottom]);
      if (width > 1) video_.FillRect(bottom, right, 1, 1, a, c[kBottomRight]);
    }
  }
  if (clear) {
    if (framed) {
      video_.FillRect(top + 1, left + 1, height - 2, width - 2, w.text_attr, kBlank);
    } else {
      video_.FillRect(top, left, height, width, w.text_attr, kBlank);
    }
  }
}

void Windows::DrawShadow(const WindowRecord& w) {
  const int band_left = w.shadow_left() ? w.left - 2 : w.right + 1;
  const int bottom_left = w.shadow_left() ? w.left - 2 : w.left + 2;
  video_.FillRect(w.top + 1, band_left, w.height - 1, 2, shadow_attr_, shadow_char_);
  video_.FillRect(w.bottom + 1, bottom_left, 1, w.width, shadow_attr_, shadow_char_);
}

void Windows::Explode(const WindowRecord& w) {
  if (w.height <= 0 || w.width <= 0) return;
  const int step = std::min(w.width / w.height + 1, kExplodeMaxStep);
  int row = w.top + w.height / 2 - 1;
  int col = w.left + w.width / 2 - 1;
  int height = 0;
  int width = 0;
  do {
    row = std::max(w.top, row - 1);
    col = std::max(w.left, col - step);
    height = std::min(w.height, height + 2);
    width = std::min(w.width, width + 2 * step);
    // With the snow check on, waiting for retraces already slows the drawing.
    if (!video_.target().snow_check) video_.console().Delay(explode_delay_);
    DrawFrame(w, row, col, height, width, true);
  } while (height < w.height || width < w.width);
}

void Windows::CloseWindow() {
  if (current_.inner()) {
    // Back to the parent: the top window, or the hidden window or virtual screen drawn into.
    switch (current_.kind()) {
      case kKindHidden:
        SelectHidden(current_.number);
        break;
      case kKindVirtualScreen:
        SelectVirtual(current_.number);
        break;
      default:
        MakeTopCurrent();
        break;
    }
    return;
  }
  if (top_ == 0) Error(kErrorNoWindow);
  if (!current_.on_screen() || current_index_ != top_) {
    StoreCurrent();
    MakeTopCurrent();
  }
  const WindowRecord w = current_;
  if (w.permanent()) {
    --permanent_count_;
  } else if (w.saved_area != nullptr) {
    video_.RestoreRect(w.top, w.saved_left, w.saved_height, w.saved_width,
                       std::span<const uint8_t>(w.saved_area, w.saved_size));
    heap_.Free(w.saved_area);
  }
  if ((w.options & kWindowVirtual) && w.virtual_slot >= 0 &&
      w.virtual_slot < config_.virtual_screens) {
    WindowRecord& v = virtual_screens_[static_cast<size_t>(w.virtual_slot)];
    heap_.Free(v.screen.memory);
    v = WindowRecord{};
    v.number = kFreeVirtualNumber;
  }
  slots_[static_cast<size_t>(top_)] = WindowRecord{};
  --top_;
  MakeTopCurrent();
}

// ---------------------------------------------------------------------------------------------
// Drawing in the current window

void Windows::ClearWindow() {
  video_.FillRect(current_.inner_top, current_.inner_left, current_.inner_height,
                  current_.inner_width, current_.text_attr, kBlank);
  video_.SetWritePos(current_.inner_top, current_.inner_left);
  current_.cursor_row = current_.cursor_col = 1;
  if (current_.on_screen()) PlaceCursor(current_);
}

void Windows::WriteInWindow(int row, int col, std::string_view text) {
  video_.WriteAt(current_.inner_top + row - 1, current_.inner_left + col - 1, current_.text_attr,
                 text);
}

void Windows::WriteCentredInWindow(int row, std::string_view text) {
  video_.WriteCentred(current_.inner_top + row - 1, current_.inner_left, current_.inner_right,
                      current_.text_attr, text);
}

void Windows::WriteTitle(int line, int placement, uint16_t attr, std::string_view text) {
  const uint16_t write_pos = video_.target().write_pos;
  const bool bottom = line == kTitleBottom;
  // Places the title on one row between the given inner columns.
  auto place = [&](int row, int inner_left, int inner_right) {
    const int inner_width = inner_right - inner_left + 1;
    const std::string_view cut = Cut(text, inner_width - 2 * title_margin_);
    const int length = static_cast<int>(cut.size());
    if (placement == kTitleLeft) {
      video_.WriteAt(row, inner_left + title_margin_, attr, cut);
    } else if (placement == kTitleRight) {
      video_.WriteAt(row, inner_right - title_margin_ - length + 1, attr, cut);
    } else {
      video_.WriteCentred(row, inner_left, inner_right, attr, cut);
    }
  };

  if (current_.kind() == kKindVirtualScreen) {
    // The title rows of a virtual screen lie under its text and span the window's interior.
    place(current_.height + (bottom ? 2 : 1), 1, scratch_.inner_width);
  } else {
    place(bottom ? current_.bottom : current_.top, current_.inner_left, current_.inner_right);
    if ((current_.options & kWindowVirtual) && current_.on_screen() && !current_.inner() &&
        current_.virtual_slot < config_.virtual_screens) {
      // Kept in the virtual screen too, so that refreshing the view does not wipe it.
      const WindowRecord& v = virtual_screens_[static_cast<size_t>(current_.virtual_slot)];
      const ScreenDescriptor screen = video_.target();
      video_.SetTarget(v.screen);
      place(v.height + (bottom ? 2 : 1), 1, current_.inner_width);
      video_.SetTarget(screen);
    }
  }
  ScreenDescriptor restored = video_.target();
  restored.write_pos = write_pos;
  video_.SetTarget(restored);
}

void Windows::DrawSeparator(int row) {
  if (current_.border_style == kNoFrame) return;
  const FrameStyle& c = StyleChars(current_.border_style);
  const int r = current_.top + row;
  video_.FillRect(r, current_.left, 1, 1, current_.border_attr, c[kLeftTee]);
  video_.FillRect(r, current_.left + 1, 1, current_.width - 2, current_.border_attr,
                  c[kSeparatorHorizontal]);
  video_.FillRect(r, current_.right, 1, 1, current_.border_attr, c[kRightTee]);
}

void Windows::DrawLine(int row, int col, int length) {
  if (current_.line_style == kNoFrame) return;
  video_.FillRect(current_.inner_top + row - 1, current_.inner_left + col - 1, 1, length,
                  current_.text_attr, StyleChars(current_.line_style)[kSeparatorHorizontal]);
}

void Windows::DrawVerticalLine(int row, int col, int length) {
  if (current_.line_style == kNoFrame) return;
  video_.FillRect(current_.inner_top + row - 1, current_.inner_left + col - 1, length, 1,
                  current_.text_attr, StyleChars(current_.line_style)[kSeparatorVertical]);
}

void Windows::WriteFrameChar(int row, int col, int index) {
  if (current_.line_style == kNoFrame || index < 0 || index >= kFrameChars) return;
  video_.FillRect(current_.inner_top + row - 1, current_.inner_left + col - 1, 1, 1,
                  current_.text_attr, StyleChars(current_.line_style)[static_cast<size_t>(index)]);
}

void Windows::SetWindowCursor(int row, int col) {
  current_.cursor_row = row;
  current_.cursor_col = col;
  if (current_.on_screen()) PlaceCursor(current_);
}

void Windows::SetWritePosInWindow(int row, int col) {
  video_.SetWritePos(current_.inner_top + row - 1, current_.inner_left + col - 1);
}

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

// ---------------------------------------------------------------------------------------------
// Raising, moving, frames

std::vector<uint8_t> Windows::OwnershipMap(const Rect& rect, int own, int first_above) {
  std::vector<uint8_t> map(static_cast<size_t>(std::max(rect.height * rect.width, 0)),
                           static_cast<uint8_t>(own));
  // From the top down, so that each cell ends with the lowest window that covers it.
  for (int k = top_; k >= first_above; --k) {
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

uint8_t* Windows::SavedCell(const WindowRecord& w, int row, int col) {
  const int r = row - w.top;
  const int c = col - w.saved_left;
  if (w.saved_area == nullptr || r < 0 || c < 0 || r >= w.saved_height || c >= w.saved_width) {
    return nullptr;
  }
  const size_t at = static_cast<size_t>(r * w.saved_width + c) * kCellBytes;
  return at + 1 < w.saved_size ? w.saved_area + at : nullptr;
}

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
  if (s > top_) {
    ShowWindow(number);
    return;
  }
  const WindowRecord w = slots_[static_cast<size_t>(s)];
  if (w.options & kWindowNoRaise) return;
  MakeCurrent(w, s);
  const bool is_virtual = (w.options & kWindowVirtual) != 0;
  if (w.permanent() || s == top_ || w.saved_area == nullptr) {
    if (is_virtual) RefreshVirtual();
    return;
  }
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
        SwapCell(&under[i * kCellBytes], own);
      } else {
        uint8_t* theirs = SavedCell(slots_[map[i]], rect.top + r, rect.left + c);
        if (theirs != nullptr) SwapCell(own, theirs);
      }
    }
  }
  const std::span<uint8_t> saved(w.saved_area, w.saved_size);
  if (w.options & kWindowExplode) {
    video_.RestoreRect(rect.top, rect.left, rect.height, rect.width, under);
    Explode(w);
  }
  video_.RestoreRect(rect.top, rect.left, rect.height, rect.width, saved);
  std::memcpy(saved.data(), under.data(), saved.size());
  heap_.Free(under.data());
  heap_.Free(map_block.data());

  for (int i = s; i < top_; ++i) {
    slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i + 1)];
  }
  slots_[static_cast<size_t>(top_)] = w;
  MakeCurrent(w, top_);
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

  w.saved_left = new_rect.left;
  w.SetGeometry(w.top + rows, w.left + columns);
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
  if (current_.has_frame == kNoFrame || style == kNoFrame) return;
  WindowRecord& w = current_;
  const uint16_t write_pos = video_.target().write_pos;
  ConvertFrameCells(w.top, w.left, w.height, w.width, w.border_attr, w.border_style, style);
  if ((w.options & kWindowVirtual) && w.virtual_slot < config_.virtual_screens) {
    const WindowRecord& v = virtual_screens_[static_cast<size_t>(w.virtual_slot)];
    const ScreenDescriptor screen = video_.target();
    video_.SetTarget(v.screen);
    for (int c = 1; c <= v.width; ++c) {
      ConvertFrameCell(v.height + 1, c, w.border_attr, w.border_style, style, {kTop, kTopTee});
      ConvertFrameCell(v.height + 2, c, w.border_attr, w.border_style, style,
                       {kBottom, kBottomTee});
    }
    video_.SetTarget(screen);
  }
  w.border_style = style;
  ScreenDescriptor restored = video_.target();
  restored.write_pos = write_pos;
  video_.SetTarget(restored);
}

void Windows::RestoreFrame() {
  if (!config_.change_frame) return;
  if (!current_.on_screen()) {
    StoreCurrent();
    MakeTopCurrent();
  }
  ChangeFrame(current_.has_frame);
}

}  // namespace thb

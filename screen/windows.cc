/*
 * Keeps a stack of text windows on top of the Video layer, with current_ as the working copy of
 * the window being drawn. On-screen windows fill slots_ from 0 up to top_, and hidden ones fill it
 * from the end down to hidden_limit_. Opening builds a record, takes a slot, saves the covered
 * cells and draws; closing puts the cells back and returns to the window beneath. StoreCurrent
 * must run before another window replaces current_, or its changes are lost. InitWindows has to
 * run before windows are opened, and after Video::InitVideo.
 */
#include "screen/windows.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/pc_screen.h"
#include "platform/program_end.h"
#include "screen/frame_styles.h"
#include "screen/windows_parts.h"

namespace thb {

namespace {

// The base window is marked permanent but is not counted in permanent_count_, which starts at 0
// together with top_.
constexpr uint16_t kBaseOptions = kKindOnScreen | kWindowPermanent;
// Bits 0-11; the mask keeps callers from setting the kind bits, which the layer assigns itself.
constexpr uint16_t kCallerOptions = 0x0FFF;

// Explode delays by processor class: the slower machines already draw slowly.
constexpr int kExplodeDelaySlow = 12;
constexpr int kExplodeDelayFast = 18;
// Upper limit on the columns added at each side per step of Explode.
constexpr int kExplodeMaxStep = 4;

// The error window: an inner window (no slot, no heap) in the middle of the screen.
constexpr int kErrorHeight = 5;
constexpr int kErrorWidth = 42;
constexpr uint16_t kErrorTextAttr = 0x70;
constexpr uint16_t kErrorBorderAttr = 0xF0;
constexpr int kErrorBorderStyle = 3;
// The width of the error window less its two frame columns: 42 - 2 = 40.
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

// Clamps the length to the text, so a negative length, as from a title in a very narrow window,
// gives an empty view instead of wrapping to a huge size_t.
std::string_view Cut(std::string_view text, int length) {
  return text.substr(0, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(text.size()))));
}

}  // namespace

WindowConfig WindowConfig::Thb() {
  WindowConfig c;
  // Slot 0 is the base window, so 13 slots leave 12 for on-screen and hidden windows together.
  c.slots = 13;
  // With no virtual screen table, EffectiveOptions drops kWindowVirtual from each window opened.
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

// The tables get their full size here and are later indexed by slot. The default error procedure
// shows the message window; the program ends when it returns to Error.
Windows::Windows(Video& video, const WindowConfig& config, size_t heap_bytes)
    : video_(video),
      config_(config),
      heap_(heap_bytes),
      error_procedure_([](Windows& windows, int code) { windows.ShowErrorAndHalt(code); }) {
  // At least one slot, because slot 0 holds the base window.
  config_.slots = std::max(config_.slots, 1);
  config_.virtual_screens = std::max(config_.virtual_screens, 0);
  slots_.resize(static_cast<size_t>(config_.slots));
  virtual_screens_.resize(static_cast<size_t>(config_.virtual_screens));
  for (WindowRecord& v : virtual_screens_) v.number = kFreeVirtualNumber;
  // A limit equal to the slot count means that no window is hidden.
  hidden_limit_ = config_.slots;
}

// ---------------------------------------------------------------------------------------------
// Errors

std::string_view Windows::ErrorMessage(int code) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == code) return e.message;
  }
  // A code that is not in the table gives an empty text.
  return {};
}

// Does not return: it leaves by throwing ProgramEnd, even when the error procedure comes back
// normally. Callers rely on this and go on after the call as if their check had passed.
void Windows::Error(int code) {
  // An error while the error procedure runs must not recurse: the program ends at once.
  if (!in_error_ && error_procedure_) {
    in_error_ = true;
    error_procedure_(*this, code);
  }
  throw ProgramEnd{0};
}

// Draws the message but does not end the program itself; Error throws once this returns. An error
// raised in here finds in_error_ set and ends the program without another window.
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
  // Moving both ends of the table back discards the open windows without restoring what they
  // covered or freeing their blocks.
  hidden_limit_ = slots();
  // The base window must be current before OpenWindow, since an inner window is placed in the
  // interior of the current one. Otherwise the message could land in a hidden window's buffer.
  MakeCurrent(slots_[0], 0);
  video_.SetWritePage(0);
  video_.SetActivePage(0);

  // Replaces whatever options were pending, so that a leftover shadow or explode request does not
  // affect the message.
  pending_options_ = kWindowInner;
  const int rows = slots_[0].height;
  const int columns = slots_[0].width;
  // On a 25 x 80 screen the top is (25 - 5) / 2 + 1 = 11 and the left (80 - 42) / 2 + 1 = 20, so
  // the window covers rows 11-15 and columns 20-61.
  OpenWindow({.number = kErrorWindowNumber,
              .top = (rows - kErrorHeight) / 2 + 1,
              .left = (columns - kErrorWidth) / 2 + 1,
              .height = kErrorHeight,
              .width = kErrorWidth,
              .attr = kErrorTextAttr,
              .border_attr = kErrorBorderAttr,
              .style = kErrorBorderStyle});
  WriteCentredInWindow(1, line_one);
  WriteCentredInWindow(2, line_two);
  WriteCentredInWindow(3, kProgramHalted);
  // Must follow OpenWindow, which sets the cursor shape of the new window.
  video_.SetCursorShape(video_.state().start_cursor_shape);
}

// A failed allocation ends in Error, which throws, so callers can use the block without testing
// it.
std::span<uint8_t> Windows::Allocate(size_t bytes) {
  std::span<uint8_t> block = heap_.Allocate(bytes);
  if (block.data() == nullptr) Error(kErrorHeap);
  return block;
}

// ---------------------------------------------------------------------------------------------
// Start, current window

void Windows::InitWindows(uint16_t attr, bool clear) {
  // Has to come before the target is copied into the base record, which would otherwise keep the
  // old snow check flag.
  video_.ApplyZenithException();
  for (WindowRecord& w : slots_) {
    // The block is freed before the record is reset, because the record holds the pointer to it.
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

  // The screen size comes from the video target, so the physical screen must be the target at this
  // point.
  const ScreenDescriptor& screen = video_.target();
  WindowRecord base;
  base.height = screen.rows;
  base.width = screen.columns;
  base.border_style = base.line_style = base.has_frame = kNoFrame;
  base.text_attr = base.border_attr = base.normal_attr = attr;
  base.number = 0;
  base.options = kBaseOptions;
  // Windows opened later start from this shape; NewWindowRecord adds the hidden bit where asked.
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
  // Copied after SetWritePos, so the base window starts with its write position at the first cell.
  base.screen = video_.target();
  slots_[0] = base;
  move_limits_ = {1, 1, base.height, base.width};

  virtual_rows_ = base.height;
  virtual_columns_ = base.width;
  explode_delay_ =
      video_.state().processor_class <= kProcessor80186 ? kExplodeDelaySlow : kExplodeDelayFast;
  MakeCurrent(slots_[0], 0);
}

// Sets the options for OpenWindow, which reads them through EffectiveOptions and does not clear
// them itself. Contradictory choices are settled here: with both shadow bits set (0x000C) the
// right one stays (0x0008), and an inner window can be neither hidden nor virtual.
void Windows::SetWindowOptions(uint16_t options) {
  options &= kCallerOptions;
  if ((options & kWindowShadowLeft) && (options & kWindowShadowRight)) {
    options &= static_cast<uint16_t>(~kWindowShadowLeft);
  }
  if (options & kWindowInner) options &= static_cast<uint16_t>(~(kWindowHidden | kWindowVirtual));
  pending_options_ = options;
}

// Writes current_ back to its place in the slot or virtual screen table, together with the video
// target and thus the write position.
void Windows::StoreCurrent() {
  // An inner window carries its parent's slot index, so storing it would overwrite the parent's
  // record.
  if (current_.inner()) return;
  current_.screen = video_.target();
  switch (current_.kind()) {
    case kKindOnScreen:
      // The cursor is read back from the screen, as it may have moved since the record was made.
      // It is kept relative to the interior: screen row 12 with inner_top 10 gives 12 - 10 + 1 =
      // 3, and PlaceCursor turns that back into 10 + 3 - 1 = 12.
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

// Does not save the window that was current; callers that still need it run StoreCurrent first.
void Windows::MakeCurrent(const WindowRecord& w, int index) {
  current_ = w;
  current_index_ = index;
  Apply();
}

// Makes the video layer follow current_: first the drawing target, then, for an on-screen window,
// the text region and cursor.
void Windows::Apply() {
  default_text_attr_ = current_.text_attr;
  video_.SetTarget(current_.screen);
  // Windows drawn into a buffer leave the cursor and the text region of the physical screen alone.
  if (!current_.on_screen()) return;
  if (video_.state().write_page == 0) {
    text_region_ = {current_.inner_top, current_.inner_left, current_.inner_bottom,
                    current_.inner_right};
  }
  // The shape is set only when the page being written is also the one displayed, so work on
  // another page does not change the cursor the user sees.
  if (video_.bios().ReadByte(Bios::kDataSegment, Bios::kActivePageByte) ==
      video_.state().write_page) {
    video_.SetCursorShape(current_.cursor_shape);
  }
  PlaceCursor(current_);
}

// For use when current_ is closed or already stored; SelectTop is the variant that stores it
// first.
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

// Searches the stack from the top down, then the hidden windows from the latest hidden slot on, so
// the topmost of several equal numbers wins. With 13 slots, top_ 3 and hidden_limit_ 11 it tries
// 3, 2, 1, 0, 11, 12. The result slots() means not found and is not a valid index.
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
  // The kind starts as that of the current window. An inner window keeps it; TakeStackPlace
  // replaces it for the others.
  uint16_t options = static_cast<uint16_t>((pending_options_ & kCallerOptions) | current_.kind());
  // Without a virtual screen table the option means nothing in this program's layer.
  if (config_.virtual_screens == 0) options &= static_cast<uint16_t>(~kWindowVirtual);
  // While a hidden window or virtual screen is current, drawing goes to its buffer, so a window
  // opened there is always an inner one, whatever was asked.
  if (!current_.on_screen() || (options & kWindowInner)) {
    options |= kWindowInner;
    options &= static_cast<uint16_t>(~(kWindowPermanent | kWindowHidden | kWindowVirtual));
  } else if ((options & kWindowHidden) && (options & kWindowPermanent)) {
    options &= static_cast<uint16_t>(~kWindowHidden);
  }
  return options;
}

// The steps run in a fixed order: the parent is stored while it is still current, the record and
// slot are settled, the covered cells are saved, and only then is anything drawn over them.
// TakeStackPlace changes row and col from parent coordinates to target coordinates for an inner
// window.
void Windows::OpenWindow(const WindowSpec& wanted) {
  // The two ends of the table must not meet: with 13 slots and nothing hidden, top_ 12 gives 13 >=
  // 13 and the error. The test applies to inner windows too, although they take no slot.
  if (top_ + 1 >= hidden_limit_) Error(kErrorTooManyWindows);
  StoreCurrent();
  const WindowRecord parent = current_;
  const uint16_t options = EffectiveOptions();
  WindowRecord w = NewWindowRecord(wanted, options);
  int row = wanted.top;
  int col = wanted.left;
  const int index = TakeStackPlace(w, parent, options, row, col);
  PrepareWindowArea(w, options, row, col);
  DrawOpenedWindow(w, options, index);
}

// The record of a window about to open: its size, colours, frame and cursor, its virtual screen,
// and its place among the permanent windows. The heap must hold its save area.
WindowRecord Windows::NewWindowRecord(const WindowSpec& wanted, uint16_t options) {
  const bool inner = options & kWindowInner;
  const bool permanent = options & kWindowPermanent;
  const bool shadow = options & kWindowShadow;
  // Negative sizes become 0 before they enter the size_t product below.
  const int height = std::max(wanted.height, 0);
  const int width = std::max(wanted.width, 0);

  WindowRecord w;
  w.number = wanted.number;
  // A shadow adds two columns at one side and one row below. A 40 x 10 window with a shadow saves
  // 42 x 11 cells of 2 bytes, 924 bytes.
  w.saved_width = shadow ? width + 2 : width;
  w.saved_height = shadow ? height + 1 : height;
  w.saved_size = static_cast<size_t>(w.saved_width * w.saved_height) * kCellBytes;
  // Tested before the virtual screen is opened and before any count or slot changes. Inner and
  // permanent windows are exempt because they save nothing.
  if (!inner && !permanent && w.saved_size > heap_.LargestFreeBlock()) Error(kErrorHeap);

  w.height = height;
  w.width = width;
  w.text_attr = w.normal_attr = wanted.attr;
  w.border_attr = wanted.border_attr;
  w.border_style = w.line_style = w.has_frame = wanted.style;
  w.cursor_shape = static_cast<uint16_t>(
      default_cursor_shape_ | ((options & kWindowCursorHidden) ? PcScreen::kHiddenCursor : 0));
  if (options & kWindowVirtual) {
    w.virtual_slot =
        OpenVirtualScreen(wanted.attr, wanted.border_attr, wanted.style, wanted.number);
  }

  if (permanent) {
    // Permanent windows must lie directly above the base without a normal one between them. Equal
    // counts prove that: top_ 2 with permanent_count_ 1 means a normal window is in the way.
    // TakeStackPlace then raises top_, so the two are equal again.
    if (permanent_count_ != top_) Error(kErrorPermanentOrder);
    ++permanent_count_;
  }
  return w;
}

// Where the window goes: an inner window shares its parent's slot and is placed in the parent's
// interior; a hidden one takes a slot from the top of the table down, any other the next slot
// of the stack. Returns the slot.
int Windows::TakeStackPlace(WindowRecord& w, const WindowRecord& parent, uint16_t options, int& row,
                            int& col) {
  int index = 0;
  if (options & kWindowInner) {
    // Row 2 in a parent whose interior starts at row 5 becomes 5 + 2 - 1 = 6.
    row += parent.inner_top - 1;
    col += parent.inner_left - 1;
    index = current_index_;
    // The parent's number lets CloseWindow find a hidden or virtual parent again.
    w.number = parent.number;
    w.virtual_slot = parent.virtual_slot;
    w.view_row = parent.view_row;
    w.view_col = parent.view_col;
    w.options = options;  // keeps the parent's kind
    w.saved_size = 0;
  } else if (options & kWindowHidden) {
    index = --hidden_limit_;
    w.options = static_cast<uint16_t>((options & ~kKindMask) | kKindHidden);
  } else {
    index = ++top_;
    w.options = static_cast<uint16_t>((options & ~kKindMask) | kKindOnScreen);
  }
  // A left shadow lies in the two columns before the window, so the saved area starts there.
  w.saved_left = (options & kWindowShadowLeft) ? col - 2 : col;
  return index;
}

// Where the window is drawn: a hidden window into its own block, which later becomes its save
// area; any other on the screen, after saving what it covers (an inner or permanent window
// saves nothing).
void Windows::PrepareWindowArea(WindowRecord& w, uint16_t options, int row, int col) {
  if (options & kWindowHidden) {
    const std::span<uint8_t> block = Allocate(w.saved_size);
    w.saved_area = block.data();
    // The requested screen position is kept here, since the geometry describes the window inside
    // its own buffer, starting at 1, 1.
    w.view_row = row;
    w.view_col = col;
    w.SetGeometry(1, 1);
    // The target covers just the window's cells, although the block also has room for a shadow.
    // Drawing stays redirected until DrawOpenedWindow makes the top window current.
    video_.SetTarget(Video::BufferTarget(block, w.height, w.width));
  } else {
    w.SetGeometry(row, col);
    if (!(options & (kWindowInner | kWindowPermanent))) {
      const std::span<uint8_t> block = Allocate(w.saved_size);
      w.saved_area = block.data();
      // Must happen before the frame or shadow is drawn, as CloseWindow restores the screen from
      // this copy.
      video_.SaveRect(w.top, w.saved_left, w.saved_height, w.saved_width, block);
    }
  }
  w.cursor_row = w.cursor_col = 1;
}

// Draws the frame (exploding on screen where asked), the shadow, and makes the window current.
void Windows::DrawOpenedWindow(WindowRecord& w, uint16_t options, int index) {
  const bool inner = options & kWindowInner;
  // Tests the kind in w.options, because options still holds the kind of the window that was
  // current: for a hidden window opened from the screen, only w.options says hidden.
  if ((options & kWindowExplode) && (w.options & kKindOnScreen)) {
    Explode(w);
  } else {
    DrawFrame(w, w.top, w.left, w.height, w.width, !(options & kWindowNoClear));
  }
  video_.SetWritePos(w.inner_top, w.inner_left);

  // A hidden window is stored with its buffer as target but does not become current; the top
  // window takes the target back.
  if (options & kWindowHidden) {
    w.screen = video_.target();
    slots_[static_cast<size_t>(index)] = w;
    MakeTopCurrent();
    return;
  }
  if (options & kWindowShadow) DrawShadow(w);
  video_.SetWritePos(w.inner_top, w.inner_left);
  w.screen = video_.target();
  // For an inner window index is the parent's slot, which must keep the parent's record.
  if (!inner) slots_[static_cast<size_t>(index)] = w;
  MakeCurrent(w, index);
}

// Takes the rectangle apart from the record so that Explode can draw intermediate sizes in the
// window's style and colours. The frame uses border_attr and the cleared cells text_attr; without
// clear, the interior keeps what it shows.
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
    // In a window one column wide the right edge is the left edge, so it is not drawn a second
    // time.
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

// The shadow is shifted down one row and sideways two columns. For rows 5-14 and columns 10-49
// with a right shadow, the side band is rows 6-14, columns 50-51, and the bottom band is row 15,
// columns 12-51. Both lie within the area saved by PrepareWindowArea.
void Windows::DrawShadow(const WindowRecord& w) {
  const int band_left = w.shadow_left() ? w.left - 2 : w.right + 1;
  const int bottom_left = w.shadow_left() ? w.left - 2 : w.left + 2;
  video_.FillRect(w.top + 1, band_left, w.height - 1, 2, shadow_attr_, shadow_char_);
  video_.FillRect(w.bottom + 1, bottom_left, 1, w.width, shadow_attr_, shadow_char_);
}

// Draws growing frames from the middle outwards; the last pass has exactly the window's own
// rectangle.
void Windows::Explode(const WindowRecord& w) {
  // Also guards the division by the height below.
  if (w.height <= 0 || w.width <= 0) return;
  // Wide windows grow faster sideways so that both directions finish at about the same time. A 40
  // x 10 window gets min(40 / 10 + 1, 4) = 4, and its size runs 8 x 2, 16 x 4, 24 x 6, 32 x 8, 40
  // x 10.
  const int step = std::min(w.width / w.height + 1, kExplodeMaxStep);
  int row = w.top + w.height / 2 - 1;
  int col = w.left + w.width / 2 - 1;
  int height = 0;
  int width = 0;
  do {
    row = std::max(w.top, row - 1);
    // The clamps stop the corner at the window's own top and left: with left 10 and width 40 the
    // column runs 25, 21, 17, 13, then 10 instead of 9.
    col = std::max(w.left, col - step);
    height = std::min(w.height, height + 2);
    width = std::min(w.width, width + 2 * step);
    // With the snow check on, waiting for retraces already slows the drawing.
    if (!video_.target().snow_check) video_.console().Delay(explode_delay_);
    DrawFrame(w, row, col, height, width, true);
  } while (height < w.height || width < w.width);
}

// Closes the current inner window, or else the top window of the stack, even when another window
// is current.
void Windows::CloseWindow() {
  // An inner window saved nothing, so its cells stay as drawn; only the parent's record and target
  // come back.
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
  // The base window in slot 0 cannot be closed.
  if (top_ == 0) Error(kErrorNoWindow);
  // What is current gets stored first, because the top window is about to replace it.
  if (!current_.on_screen() || current_index_ != top_) {
    StoreCurrent();
    MakeTopCurrent();
  }
  // A copy, so that the values outlast the resetting of the slot.
  const WindowRecord w = current_;
  if (w.permanent()) {
    --permanent_count_;
  } else if (w.saved_area != nullptr) {
    // The saved cells include the shadow's strip, so the shadow disappears with the window. The
    // block may be freed only after this.
    video_.RestoreRect(w.top, w.saved_left, w.saved_height, w.saved_width,
                       std::span<const uint8_t>(w.saved_area, w.saved_size));
    heap_.Free(w.saved_area);
  }
  // The virtual screen belongs to the window and goes with it; the free number makes its table
  // entry available again.
  if ((w.options & kWindowVirtual) && w.virtual_slot >= 0 &&
      w.virtual_slot < config_.virtual_screens) {
    WindowRecord& v = virtual_screens_[static_cast<size_t>(w.virtual_slot)];
    heap_.Free(v.screen.memory);
    v = WindowRecord{};
    v.number = kFreeVirtualNumber;
  }
  slots_[static_cast<size_t>(top_)] = WindowRecord{};
  --top_;
  // No StoreCurrent here: current_ is the window just closed, and the one beneath was stored when
  // this one opened.
  MakeTopCurrent();
}

// ---------------------------------------------------------------------------------------------
// Drawing in the current window

void Windows::ClearWindow() {
  // Clears the interior only, so the frame and titles of a framed window stay.
  video_.FillRect(current_.inner_top, current_.inner_left, current_.inner_height,
                  current_.inner_width, current_.text_attr, kBlank);
  video_.SetWritePos(current_.inner_top, current_.inner_left);
  current_.cursor_row = current_.cursor_col = 1;
  if (current_.on_screen()) PlaceCursor(current_);
}

// Row 1, column 1 is the first interior cell. The text is not cut at the window's right edge;
// callers keep it inside.
void Windows::WriteInWindow(int row, int col, std::string_view text) {
  video_.WriteAt(current_.inner_top + row - 1, current_.inner_left + col - 1, current_.text_attr,
                 text);
}

void Windows::WriteCentredInWindow(int row, std::string_view text) {
  video_.WriteCentred(current_.inner_top + row - 1, current_.inner_left, current_.inner_right,
                      current_.text_attr, text);
}

// Writes a title on the top or bottom row, cut to fit between the margins, and leaves the write
// position as it was.
void Windows::WriteTitle(int line, int placement, uint16_t attr, std::string_view text) {
  const uint16_t write_pos = video_.target().write_pos;
  const bool bottom = line == kTitleBottom;
  // Places the title on one row between the given inner columns.
  auto place = [&](int row, int inner_left, int inner_right) {
    const int inner_width = inner_right - inner_left + 1;
    // With an interior of 38 columns and a margin of 1, at most 36 characters remain.
    const std::string_view cut = Cut(text, inner_width - 2 * title_margin_);
    const int length = static_cast<int>(cut.size());
    if (placement == kTitleLeft) {
      video_.WriteAt(row, inner_left + title_margin_, attr, cut);
    } else if (placement == kTitleRight) {
      // With inner_right 48, a margin of 1 and 10 characters, the title starts at 48 - 1 - 10 + 1
      // = 38 and ends at column 47.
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
      // Must be a copy: target() returns a reference to the descriptor that the next line
      // overwrites.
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

// The row counts from the frame's top edge, so row 0 is the top border itself. The line runs
// across the whole width and joins both sides with tee characters, in the border's style and
// colour.
void Windows::DrawSeparator(int row) {
  if (current_.border_style == kNoFrame) return;
  const FrameStyle& c = StyleChars(current_.border_style);
  const int r = current_.top + row;
  video_.FillRect(r, current_.left, 1, 1, current_.border_attr, c[kLeftTee]);
  video_.FillRect(r, current_.left + 1, 1, current_.width - 2, current_.border_attr,
                  c[kSeparatorHorizontal]);
  video_.FillRect(r, current_.right, 1, 1, current_.border_attr, c[kRightTee]);
}

// Unlike DrawSeparator, this counts from the interior, uses line_style and text_attr, and leaves
// the frame untouched. A window without a line style draws nothing.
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

// The index selects a character of the line style's table; one outside the table is ignored.
void Windows::WriteFrameChar(int row, int col, int index) {
  if (current_.line_style == kNoFrame || index < 0 || index >= kFrameChars) return;
  video_.FillRect(current_.inner_top + row - 1, current_.inner_left + col - 1, 1, 1,
                  current_.text_attr, StyleChars(current_.line_style)[static_cast<size_t>(index)]);
}

// For a window in a buffer the position is only recorded, and the physical cursor stays put.
void Windows::SetWindowCursor(int row, int col) {
  current_.cursor_row = row;
  current_.cursor_col = col;
  if (current_.on_screen()) PlaceCursor(current_);
}

// Moves the place where Video::WriteHere, FillHere and AttrHere draw next; the cursor and its
// recorded position do not change.
void Windows::SetWritePosInWindow(int row, int col) {
  video_.SetWritePos(current_.inner_top + row - 1, current_.inner_left + col - 1);
}

}  // namespace thb

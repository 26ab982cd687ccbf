/*
 * Drives the window stack over a simulated PC screen and checks what ends up in the cells, the
 * cursor and the save heap. Tests start the windows over a known pattern, open and close some, and
 * read the screen back. OpenWindow takes row, column, height, width, text attribute, frame
 * attribute, frame style and number, with positions counted from 1. Options given to
 * SetWindowOptions hold for later opens until they are set again, so the order of those calls
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/frame_styles.h"
#include "tests/screen/screen_fixture.h"

namespace thb {
namespace {

using testing::WindowsFixture;

TEST(WindowStack, SlotLimitsPerProgram) {
  struct {
    const char* program;
    WindowConfig config;
    int opens;
  } cases[] = {{"thbinst", WindowConfig::Installer(), 10}, {"thb", WindowConfig::Thb(), 12}};
  for (auto& c : cases) {
    WindowsFixture f(c.config);
    f.StartOverPattern();
    for (int i = 1; i <= c.opens; ++i) f.windows.OpenWindow(2 + i, 2 + i, 5, 20, 0x1F, 0x1E, 2, i);
    EXPECT_EQ(f.windows.top_index(), c.opens) << c.program;
    EXPECT_EQ(f.ErrorOf([&] { f.windows.OpenWindow(1, 1, 3, 3, 0x07, 0x07, 2, 99); }),
              kErrorTooManyWindows)
        << c.program;
  }
}

TEST(WindowStack, ErrorsOfTheStack) {
  {
    WindowsFixture f;
    f.StartOverPattern();
    EXPECT_EQ(f.ErrorOf([&] { f.windows.CloseWindow(); }), kErrorNoWindow);
  }
  {
    WindowsFixture f;
    f.StartOverPattern();
    f.windows.SetWindowOptions(kWindowPermanent);
    f.windows.OpenWindow(1, 1, 3, 80, 0x70, 0x70, 0, 1);  // above the base: accepted
    f.windows.OpenWindow(2, 1, 3, 80, 0x70, 0x70, 0, 2);  // above a permanent one: accepted
    EXPECT_EQ(f.windows.permanent_count(), 2);
    // One SetWindowOptions call made both windows above permanent, so the option has to be cleared
    // before an ordinary window can be opened. A permanent window is then refused, because an
    // ordinary one is on top.
    f.windows.SetWindowOptions(0);
    f.windows.OpenWindow(5, 5, 5, 20, 0x1F, 0x1E, 2, 3);
    f.windows.SetWindowOptions(kWindowPermanent);
    EXPECT_EQ(f.ErrorOf([&] { f.windows.OpenWindow(6, 6, 3, 3, 0x07, 0x07, 2, 4); }),
              kErrorPermanentOrder);
  }
  {
    // A heap too small for the save area.
    WindowsFixture f(WindowConfig::Thb(), AdapterProfile::VgaColour(25), 1000);
    f.StartOverPattern();
    f.windows.OpenWindow(1, 1, 5, 20, 0x1F, 0x1E, 2, 1);  // 200 bytes
    EXPECT_EQ(f.ErrorOf([&] { f.windows.OpenWindow(1, 1, 20, 40, 0x1F, 0x1E, 2, 2); }), kErrorHeap);
  }
}

TEST(WindowStack, ErrorWindowIsCentredAndHalts) {
  struct {
    int code;
    std::string line_one;
  } cases[] = {
      {kErrorTooManyWindows, "Too many Windows!"},
      {kErrorNoWindow, "No window to remove!"},
      {kErrorPermanentOrder, "Perm window out of order!"},
  };
  for (auto& c : cases) {
    WindowsFixture f;
    testing::FillPattern(f.console.Screen());
    f.windows.InitWindows(0x07, false);
    f.windows.OpenWindow(3, 3, 10, 30, 0x1F, 0x1E, 2, 1);
    try {
      // Error must not return: FAIL leaves the test at once, so the checks below run only after
      // ProgramEnd was caught. The fixture lives outside the try block, which keeps its screen
      // readable.
      f.windows.Error(c.code);
      FAIL() << "the program went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exit_code, 0);
    }
    // Rows 11-15, columns 20-61 on 25 x 80: a double frame in 0xF0, text in 0x70.
    EXPECT_EQ(f.Ch(11, 20), 0xC9);
    EXPECT_EQ(f.Ch(15, 61), 0xBC);
    EXPECT_EQ(f.Attr(11, 20), 0xF0);
    EXPECT_EQ(f.Attr(12, 21), 0x70);
    EXPECT_NE(f.Ch(11, 62), 0xBB);
    // The interior is 40 columns from column 21, and the division rounds down. "Too many Windows!"
    // has 17 characters and leaves 23, half of which is 11, so it starts at column 32.
    const int start = 21 + (40 - static_cast<int>(c.line_one.size())) / 2;
    EXPECT_EQ(f.Text(12, start, static_cast<int>(c.line_one.size())), c.line_one);
    EXPECT_EQ(f.Text(14, 33, 15), "Program halted.");
    EXPECT_EQ(f.console.Screen().cursor_shape(), f.video.state().start_cursor_shape);
  }
}

TEST(WindowStack, HeapErrorShowsFreeMemory) {
  WindowsFixture f(WindowConfig::Installer(), AdapterProfile::VgaColour(25), 4000);
  f.windows.InitWindows(0x07, true);
  f.windows.OpenWindow(1, 1, 10, 40, 0x1F, 0x1E, 2, 1);  // 800 bytes, 3200 left
  // Saving the whole screen takes 25 * 80 * 2 = 4000 bytes, more than the 3200 left.
  EXPECT_THROW(f.windows.OpenWindow(1, 1, 25, 80, 0x1F, 0x1E, 2, 2), ProgramEnd);
  EXPECT_EQ(f.Text(12, 30, 22), "Not enough Heap space!");
  EXPECT_EQ(f.Text(13, 32, 17), "Mem=3200/Max=3200");
  // The error window needs no slot and no heap: nothing was taken for it.
  EXPECT_EQ(f.windows.heap().TotalFree(), 3200u);
}

// A shadow adds two columns at its side and one row below, so the saved rectangle grows from 6 x
// 20 to 7 x 22 cells: 7 * 22 * 2 = 308 bytes instead of 240. A left shadow also moves the left
// edge from 10 to 8.
TEST(WindowStack, SavedRectangleWithShadows) {
  struct {
    uint16_t options;
    int saved_left, saved_width, saved_height;
    size_t saved_size;
  } cases[] = {
      {0, 10, 20, 6, 240},
      {kWindowShadowRight, 10, 22, 7, 308},
      {kWindowShadowLeft, 8, 22, 7, 308},
      {kWindowShadowLeft | kWindowShadowRight, 10, 22, 7, 308},  // left dropped
  };
  for (auto& c : cases) {
    WindowsFixture f;
    f.StartOverPattern();
    const std::vector<uint8_t> before = f.Page();
    f.windows.SetWindowOptions(c.options);
    f.windows.OpenWindow(5, 10, 6, 20, 0x1F, 0x1E, 2, 1);
    const WindowRecord& w = f.windows.slot(1);
    SCOPED_TRACE(c.options);
    EXPECT_EQ(w.saved_left, c.saved_left);
    EXPECT_EQ(w.saved_width, c.saved_width);
    EXPECT_EQ(w.saved_height, c.saved_height);
    EXPECT_EQ(w.saved_size, c.saved_size);
    EXPECT_EQ(Heap::kDosHeapBytes - f.windows.heap().TotalFree(), c.saved_size);
    // The shadow lies inside the saved rectangle, in the shadow attribute.
    if (c.options & kWindowShadow) {
      // The window covers columns 10-29, so the shadow beside it is columns 8-9 or 30-31. The
      // shadow below is on row 11, and for a right shadow it is probed at column 12, two columns
      // in from the window's left edge.
      const int band = w.shadow_left() ? 8 : 30;
      EXPECT_EQ(f.Attr(6, band), 0x00);
      EXPECT_EQ(f.Attr(11, w.shadow_left() ? 8 : 12), 0x00);
      // A cell is two bytes, character then attribute. Row 5, column 30 is cell 4 * 80 + 29 = 349,
      // so its attribute is byte 699 of the page.
      EXPECT_EQ(f.Attr(5, band), before[((4 * 80) + band - 1) * 2 + 1]);  // first row stays
    }
    f.windows.CloseWindow();
    EXPECT_EQ(f.Page(), before);
    EXPECT_EQ(f.windows.heap().blocks(), 0u);
  }
}

TEST(WindowStack, EveryFrameStyle) {
  for (int style = 1; style <= kFrameStyles; ++style) {
    WindowsFixture f;
    f.StartOverPattern();
    f.windows.OpenWindow(3, 4, 4, 6, 0x1F, 0x4E, style, 1);
    const FrameStyle& c = *FrameStyleChars(style);
    SCOPED_TRACE(style);
    EXPECT_EQ(f.Ch(3, 4), c[kTopLeft]);
    EXPECT_EQ(f.Ch(3, 5), c[kTop]);
    EXPECT_EQ(f.Ch(3, 9), c[kTopRight]);
    EXPECT_EQ(f.Ch(4, 4), c[kLeftSide]);
    EXPECT_EQ(f.Ch(5, 9), c[kRightSide]);
    EXPECT_EQ(f.Ch(6, 4), c[kBottomLeft]);
    EXPECT_EQ(f.Ch(6, 8), c[kBottom]);
    EXPECT_EQ(f.Ch(6, 9), c[kBottomRight]);
    EXPECT_EQ(f.Attr(6, 9), 0x4E);
    EXPECT_EQ(f.Text(4, 5, 4), "    ");
    EXPECT_EQ(f.Attr(5, 8), 0x1F);
    const WindowRecord& w = f.windows.current();
    EXPECT_EQ(w.inner_top, 4);
    EXPECT_EQ(w.inner_left, 5);
    EXPECT_EQ(w.inner_height, 2);
    EXPECT_EQ(w.inner_width, 4);
  }
  // Style 0: no frame, the interior is the window.
  WindowsFixture f;
  f.StartOverPattern();
  f.windows.OpenWindow(3, 4, 4, 6, 0x1F, 0x4E, 0, 1);
  EXPECT_EQ(f.windows.current().inner_top, 3);
  EXPECT_EQ(f.windows.current().inner_width, 6);
  EXPECT_EQ(f.Text(3, 4, 6), "      ");
  EXPECT_EQ(f.Attr(6, 9), 0x1F);
}

// The table counts from 0 while styles count from 1: entry 2 is the double frame that OpenWindow
// draws for style 3. FrameStyleChars takes the style number and returns null outside the valid
// range, so check its result before using it.
TEST(WindowStack, FrameStyleTableHoldsItsCharacters) {
  // Spot checks against the character set: double frame, and the block styles' separators.
  EXPECT_EQ(kFrameStyleTable[2][kCross], 0xCE);
  EXPECT_EQ(kFrameStyleTable[4][kTopLeft], 0xD6);
  EXPECT_EQ(kFrameStyleTable[7][kRightSide], 0xDD);
  EXPECT_EQ(kFrameStyleTable[8][kBottomTee], 0xDF);
  EXPECT_EQ(kFrameStyleTable[10][kSeparatorVertical], 0xB3);
  EXPECT_EQ(kFrameStyleTable[10][kTop], 0xB1);
  EXPECT_EQ(FrameStyleChars(0), nullptr);
  EXPECT_EQ(FrameStyleChars(15), nullptr);
}

TEST(WindowStack, TitlesAreCutAndPlaced) {
  struct {
    int line, placement, margin;
    std::string text;
    int row, col;
    std::string shown;
    uint8_t before, after;  // the frame characters beside it
  } cases[] = {
      // Window at (5, 10), 6 x 20: interior columns 11..28 (18 wide).
      {4, 8, 1, "Left", 5, 12, "Left", 0xCD, 0xCD},
      {4, 9, 1, "Right", 5, 23, "Right", 0xCD, 0xCD},  // last character at column 27
      {5, 0, 1, "Mid", 10, 18, "Mid", 0xCD, 0xCD},
      {4, 9, 1, "A title far too long", 5, 12, "A title far too ", 0xCD, 0xCD},
      {4, 8, 0, "A title far too long", 5, 11, "A title far too lo", 0xC9, 0xBB},
      {4, 9, 0, "End", 5, 26, "End", 0xCD, 0xBB},
  };
  for (auto& c : cases) {
    WindowsFixture f;
    f.StartOverPattern();
    f.windows.SetTitleMargin(c.margin);
    f.windows.OpenWindow(5, 10, 6, 20, 0x1F, 0x4E, 3, 1);
    // Position (2, 3) of the interior, which starts at (6, 11), is (7, 13) on the screen. It is
    // set before WriteTitle to show that writing a title leaves the write position alone.
    f.windows.SetWritePosInWindow(2, 3);
    f.windows.WriteTitle(c.line, c.placement, kKeepAttributes, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(f.Text(c.row, c.col, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(f.Ch(c.row, c.col - 1), c.before);
    EXPECT_EQ(f.Ch(c.row, c.col + static_cast<int>(c.shown.size())), c.after);
    EXPECT_EQ(f.Attr(c.row, c.col), 0x4E);  // -1 keeps the frame's colours
    EXPECT_EQ(f.video.WriteRow(), 7);
    EXPECT_EQ(f.video.WriteCol(), 13);
  }
}

TEST(WindowStack, ExplodingOpenDrawsGrowingFrames) {
  WindowsFixture f;
  f.StartOverPattern();
  struct Box {
    int height, width;
  };
  std::vector<Box> boxes;
  // Each delay shows the frame drawn before it: measure the box around the top-left corner.
  f.console.SetPresentHook([&](const PcScreen& s) {
    for (int r = 1; r <= s.rows(); ++r) {
      for (int c = 1; c <= 80; ++c) {
        // The scan goes row by row, so the first 0xDA is the frame's top-left corner. The loops
        // then walk right to 0xBF and down to 0xC0, counting both ends, and rely on the frame
        // being complete.
        if (s.ch(r, c) != 0xDA) continue;
        int w = 1;
        while (s.ch(r, c + w - 1) != 0xBF) ++w;
        int h = 1;
        while (s.ch(r + h - 1, c) != 0xC0) ++h;
        boxes.push_back({h, w});
        return;
      }
    }
    boxes.push_back({0, 0});
  });
  f.windows.SetWindowOptions(kWindowExplode);
  f.windows.OpenWindow(10, 20, 5, 42, 0x1F, 0x1E, 2, 1);
  // The hook runs on a delay, and the open does not wait after its last frame. A delay of 0 runs
  // it once more without adding to the total checked below.
  f.console.Delay(0);  // shows the last frame
  ASSERT_EQ(boxes.size(), 7u);
  // A step adds 2 rows and 8 columns until the window's own size caps them: the height goes 2, 4,
  // 5 and the width 8, 16 and so on to 40, then 42. The first entry is the delay before any frame
  // is drawn.
  const Box expected[] = {{0, 0}, {2, 8}, {4, 16}, {5, 24}, {5, 32}, {5, 40}, {5, 42}};
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].height, expected[i].height) << "frame " << i;
    EXPECT_EQ(boxes[i].width, expected[i].width) << "frame " << i;
  }
  EXPECT_EQ(f.console.delayed_milliseconds(), 6 * f.windows.explode_delay());
  // The last frame is the window's own.
  EXPECT_EQ(f.Ch(10, 20), 0xDA);
  EXPECT_EQ(f.Ch(14, 61), 0xD9);

  // With the snow check on, the open does not wait.
  WindowsFixture cga(WindowConfig::Thb(), AdapterProfile::Cga());
  cga.windows.InitWindows(0x07, true);
  cga.windows.SetWindowOptions(kWindowExplode);
  cga.windows.OpenWindow(10, 20, 5, 42, 0x1F, 0x1E, 2, 1);
  EXPECT_EQ(cga.console.delayed_milliseconds(), 0);
}

TEST(WindowStack, ClosingRestoresEveryCell) {
  WindowsFixture f;
  f.StartOverPattern();
  // screens[i] is the page with i windows open, so closing window i has to bring back screens[i -
  // 1], down to the bare pattern in screens[0].
  std::vector<std::vector<uint8_t>> screens{f.Page()};
  const struct {
    uint16_t options;
    int row, col, height, width, style;
  } opens[] = {
      {kWindowShadowRight | kWindowExplode, 2, 3, 10, 40, 3},
      {kWindowShadowLeft, 6, 30, 12, 30, 4},
      {kWindowNoClear, 1, 1, 25, 80, 0},
      {kWindowShadowRight | kWindowCursorHidden, 20, 60, 4, 18, 13},
  };
  int number = 1;
  for (const auto& o : opens) {
    f.windows.SetWindowOptions(o.options);
    f.windows.OpenWindow(o.row, o.col, o.height, o.width, 0x1F, 0x4E, o.style, number++);
    f.windows.WriteInWindow(1, 1, "text inside");
    screens.push_back(f.Page());
  }
  for (size_t i = screens.size() - 1; i > 0; --i) {
    f.windows.CloseWindow();
    EXPECT_EQ(f.Page(), screens[i - 1]) << "after closing window " << i;
  }
  EXPECT_EQ(f.windows.heap().blocks(), 0u);
}

TEST(WindowStack, PermanentAndInnerWindows) {
  WindowsFixture f;
  f.StartOverPattern();
  f.windows.SetWindowOptions(kWindowPermanent);
  f.windows.OpenWindow(1, 1, 3, 80, 0x70, 0x70, 0, 1);
  f.windows.WriteInWindow(2, 1, "permanent");
  // A permanent window saves nothing of what it covers, so it takes no heap and closing it cannot
  // restore the screen.
  EXPECT_EQ(f.windows.heap().blocks(), 0u);
  f.windows.SetWindowOptions(0);
  f.windows.OpenWindow(5, 10, 10, 40, 0x1F, 0x1E, 2, 2);

  f.windows.SetWindowOptions(kWindowInner);
  // Row 2, column 3 count from the parent's interior, which begins at (6, 11), so the window lands
  // at (7, 13). It takes neither a slot nor heap: the index stays 2 and the one block is the
  // parent's.
  f.windows.OpenWindow(2, 3, 4, 10, 0x4F, 0x4E, 2, 3);  // inside window 2's interior
  EXPECT_EQ(f.windows.top_index(), 2);
  EXPECT_EQ(f.windows.heap().blocks(), 1u);
  EXPECT_EQ(f.windows.current().top, 7);
  EXPECT_EQ(f.windows.current().left, 13);
  EXPECT_EQ(f.windows.current().number, 2);  // keeps its parent's number
  EXPECT_EQ(f.Ch(7, 13), 0xDA);
  f.windows.WriteInWindow(1, 1, "in");
  EXPECT_EQ(f.Text(8, 14, 2), "in");
  f.windows.CloseWindow();  // the parent is current again; the inner image stays
  EXPECT_EQ(f.windows.current().number, 2);
  EXPECT_EQ(f.Ch(7, 13), 0xDA);
  f.windows.SetWindowOptions(0);
  f.windows.CloseWindow();  // window 2
  f.windows.CloseWindow();  // the permanent window: its image stays
  EXPECT_EQ(f.Text(2, 1, 9), "permanent");
  EXPECT_EQ(f.windows.permanent_count(), 0);
  EXPECT_EQ(f.windows.top_index(), 0);
}

TEST(WindowStack, WritingClearingAndTheCursorActInTheInterior) {
  WindowsFixture f;
  f.StartOverPattern();
  f.windows.OpenWindow(5, 10, 6, 20, 0x1F, 0x1E, 2, 7);
  EXPECT_EQ(f.console.Screen().cursor_row(), 6);
  EXPECT_EQ(f.console.Screen().cursor_col(), 11);
  f.windows.WriteInWindow(2, 3, "abc");
  EXPECT_EQ(f.Text(7, 13, 3), "abc");
  f.windows.WriteCentredInWindow(3, "mid");
  EXPECT_EQ(f.Text(8, 18, 3), "mid");
  f.windows.SetWindowCursor(4, 5);
  EXPECT_EQ(f.console.Screen().cursor_row(), 9);
  EXPECT_EQ(f.console.Screen().cursor_col(), 15);
  // current() gives access to the live record, and ClearWindow fills with the attribute set here.
  // It leaves the frame at column 29 alone and moves the cursor back to the interior's first cell.
  f.windows.current().text_attr = 0x2E;
  f.windows.ClearWindow();
  EXPECT_EQ(f.Text(7, 11, 18), std::string(18, ' '));
  EXPECT_EQ(f.Attr(9, 28), 0x2E);
  EXPECT_EQ(f.Ch(9, 29), 0xB3);
  EXPECT_EQ(f.console.Screen().cursor_row(), 6);
  f.windows.DrawSeparator(2);
  EXPECT_EQ(f.Ch(7, 10), 0xC3);
  EXPECT_EQ(f.Ch(7, 20), 0xC4);
  EXPECT_EQ(f.Ch(7, 29), 0xB4);
  f.windows.DrawVerticalLine(1, 5, 3);
  EXPECT_EQ(f.Ch(8, 15), 0xB3);
  // The vertical line has overwritten the separator at interior row 2, column 5, which is (7, 15)
  // on the screen; the cross joins the two there.
  f.windows.WriteFrameChar(2, 5, kCross);
  EXPECT_EQ(f.Ch(7, 15), 0xC5);

  // A window's cursor is kept while another is on top and comes back with it.
  f.windows.SetWindowCursor(3, 3);
  f.windows.OpenWindow(15, 15, 5, 20, 0x1F, 0x1E, 2, 8);
  f.windows.CloseWindow();
  EXPECT_EQ(f.console.Screen().cursor_row(), 8);
  EXPECT_EQ(f.console.Screen().cursor_col(), 13);
}

TEST(WindowStack, FindWindowSearchesTheStackThenTheHiddenWindows) {
  WindowsFixture f;
  f.StartOverPattern();
  f.windows.OpenWindow(2, 2, 5, 10, 0x1F, 0x1E, 2, 4);
  f.windows.SetWindowOptions(kWindowHidden);
  f.windows.OpenWindow(3, 3, 5, 10, 0x1F, 0x1E, 2, 9);
  f.windows.SetWindowOptions(0);
  // This window gets index 2 although it is the third one opened: the hidden window took no place
  // on the stack.
  f.windows.OpenWindow(4, 4, 5, 10, 0x1F, 0x1E, 2, 4);
  EXPECT_EQ(f.windows.FindWindow(4), 2);  // the higher of the two
  EXPECT_EQ(f.windows.FindWindow(9), 10);
  EXPECT_EQ(f.windows.FindWindow(0), 0);
  // An unknown number gives slots(), not 0, since 0 is the answer for number 0. Compare with
  // slots() before using the result as an index.
  EXPECT_EQ(f.windows.FindWindow(33), f.windows.slots());
}

}  // namespace
}  // namespace thb

/*
 * Checks hiding, raising, moving, virtual screens and frame changes in the window layer by
 * comparing whole pages of screen bytes. The expected page is either a snapshot taken earlier in
 * the test or the page of a second fixture on which the same windows were opened directly in their
 * final order and place. Windows form a stack in which the last one opened lies on top, and
 * closing one must bring back what it covered, even after the stack was rearranged. Several tests
 * therefore close everything at the end and expect the first background, some also an empty heap.
 * The configuration matters too: some operations do nothing under WindowConfig::Thb(), others
 * nothing under the fixture's default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screen/screen_fixture.h"

namespace thb {
namespace {

using testing::WindowsFixture;

// The number names the window in later calls and stays with it; its slot in the stack changes when
// windows are raised or hidden.
struct Open {
  uint16_t options;
  int row, col, height, width, style, number;
};

// Opens from bottom to top, so the last entry ends up as the current window. The text gives each
// window content of its own, so that a mix-up shows in the page comparison.
void OpenAll(Windows& windows, std::initializer_list<Open> opens) {
  for (const Open& o : opens) {
    windows.SetWindowOptions(o.options);
    windows.OpenWindow(o.row, o.col, o.height, o.width, 0x1F, 0x4E, o.style, o.number);
    windows.WriteInWindow(1, 1, "window " + std::to_string(o.number));
  }
  // The options are cleared so that a window the test opens later by itself does not take over the
  // last entry's flags.
  windows.SetWindowOptions(0);
}

// Three overlapping windows: A (1) is partly covered by B (2) and C (3), which overlap.
const Open kA{kWindowShadowRight, 3, 5, 12, 40, 2, 1};
// A covers rows 3 to 14 and columns 5 to 44, B rows 8 to 17 and columns 30 to 59, C rows 12 to 21
// and columns 20 to 49. Each pair shares cells, and all three meet in rows 12 to 14, columns 30 to
// 44.
const Open kB{kWindowShadowRight, 8, 30, 10, 30, 3, 2};
const Open kC{kWindowShadowLeft, 12, 20, 10, 30, 4, 3};

TEST(HiddenWindows, HideAndShowReproduceTheScreen) {
  WindowsFixture f;
  f.StartOverPattern();
  OpenAll(f.windows, {kA, kB});
  const std::vector<uint8_t> with_b = f.Page();
  // Moves B's cursor off its starting place, so that the check after hiding C can tell a restored
  // cursor from a fresh one.
  f.windows.SetWindowCursor(2, 3);
  OpenAll(f.windows, {kC});
  const std::vector<uint8_t> with_c = f.Page();
  f.windows.HideWindow();
  EXPECT_EQ(f.Page(), with_b);  // what lay under C, under its shadow too
  EXPECT_EQ(f.windows.top_index(), 2);
  // The limit is 10 with one window hidden and 11 again once it is shown, while top_index moves
  // the other way.
  EXPECT_EQ(f.windows.hidden_limit(), 10);
  EXPECT_EQ(f.console.Screen().cursor_row(), 8 + 1 + 1);  // B's cursor back
  f.windows.ShowWindow(3);
  EXPECT_EQ(f.Page(), with_c);
  EXPECT_EQ(f.windows.top_index(), 3);
  EXPECT_EQ(f.windows.hidden_limit(), 11);
  f.windows.CloseWindow();
  EXPECT_EQ(f.Page(), with_b);
}

TEST(HiddenWindows, PreparedOffScreenAndShownLater) {
  WindowsFixture f;
  f.StartOverPattern();
  const std::vector<uint8_t> background = f.Page();
  f.windows.SetWindowOptions(kWindowHidden | kWindowShadowRight);
  f.windows.OpenWindow(4, 10, 6, 30, 0x1F, 0x4E, 2, 5);
  EXPECT_EQ(f.Page(), background);  // nothing on the screen yet
  // A window opened hidden does not count in the stack until it is shown.
  EXPECT_EQ(f.windows.top_index(), 0);
  f.windows.SelectHidden(5);
  f.windows.WriteInWindow(1, 1, "prepared");
  // Opening a window while drawing into a hidden one gives an inner window.
  f.windows.SetWindowOptions(0);
  // The options are 0 here; being selected into the hidden window is what makes the new one inner.
  // It also takes on the hidden kind, so it is drawn off the screen like its parent.
  f.windows.OpenWindow(2, 2, 3, 10, 0x4F, 0x4E, 2, 6);
  EXPECT_TRUE(f.windows.current().inner());
  EXPECT_EQ(f.windows.current().kind(), kKindHidden);
  f.windows.CloseWindow();
  EXPECT_EQ(f.windows.current().number, 5);
  f.windows.SelectTop();
  EXPECT_EQ(f.Page(), background);

  // Reference: the same window opened on the screen directly.
  WindowsFixture g;
  g.StartOverPattern();
  g.windows.SetWindowOptions(kWindowShadowRight);
  g.windows.OpenWindow(4, 10, 6, 30, 0x1F, 0x4E, 2, 5);
  g.windows.WriteInWindow(1, 1, "prepared");
  // On the screen an inner window has to be asked for with the flag. It is opened and closed here
  // as well so that both windows went through the same steps before the pages are compared.
  g.windows.SetWindowOptions(kWindowInner);
  g.windows.OpenWindow(2, 2, 3, 10, 0x4F, 0x4E, 2, 6);
  g.windows.CloseWindow();

  f.windows.BringToFront(5);  // shows a hidden window
  EXPECT_EQ(f.Page(), g.Page());
  f.windows.CloseWindow();
  EXPECT_EQ(f.Page(), background);
  EXPECT_EQ(f.windows.heap().blocks(), 0u);
}

TEST(HiddenWindows, ShownStraightFromDrawingIntoItKeepsItsCursorAndColour) {
  WindowsFixture f;
  f.StartOverPattern();
  f.windows.SetWindowOptions(kWindowHidden);
  f.windows.OpenWindow(4, 10, 6, 30, 0x1F, 0x4E, 2, 5);
  f.windows.SetWindowOptions(0);
  f.windows.SelectHidden(5);
  f.windows.SetWindowCursor(3, 4);
  f.windows.current().text_attr = 0x2E;
  // The cursor and colour set above were changed while the hidden window was current, so showing
  // it has to carry them over. Cursor (3, 4) inside the frame of a window at (4, 10) is screen
  // cell (7, 14).
  f.windows.ShowWindow(5);  // without SelectTop first
  EXPECT_EQ(f.windows.current().number, 5);
  EXPECT_EQ(f.console.Screen().cursor_row(), 4 + 3);
  EXPECT_EQ(f.console.Screen().cursor_col(), 10 + 4);
  EXPECT_EQ(f.windows.current().text_attr, 0x2E);
}

TEST(HiddenWindows, ErrorsAndRefusals) {
  WindowsFixture f;
  f.StartOverPattern();
  OpenAll(f.windows, {kA});
  // Window 1 exists but is on the screen, and SelectHidden looks among hidden windows only.
  EXPECT_EQ(f.ErrorOf([&] { f.windows.SelectHidden(1); }), kErrorHiddenNotFound);
  WindowsFixture g;
  g.StartOverPattern();
  OpenAll(g.windows, {{kWindowNoHide, 3, 3, 5, 10, 2, 1}});
  const std::vector<uint8_t> before = g.Page();
  g.windows.HideWindow();
  EXPECT_EQ(g.Page(), before);
  EXPECT_EQ(g.windows.top_index(), 1);
  // thb's layer has no HideWindow.
  WindowsFixture thb(WindowConfig::Thb());
  thb.StartOverPattern();
  OpenAll(thb.windows, {kA});
  thb.windows.HideWindow();
  EXPECT_EQ(thb.windows.top_index(), 1);
}

TEST(RaisedWindows, RaiseUnderTwoOverlappingThenCloseAllInTurn) {
  // The screens once A, then C, have gone.
  WindowsFixture b_and_c;
  b_and_c.StartOverPattern();
  OpenAll(b_and_c.windows, {kB, kC});
  WindowsFixture only_b;
  only_b.StartOverPattern();
  OpenAll(only_b.windows, {kB});

  WindowsFixture f;
  f.StartOverPattern();
  const std::vector<uint8_t> background = f.Page();
  OpenAll(f.windows, {kA});
  const std::vector<uint8_t> a_alone = f.Page();
  OpenAll(f.windows, {kB, kC});

  // The new order is B, C, A. What each window has saved of the screen beneath must follow: A's
  // save now has to hold parts of B and C, and theirs must no longer hold anything of A. The three
  // closes below test this one window at a time.
  f.windows.BringToFront(1);
  EXPECT_EQ(f.windows.top_index(), 3);
  EXPECT_EQ(f.windows.slot(3).number, 1);
  EXPECT_EQ(f.windows.slot(1).number, 2);
  EXPECT_EQ(f.windows.current().number, 1);
  // A shows whole on top: its box and shadow are as when it stood alone.
  const WindowRecord& a = f.windows.slot(3);
  for (int r = a.top; r < a.top + a.saved_height; ++r) {
    for (int c = a.saved_left; c < a.saved_left + a.saved_width; ++c) {
      // The shadow leaves two corners of the saved rectangle free: the cells right of the box in
      // its top row and the first two cells of the row below it. They show whatever lies beneath,
      // which is not the same as when A stood alone.
      const bool corner = (r == a.top && c > a.right) || (r == a.bottom + 1 && c < a.left + 2);
      if (corner) continue;
      // Turns a position counted from 1 into a byte offset: cell (3, 5) is (2 * 80 + 4) * 2 = 328.
      const size_t i = (static_cast<size_t>(r - 1) * 80 + (c - 1)) * 2;
      ASSERT_EQ(f.Ch(r, c), a_alone[i]) << r << "," << c;
      ASSERT_EQ(f.Attr(r, c), a_alone[i + 1]) << r << "," << c;
    }
  }
  f.windows.CloseWindow();
  EXPECT_EQ(f.Page(), b_and_c.Page()) << "B and C as they were, A gone";
  f.windows.CloseWindow();
  EXPECT_EQ(f.Page(), only_b.Page()) << "closing C shows B over the background";
  f.windows.CloseWindow();
  EXPECT_EQ(f.Page(), background);
  EXPECT_EQ(f.windows.heap().blocks(), 0u);
}

TEST(RaisedWindows, RefusalsChangeNothing) {
  WindowsFixture f;
  f.StartOverPattern();
  OpenAll(f.windows, {kA, {kWindowNoRaise, 8, 30, 10, 30, 3, 2}, kC});
  const std::vector<uint8_t> before = f.Page();
  f.windows.BringToFront(3);  // already on top
  EXPECT_EQ(f.Page(), before);
  f.windows.BringToFront(2);  // may not be raised
  EXPECT_EQ(f.Page(), before);
  EXPECT_EQ(f.windows.slot(2).number, 2);
  // An unknown number is ignored here without an error, unlike in SelectHidden and SelectVirtual.
  f.windows.BringToFront(42);  // no such window
  EXPECT_EQ(f.Page(), before);
  EXPECT_EQ(f.windows.top_index(), 3);
}

TEST(MovedWindows, MoveClampsWithTheShadowAndCloseRestores) {
  struct {
    const char* name;
    Open window;
    int rows, columns;
    // The box is held back so that its shadow stays on the screen. Width 20 plus 2 shadow columns
    // gives 80 - 22 + 1 = 59 as the last left edge, height 6 plus 1 shadow row gives 25 - 7 + 1 =
    // 19 as the last top, and a left shadow keeps the box from going below column 3.
    int top, left;
  } cases[] = {
      {"right by 100, shadow to the right",
       {kWindowShadowRight, 5, 10, 6, 20, 2, 1},
       0,
       100,
       5,
       59},
      {"left by 100, shadow to the left", {kWindowShadowLeft, 5, 30, 6, 20, 2, 1}, 0, -100, 5, 3},
      {"down by 40", {kWindowShadowRight, 5, 10, 6, 20, 2, 1}, 40, 0, 19, 10},
      {"up and left", {0, 5, 10, 6, 20, 2, 1}, -3, -4, 2, 6},
      {"diagonal", {kWindowShadowRight | kWindowExplode, 2, 2, 8, 30, 3, 1}, 7, 11, 9, 13},
  };
  for (auto& c : cases) {
    WindowsFixture f(WindowConfig::Thb());
    f.StartOverPattern();
    const std::vector<uint8_t> background = f.Page();
    OpenAll(f.windows, {c.window});
    f.windows.SetWindowCursor(2, 4);
    f.windows.MoveWindow(c.rows, c.columns);
    SCOPED_TRACE(c.name);
    const WindowRecord& w = f.windows.current();
    EXPECT_EQ(w.top, c.top);
    EXPECT_EQ(w.left, c.left);
    EXPECT_EQ(f.console.Screen().cursor_row(), w.inner_top + 1);
    EXPECT_EQ(f.console.Screen().cursor_col(), w.inner_left + 3);

    // The screen is as if the window had been opened at its new place.
    WindowsFixture g(WindowConfig::Thb());
    g.StartOverPattern();
    Open moved = c.window;
    moved.row = c.top;
    moved.col = c.left;
    // Exploding may change how a window appears but not the final page, so the reference leaves it
    // out. The cast is there because ~ yields an int.
    moved.options &= static_cast<uint16_t>(~kWindowExplode);
    OpenAll(g.windows, {moved});
    EXPECT_EQ(f.Page(), g.Page());

    // Closing must put back the cells under the new place; what the window had saved at its old
    // place must already be on the screen again.
    f.windows.CloseWindow();
    EXPECT_EQ(f.Page(), background);
  }
}

TEST(MovedWindows, RefusalsChangeNothing) {
  WindowsFixture f(WindowConfig::Thb());
  f.StartOverPattern();
  OpenAll(f.windows, {{kWindowNoMove, 5, 10, 6, 20, 2, 1}});
  const std::vector<uint8_t> before = f.Page();
  f.windows.MoveWindow(3, 3);
  EXPECT_EQ(f.windows.current().top, 5);
  EXPECT_EQ(f.Page(), before);
  // With its shadow this window ends exactly at row 25 and column 80, so the whole move is clamped
  // away.
  OpenAll(f.windows, {{kWindowShadowRight, 19, 59, 6, 20, 2, 2}});  // already at the corner
  const std::vector<uint8_t> cornered = f.Page();
  f.windows.MoveWindow(5, 5);
  EXPECT_EQ(f.Page(), cornered);
  // The installer's layer does not move windows.
  WindowsFixture inst;
  inst.StartOverPattern();
  OpenAll(inst.windows, {kA});
  inst.windows.MoveWindow(2, 2);
  EXPECT_EQ(inst.windows.current().top, kA.row);
}

TEST(VirtualWindows, ViewTitlesAndRefresh) {
  WindowsFixture f;
  f.StartOverPattern();
  const std::vector<uint8_t> background = f.Page();
  // Must come before OpenWindow, which makes the virtual screen in this size. The window itself
  // shows 6 rows by 28 columns of it.
  f.windows.SetVirtualSize(40, 100);
  f.windows.SetWindowOptions(kWindowVirtual);
  f.windows.OpenWindow(5, 10, 8, 30, 0x1F, 0x4E, 2, 7);
  f.windows.SetWindowOptions(0);
  f.windows.SelectVirtual(7);
  EXPECT_EQ(f.windows.current().kind(), kKindVirtualScreen);
  f.windows.WriteInWindow(1, 1, "first line of the virtual screen");
  f.windows.WriteInWindow(30, 1, "beyond the view");
  f.windows.WriteTitle(Windows::kTitleTop, Windows::kTitleLeft, kKeepAttributes, "Work");
  f.windows.SetWindowCursor(2, 5);
  EXPECT_EQ(f.Text(6, 11, 5), "     ");  // not on the screen before a refresh
  f.windows.RefreshVirtual();
  EXPECT_EQ(f.windows.current().kind(), kKindVirtualScreen);
  EXPECT_EQ(f.Text(6, 11, 28), "first line of the virtual sc");
  // The title belongs to the frame in row 5 and not to the virtual screen, whose text starts in
  // row 6.
  EXPECT_EQ(f.Text(5, 12, 4), "Work");
  EXPECT_EQ(f.Ch(5, 10), 0xDA);
  EXPECT_EQ(f.Ch(12, 11), 0xC4);
  // Position (2, 5) of the virtual screen appears at row 5 + 2 and column 10 + 5, as the view
  // starts at its first cell.
  EXPECT_EQ(f.console.Screen().cursor_row(), 7);
  EXPECT_EQ(f.console.Screen().cursor_col(), 15);
  EXPECT_TRUE(f.console.Screen().cursor_visible());
  f.windows.SetWindowCursor(30, 1);  // outside the view: hidden
  f.windows.RefreshVirtual();
  EXPECT_FALSE(f.console.Screen().cursor_visible());

  // Covered by another window, a refresh goes into that window's save area.
  f.windows.SelectTop();
  OpenAll(f.windows, {{0, 4, 5, 6, 30, 3, 8}});
  const std::string covering = f.Text(7, 5, 30);
  f.windows.SelectVirtual(7);
  f.windows.WriteInWindow(2, 1, "second line written while covered");
  f.windows.RefreshVirtual();
  EXPECT_EQ(f.Text(7, 5, 30), covering);  // the covering window (columns 5..34) stays whole
  // The text starts in column 11, so column 35 shows its 25th character, the "e" of "while", and
  // column 38 is the last one in the view.
  EXPECT_EQ(f.Text(7, 35, 4), "e co");    // column 35 onwards is uncovered
  f.windows.SelectTop();
  f.windows.CloseWindow();
  // These cells were covered during the refresh, so the new text can only have come from the
  // covering window's save area.
  EXPECT_EQ(f.Text(7, 11, 28), "second line written while co");
  f.windows.CloseWindow();
  EXPECT_EQ(f.Page(), background);
  EXPECT_EQ(f.windows.heap().blocks(), 0u);
}

TEST(VirtualWindows, TableFullAndNotFound) {
  WindowsFixture f;
  f.StartOverPattern();
  f.windows.SetVirtualSize(10, 40);
  f.windows.SetWindowOptions(kWindowVirtual);
  f.windows.OpenWindow(5, 10, 8, 30, 0x1F, 0x4E, 2, 7);
  // One virtual window already fills the table under this configuration, so the second is refused
  // by an error.
  EXPECT_EQ(f.ErrorOf([&] { f.windows.OpenWindow(6, 10, 8, 30, 0x1F, 0x4E, 2, 8); }),
            kErrorTooManyVirtual);
  WindowsFixture g;
  g.StartOverPattern();
  OpenAll(g.windows, {kA});
  EXPECT_EQ(g.ErrorOf([&] { g.windows.SelectVirtual(1); }), kErrorVirtualNotFound);
}

TEST(ChangedFrames, ChangeFrameKeepsTitlesAndRestoreFrameReturns) {
  WindowsFixture f;
  f.StartOverPattern();
  OpenAll(f.windows, {{kWindowShadowRight, 5, 10, 8, 30, 2, 1}});
  f.windows.WriteTitle(Windows::kTitleTop, 0, kKeepAttributes, "Title");
  f.windows.WriteTitle(Windows::kTitleBottom, Windows::kTitleRight, kKeepAttributes, "End");
  // The row counts inside the window: row 3 is screen row 5 + 3 = 8, where the frame gets its
  // tees.
  f.windows.DrawSeparator(3);
  f.windows.WriteInWindow(1, 1, "\xC4\xC4 text");  // frame characters inside stay
  const std::vector<uint8_t> single = f.Page();
  // Which cells change depends on where they are, not just on the character they hold: 0xC4 in the
  // border becomes 0xCD, while the same character in the separator's line or in the text stays.
  // Titles in the border are left alone.
  f.windows.ChangeFrame(3);
  EXPECT_EQ(f.Ch(5, 10), 0xC9);
  EXPECT_EQ(f.Ch(5, 11), 0xCD);
  EXPECT_EQ(f.Ch(12, 39), 0xBC);
  EXPECT_EQ(f.Ch(8, 10), 0xCC);  // the separator's tee
  EXPECT_EQ(f.Ch(8, 20), 0xC4);  // its line is not part of the frame
  // Centred between columns 10 and 39: of the 25 spare cells 12 go left, so the title starts at
  // 22.
  EXPECT_EQ(f.Text(5, 22, 5), "Title");
  EXPECT_EQ(f.Text(12, 35, 3), "End");
  EXPECT_EQ(f.Text(6, 11, 2), "\xC4\xC4");
  EXPECT_EQ(f.windows.current().border_style, 3);
  f.windows.RestoreFrame();
  EXPECT_EQ(f.Page(), single);

  // Nothing for style 0, a window without frame, or thb's layer.
  f.windows.ChangeFrame(0);
  EXPECT_EQ(f.Page(), single);
  WindowsFixture thb(WindowConfig::Thb());
  thb.StartOverPattern();
  OpenAll(thb.windows, {kA});
  const std::vector<uint8_t> before = thb.Page();
  thb.windows.ChangeFrame(3);
  EXPECT_EQ(thb.Page(), before);
}

}  // namespace
}  // namespace thb

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "screen/video.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/screen_reader.h"

namespace thb {
namespace {

class VideoDrawing : public ::testing::Test {
 protected:
  VideoDrawing() : video(console) { video.InitVideo(); }
  PcScreen& screen() { return console.Screen(); }
  std::string Text(int row, int col, int length) {
    return ScreenReader(screen()).Cells(row, col, length);
  }
  std::pair<int, int> WritePos() const { return {video.WriteRow(), video.WriteCol()}; }

  // Must be declared before video: members are constructed in this order, and video is built on
  // the console.
  HeadlessConsole console;
  Video video;
};

TEST_F(VideoDrawing, WriteCentredStartsWhereTheSpareCellGoesRight) {
  struct {
    int left, right;
    std::string text;
    // The left bound plus half the spare cells, rounded down. "ABCDE" in columns 1 to 10 has 5 to
    // spare, so 2 go left and it starts at 3; "Hello" in 21 to 60 has 35 to spare and starts at 21
    // + 17 = 38.
    int start;
  } cases[] = {
      {1, 10, "ABCDE", 3}, {1, 10, "ABCD", 4},    {1, 10, "ABCDEFGHIJ", 1},
      {5, 5, "X", 5},      {21, 60, "Hello", 38},
  };
  for (const auto& c : cases) {
    // Clears what the previous case wrote. Otherwise the "A" of "ABCDE" would still stand in
    // column 3, just left of "ABCD", and fail the blank check.
    video.FillRect(3, 1, 1, 80, 0x07, ' ');
    video.WriteCentred(3, c.left, c.right, 0x1E, c.text);
    SCOPED_TRACE(c.text + " between " + std::to_string(c.left) + " and " + std::to_string(c.right));
    EXPECT_EQ(Text(3, c.start, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(screen().ch(3, c.start - 1), ' ');
    EXPECT_EQ(screen().attr(3, c.start), 0x1E);
    EXPECT_EQ(WritePos(), std::make_pair(3, c.start + static_cast<int>(c.text.size())));
  }
}

TEST_F(VideoDrawing, BitFifteenWritesCharactersOnly) {
  video.FillRect(1, 1, 2, 10, 0x4E, '.');
  video.WriteAt(1, 2, kKeepAttributes, "abc");
  EXPECT_EQ(Text(1, 1, 5), ".abc.");
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(screen().attr(1, c), 0x4E);

  // The colour in the low byte is ignored while the flag is set, so the cells stay 0x4E.
  video.FillRect(2, 1, 1, 3, kCharsOnly | 0x07, '#');
  EXPECT_EQ(Text(2, 1, 4), "###.");
  EXPECT_EQ(screen().attr(2, 1), 0x4E);

  // Attribute-only operations do nothing at all, write position included.
  video.SetWritePos(9, 9);
  video.AttrRect(1, 1, 2, 10, kKeepAttributes);
  // Had this taken effect, (9, 9) would be 0x70 and the write position would have moved on to (9,
  // 14).
  video.AttrHere(1, 5, kCharsOnly | 0x70);
  EXPECT_EQ(screen().attr(1, 1), 0x4E);
  EXPECT_EQ(screen().attr(9, 9), 0x07);
  EXPECT_EQ(WritePos(), std::make_pair(9, 9));
}

TEST_F(VideoDrawing, ZeroSizesDoNothing) {
  const std::vector<uint8_t> before = testing::PageBytes(screen());
  // A position that none of the calls below uses as a corner, so a stray move would show.
  video.SetWritePos(7, 7);
  video.FillRect(2, 2, 0, 5, 0x70, 'X');
  video.FillRect(2, 2, 5, 0, 0x70, 'X');
  video.FillHere(0, 3, 0x70, 'X');
  video.AttrRect(2, 2, 0, 5, 0x70);
  video.AttrHere(3, 0, 0x70);
  // The filler value reveals a save that stores even one byte.
  std::vector<uint8_t> buffer(4, 0xEE);
  video.SaveRect(1, 1, 0, 2, buffer);
  video.RestoreRect(1, 1, 2, 0, buffer);
  video.VirtualToScreen(1, 1, 0, 2, 1, 1, 2, buffer);
  EXPECT_EQ(testing::PageBytes(screen()), before);
  EXPECT_EQ(buffer, std::vector<uint8_t>(4, 0xEE));
  EXPECT_EQ(WritePos(), std::make_pair(7, 7));
  // An empty string writes nothing and leaves the write position at its start.
  video.WriteAt(12, 30, 0x70, "");
  EXPECT_EQ(testing::PageBytes(screen()), before);
  EXPECT_EQ(WritePos(), std::make_pair(12, 30));
}

TEST_F(VideoDrawing, WritePositionAfterEachOperation) {
  struct {
    std::string name;
    std::function<void(Video&)> operation;
    // An operation leaves the position just after the last cell it handled. FillRect at (2, 3), 4
    // rows by 5 columns, ends at (5, 7) and so leaves (5, 8). Past column 80 it goes on to the
    // next row: "abcd" from (4, 79) ends at (5, 2) and leaves (5, 3).
    int row, col;
  } cases[] = {
      {"WriteAt", [](Video& v) { v.WriteAt(4, 10, 0x07, "abcd"); }, 4, 14},
      {"WriteAt wraps", [](Video& v) { v.WriteAt(4, 79, 0x07, "abcd"); }, 5, 3},
      {"WriteHere",
       [](Video& v) {
         v.SetWritePos(6, 5);
         v.WriteHere(0x07, "xyz");
       },
       6, 8},
      {"FillRect", [](Video& v) { v.FillRect(2, 3, 4, 5, 0x07, '*'); }, 5, 8},
      {"FillHere",
       [](Video& v) {
         v.SetWritePos(10, 20);
         v.FillHere(3, 4, 0x07, '*');
       },
       12, 24},
      {"AttrRect", [](Video& v) { v.AttrRect(2, 3, 2, 6, 0x70); }, 3, 9},
      {"AttrHere",
       [](Video& v) {
         v.SetWritePos(8, 1);
         // The last cell is (9, 80), so the position moves to the start of row 10.
         v.AttrHere(2, 80, 0x70);
       },
       10, 1},
      {"SaveRect leaves it",
       [](Video& v) {
         v.SetWritePos(3, 3);
         std::vector<uint8_t> b(40);
         v.SaveRect(1, 1, 2, 10, b);
         v.RestoreRect(5, 5, 2, 10, b);
       },
       3, 3},
      {"MoveWritePos",
       [](Video& v) {
         v.SetWritePos(10, 10);
         v.MoveWritePos(-2, 5);
       },
       8, 15},
  };
  for (auto& c : cases) {
    c.operation(video);
    EXPECT_EQ(WritePos(), std::make_pair(c.row, c.col)) << c.name;
  }
}

TEST_F(VideoDrawing, WritesAndFillsLandOnTheirCells) {
  video.WriteAt(4, 79, 0x1F, "abcd");
  EXPECT_EQ(Text(4, 79, 2), "ab");
  EXPECT_EQ(Text(5, 1, 2), "cd");
  video.SetWritePos(10, 20);
  video.FillHere(2, 3, 0x2A, '*');
  // Reads one cell more on each side, to show that the fill keeps to columns 20 to 22.
  EXPECT_EQ(Text(10, 19, 5), " *** ");
  EXPECT_EQ(Text(11, 19, 5), " *** ");
  EXPECT_EQ(screen().attr(11, 22), 0x2A);
  video.AttrRect(10, 21, 2, 1, 0x70);
  EXPECT_EQ(screen().attr(10, 21), 0x70);
  EXPECT_EQ(screen().attr(11, 21), 0x70);
  EXPECT_EQ(screen().ch(11, 21), '*');
  EXPECT_EQ(screen().attr(11, 20), 0x2A);
}

TEST_F(VideoDrawing, RectangleCopiesRoundTripAndReadAVirtualGrid) {
  testing::FillPattern(screen());
  const std::vector<uint8_t> before = testing::PageBytes(screen());
  std::vector<uint8_t> saved(3 * 7 * 2);
  video.SaveRect(5, 70, 3, 7, saved);
  EXPECT_EQ(saved[0], screen().ch(5, 70));
  // The rows are packed at the rectangle's own width of 7, not at 80. Row offset 2 and column
  // offset 6 make cell 20, whose attribute is byte 41, the last of the 42.
  EXPECT_EQ(saved[(2 * 7 + 6) * 2 + 1], screen().attr(7, 76));
  // Wipes the area, so that the comparison can succeed only if the restore really writes it back.
  video.FillRect(5, 70, 3, 7, 0x07, ' ');
  video.RestoreRect(5, 70, 3, 7, saved);
  EXPECT_EQ(testing::PageBytes(screen()), before);

  // A grid 10 cells wide; copy its 2 x 3 block at (2, 4).
  std::vector<uint8_t> grid(10 * 4 * 2);
  for (size_t i = 0; i < grid.size() / 2; ++i) {
    grid[2 * i] = static_cast<uint8_t>('A' + i % 26);
    grid[2 * i + 1] = 0x1E;
  }
  // The arguments after the size are the source corner, counted from 1, and the grid's width. Cell
  // (2, 4) is number (2 - 1) * 10 + (4 - 1) = 13, the letter N, and the row below starts 10 cells
  // later.
  video.VirtualToScreen(20, 30, 2, 3, 2, 4, 10, grid);
  EXPECT_EQ(Text(20, 30, 3), "NOP");  // cells 13, 14, 15
  EXPECT_EQ(Text(21, 30, 3), "XYZ");  // cells 23, 24, 25
  EXPECT_EQ(screen().attr(21, 32), 0x1E);
}

TEST_F(VideoDrawing, NothingIsStoredPastTheTarget) {
  video.WriteAt(25, 78, 0x1F, "ABCDEFGH");
  // Overruns both the right edge and the bottom row; cells up to (25, 80) are still drawn,
  // replacing the "C" written there by the line above.
  video.FillRect(24, 70, 5, 20, 0x1F, '#');
  EXPECT_EQ(screen().ch(25, 80), '#');
  EXPECT_EQ(screen().page(1)[0], ' ');
  EXPECT_EQ(screen().page(1)[1], 0x07);
  std::vector<uint8_t> small(8, 0);
  video.SaveRect(1, 1, 3, 3, small);  // the buffer holds only 4 cells
  // Drawing now goes straight into the vector's memory, as the final check shows, so the vector
  // must not be resized or freed while it is the target. The 10 x 10 fill is cut down to its 4
  // cells.
  video.SetTarget(Video::BufferTarget(small, 2, 2));
  video.FillRect(1, 1, 10, 10, 0x70, 'Z');
  EXPECT_EQ(small, std::vector<uint8_t>({'Z', 0x70, 'Z', 0x70, 'Z', 0x70, 'Z', 0x70}));
}

TEST_F(VideoDrawing, CursorOperationsGoThroughTheBiosToTheScreen) {
  video.SetCursorPos(12, 40);
  EXPECT_EQ(screen().cursor_row(), 12);
  EXPECT_EQ(screen().cursor_col(), 40);
  EXPECT_EQ(video.CursorRow(), 12);
  EXPECT_EQ(video.CursorCol(), 40);

  video.SetCursorShape(0x0407);
  EXPECT_EQ(video.GetCursorShape(), 0x0407);
  // The value is combined with the shape and does not replace it: 0x0407 becomes 0x2407, whose
  // added bit switches the cursor off. Passing 0 clears that bit and brings the same shape back.
  video.SetCursorVisibility(0x2000);
  EXPECT_EQ(video.GetCursorShape(), 0x2407);
  EXPECT_FALSE(screen().cursor_visible());
  video.SetCursorVisibility(0);
  EXPECT_EQ(video.GetCursorShape(), 0x0407);
  EXPECT_TRUE(screen().cursor_visible());
}

TEST(VideoPages, WritePageAndActivePageStayWithinTheAdapter) {
  HeadlessConsole console(AdapterProfile::Cga());
  Video video(console);
  video.InitVideo();
  video.SetActivePage(5);  // a CGA in mode 3 has pages 0..3
  // A page out of range is ignored, not clamped: the page stays 0 and does not become 3.
  EXPECT_EQ(console.Screen().active_page(), 0);
  video.SetWritePage(4);
  EXPECT_EQ(video.state().write_page, 0);

  video.SetWritePage(2);
  EXPECT_EQ(video.state().write_page, 2);
  // Segments count in units of 16 bytes, so a 4096-byte page is 0x100 of them and page 2 starts at
  // 0xBA00.
  EXPECT_EQ(video.target().segment, 0xB800 + 2 * (4096 / 16));
  video.WriteAt(1, 1, 0x1F, "P2");
  EXPECT_EQ(console.Screen().page(2)[0], 'P');
  EXPECT_EQ(console.Screen().page(0)[0], ' ');

  // The cursor of the write page is kept apart; it shows once its page is shown.
  video.SetCursorPos(3, 4);
  EXPECT_EQ(console.Screen().cursor_row(), 1);
  video.SetActivePage(2);
  EXPECT_EQ(console.Screen().active_page(), 2);
  EXPECT_EQ(console.Screen().cursor_row(), 3);
  EXPECT_EQ(console.Screen().cursor_col(), 4);
  // ch() follows the page being shown: the text written to page 2 earlier is now visible at (1,
  // 1).
  EXPECT_EQ(console.Screen().ch(1, 1), 'P');
}

}  // namespace
}  // namespace thb

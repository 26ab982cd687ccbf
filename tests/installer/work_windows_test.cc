#include "installer/work_windows.h"

#include <gtest/gtest.h>

#include "tests/screen/screen_fixture.h"

namespace thb {
namespace {

class WorkWindowsTest : public ::testing::Test, public testing::WindowsFixture {
 protected:
  WorkWindowsTest() {
    windows.InitWindows(0x07, true);
    BuildWorkWindows(windows);
  }
  std::string Row(int row) const { return console.Row(row); }
  std::string Cells(int row, int col, int length) const {
    return console.RowBytes(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(length));
  }
};

TEST_F(WorkWindowsTest, TheBannerIsOnTheScreenAndTheOthersWaitHidden) {
  EXPECT_EQ(windows.top_index(), 1);
  EXPECT_EQ(windows.slot(1).number, kBannerWindow);
  // Label right after the corner, in the frame's colours.
  EXPECT_EQ(console.RowBytes(3).substr(0, 17),
            "\xDA"
            "1 Virtual Window");
  EXPECT_EQ(console.Attr(3, 2), 7);
  EXPECT_NE(Row(19).find("Hold the Alt key and hit I for instructions."), std::string::npos);
  EXPECT_EQ(console.Attr(19, 40), 30);
  for (int n : {kFloppyWindow, kHardDriveWindow, kInstructionsWindow, kFormWindow}) {
    EXPECT_LT(windows.FindWindow(n), windows.slots()) << n;
  }
}

TEST_F(WorkWindowsTest, TheInstructionsComeToTheFrontWithTheirTexts) {
  windows.BringToFront(kInstructionsWindow);
  // Window 17: top 4, left 12, 18 x 52; the interior starts at row 5, column 13.
  EXPECT_EQ(console.RowBytes(4).substr(11, 2), "\xD5I");
  EXPECT_NE(Row(4).find(" Instructions "), std::string::npos);
  EXPECT_EQ(Cells(5, 13, 50).find("Tallyvane Holdings Book"), 13u);
  EXPECT_EQ(Cells(9, 15, 31), "Alt-3 - Hard Drive Instructions");
  EXPECT_EQ(Cells(18, 15, 12), "Alt-X - Exit");
  EXPECT_EQ(console.Attr(9, 15), 113);
}

TEST_F(WorkWindowsTest, TheClockShowsBlanksBeforeSingleDigitsAndKeepsRunningUnderOtherWindows) {
  EXPECT_EQ(ClockText({9, 5, 7, 0}), " 9: 5: 7");
  EXPECT_EQ(ClockText({23, 59, 10, 0}), "23:59:10");
  DrawIdleDisplay(windows, false, true, {9, 5, 0, 0});
  EXPECT_EQ(Cells(23, 60, 8), " 9: 5: 0");
  EXPECT_EQ(Cells(21, 15, 36), std::string(kFileCreatedStatus) + " ");

  windows.BringToFront(kInstructionsWindow);  // covers rows 4..21, not the clock
  DrawIdleDisplay(windows, true, false, {10, 15, 30, 0});
  EXPECT_EQ(Cells(23, 60, 8), "10:15:30");
  EXPECT_EQ(windows.slot(windows.top_index()).number, kInstructionsWindow);
  // Covered: the status went into the instructions window's save area, and shows when it goes.
  EXPECT_EQ(Cells(21, 15, 36).find("File:"), std::string::npos);
  windows.HideWindow();  // Esc sends the instructions behind
  EXPECT_EQ(Cells(21, 15, 36), std::string(kFileLoadedStatus));
  // With both marks the second text covers the first, all but its last dot.
  DrawIdleDisplay(windows, true, true, {10, 15, 31, 0});
  EXPECT_EQ(Cells(21, 15, 36), std::string(kFileCreatedStatus) + ".");
}

}  // namespace
}  // namespace thb

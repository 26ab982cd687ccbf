// thbinst's frame: the start screen, the work windows and the keys that bring them to the front,
// the help topic of every place, and the clock.
#include <gtest/gtest.h>

#include "installer/help_texts.h"
#include "installer/work_windows.h"
#include "tests/e2e/thbinst_harness.h"

namespace thb {
namespace {

class ThbinstScreensTest : public ThbinstHarness {
 protected:
  int TopWindow() {
    const Windows& windows = session().windows;
    return windows.slot(windows.top_index()).number;
  }
};

TEST_F(ThbinstScreensTest, StartsOnTheInstructionsUnderTheBarAndTheTopRow) {
  ASSERT_EQ(Run({}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(1, 1, 41), std::string(kInstallerTopRow));
  EXPECT_EQ(Cells(2, 1, 48), " \xF0  Files  Choice-Menus  Printer-Defaults  Quit ");
  EXPECT_EQ(Attr(2, 5), 0x74);  // the hotkey letter of a title
  EXPECT_EQ(TopWindow(), kInstructionsWindow);
  EXPECT_EQ(session().work.front, kInstructionsWindow);
  EXPECT_EQ(Cells(25, 1, 26), " F1-help  F2-pull  F10-top");
  EXPECT_EQ(Cells(3, 1, 17),
            "\xDA"
            "1 Virtual Window");
}

// A key script and the work window it leaves in front.
struct Case {
  std::vector<ScriptEntry> keys;
  int front;
};

TEST_F(ThbinstScreensTest, WorkWindowsComeToTheFrontAndGoBehind) {
  const Case cases[] = {
      {{"Esc"}, kBannerWindow},
      {{"Esc", "Esc"}, kBannerWindow},  // Esc in the banner does nothing
      {{"Alt-2"}, kFloppyWindow},
      {{"Alt-3"}, kHardDriveWindow},
      {{"Alt-3", "Esc"}, kInstructionsWindow},  // the window beneath comes to the front
      {{"Alt-3", "Alt-2", "Esc", "Esc"}, kInstructionsWindow},
      {{"Alt-3", "Alt-1"}, kBannerWindow},  // the others go behind it
      {{"Esc", "Alt-I"}, kInstructionsWindow},
      // A key that changes the window ends the form in hand first, in a field too.
      {{"Alt-3", "Enter", "Alt-I"}, kInstructionsWindow},
      {{"Alt-2", "Alt-3"}, kHardDriveWindow},
      // The choice-menu and printer forms too: the window comes, not the Choice-Menus menu.
      {{"Alt-C", "A", "Alt-I"}, kInstructionsWindow},
      {{"Alt-C", "A", "Down", "Enter", "Alt-2"}, kFloppyWindow},
      {{"Alt-C", "M", "Enter", "Alt-3"}, kHardDriveWindow},
      {{"Alt-P", "C", "Alt-I"}, kInstructionsWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    ASSERT_EQ(Run(c.keys).end, ThbinstEnd::kKeysRanOut);
    EXPECT_EQ(session().work.front, c.front);
    EXPECT_EQ(TopWindow(), c.front);
  }
  // The hard-drive window left for the instructions and brought back shows its fields whole.
  ASSERT_EQ(Run({"Alt-3", "Enter", "Alt-I", "Esc"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(TopWindow(), kHardDriveWindow);
  ASSERT_EQ(Run({"Alt-3", "Enter", "Alt-I", "Alt-3"}).end, ThbinstEnd::kKeysRanOut);
  // Window 16: top 6, left 8; field 3 at interior row 7, column 44.
  EXPECT_EQ(Cells(13, 52, 24), "\\THB" + std::string(20, ' '));
  EXPECT_EQ(Cells(15, 52, 1), "Y");
  EXPECT_EQ(Attr(15, 52), 48);
}

// Alt-I, Alt-1, Alt-2 or Alt-3 while a pull-down is open: the menus close, then the window
// comes. It was raised over the open pull-down, whose closing then left pieces of both menus
// and of the raised window on the screen.
TEST_F(ThbinstScreensTest, AWorkWindowAskedForInAPullDownComesOnceTheMenusHaveClosed) {
  const Case cases[] = {
      {{"Alt-C", "Alt-I"}, kInstructionsWindow},
      {{"Esc", "Alt-F", "Alt-2"}, kFloppyWindow},
      {{"Alt-Q", "Alt-3"}, kHardDriveWindow},
      {{"Alt-3", "Alt-P", "Alt-1"}, kBannerWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    ASSERT_EQ(Run(c.keys).end, ThbinstEnd::kKeysRanOut);
    EXPECT_TRUE(session().menus.outside_menus());
    EXPECT_EQ(session().work.front, c.front);
    EXPECT_EQ(TopWindow(), c.front);
  }
  // Sent behind again, the banner shows as it does when nothing was opened over it.
  ASSERT_EQ(Run({"Esc"}).end, ThbinstEnd::kKeysRanOut);
  std::vector<std::string> banner;
  for (int row = 3; row <= 24; ++row) banner.push_back(Row(row));
  ASSERT_EQ(Run({"Esc", "Alt-C", "Alt-I", "Esc", "Alt-F", "Alt-2", "Esc"}).end,
            ThbinstEnd::kKeysRanOut);
  for (int row = 3; row <= 24; ++row) {
    EXPECT_EQ(Row(row), banner[static_cast<size_t>(row - 3)]) << "row " << row;
  }
}

TEST_F(ThbinstScreensTest, F1ShowsTheHelpOfEveryPlace) {
  struct HelpCase {
    std::vector<ScriptEntry> keys;
    int topic;
  };
  const HelpCase cases[] = {
      {{"F1"}, kHelpInstructions},
      {{"Esc", "F1"}, kHelpBanner},
      {{"Alt-2", "F1"}, kHelpFloppy},
      {{"Alt-3", "F1"}, kHelpDirectory},
      {{"Alt-3", "Up", "F1"}, kHelpHardDrive},
      {{"Alt-3", "Up", "Up", "F1"}, kHelpFloppy},
      {{"Alt-3", "Down", "F1"}, kHelpCopyAnswer},
      {{"F10", "F1"}, kHelpMenuBar},
      {{"Alt-F", "F1"}, kHelpFilesMenu},
      {{"Alt-C", "F1"}, kHelpChoiceMenus},
      {{"Alt-P", "F1"}, kHelpPrinter},
      {{"Alt-Q", "F1"}, kHelpQuitMenu},
      {{"Alt-C", "M", "F1"}, kHelpMenusModifying},
      {{"Alt-C", "D", "F1"}, kHelpMenusDeleting},
      {{"Alt-C", "A", "F1"}, kHelpMenuName},
      {{"Alt-C", "A", "Down", "F1"}, kHelpMenuEntries},
      {{"Alt-P", "C", "F1"}, kHelpPrinter},
      {{"Alt-P", "C", "Down", "Down", "F1"}, kHelpPrinter},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "topic " << c.topic);
    ASSERT_EQ(Run(c.keys).end, ThbinstEnd::kKeysRanOut);
    const HelpTopicLines lines = kInstallerHelpTopics[static_cast<size_t>(c.topic - 1)];
    for (int line = lines.first; line <= lines.last; ++line) {
      EXPECT_TRUE(ScreenHas(kInstallerHelpLines[static_cast<size_t>(line - 1)])) << line;
    }
    EXPECT_TRUE(ScreenHas(" Help "));
  }
}

TEST_F(ThbinstScreensTest, HoldingAltShowsTheAltKeysOnTheStatusLine) {
  bool alt_line = false;
  std::string shown;
  OnPresent([&](const PcScreen& screen) {
    ShiftState held;
    held.alt = true;
    console().SetShifts(held);
    const std::string row = ScreenReader(screen).Cells(25, 1, 80);
    if (row.rfind(" Alt: F-Files  C-Choice Menus  P-Printer Defaults", 0) == 0) {
      alt_line = true;
      shown = row;
    }
  });
  ASSERT_EQ(Run({}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_TRUE(alt_line);
  // The whole legend fits the row, "X-Exit" too.
  EXPECT_NE(shown.find("X-Exit"), std::string::npos) << shown;
}

TEST_F(ThbinstScreensTest, AllNineteenTopicsAreDeclared) {
  ASSERT_EQ(Run({}).end, ThbinstEnd::kKeysRanOut);
  for (int t = 1; t <= kInstallerHelpTopicCount; ++t) {
    const HelpEntry& entry = session().menus.help_entry(t);
    EXPECT_EQ(entry.first_line, kInstallerHelpTopics[static_cast<size_t>(t - 1)].first) << t;
    EXPECT_EQ(entry.last_line, kInstallerHelpTopics[static_cast<size_t>(t - 1)].last) << t;
  }
}

TEST_F(ThbinstScreensTest, TheClockRunsInTheBannerWhileTheInstructionsAreInFront) {
  SetTime({9, 5, 0, 0});
  std::vector<std::string> clocks;
  OnPresent([&](const PcScreen& screen) {
    const std::string clock = ScreenReader(screen).Cells(23, 60, 8);
    if (clock != std::string(8, ' ') && (clocks.empty() || clocks.back() != clock)) {
      clocks.push_back(clock);
    }
  });
  ASSERT_EQ(Run({}).end, ThbinstEnd::kKeysRanOut);
  ASSERT_GE(clocks.size(), 3u);
  EXPECT_EQ(clocks[0], " 9: 5: 0");
  EXPECT_EQ(clocks[1], " 9: 5: 1");
  EXPECT_EQ(clocks[2], " 9: 5: 2");
  EXPECT_EQ(TopWindow(), kInstructionsWindow);
  // The file status went under the instructions window, and shows once it goes behind.
  EXPECT_EQ(Cells(21, 15, 35).find("File:"), std::string::npos);
  ASSERT_EQ(Run({"Esc"}).end, ThbinstEnd::kKeysRanOut);
  EXPECT_EQ(Cells(21, 15, 35), std::string(kFileCreatedStatus));
}

}  // namespace
}  // namespace thb

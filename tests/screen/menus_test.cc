// The menu system's bar and pull-downs: geometry, moving and choosing, radio and check menus,
// disabled items, help windows, and the requests that close several levels and replay paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/menu_system.h"
#include "tests/screen/menu_fixture.h"

namespace thb::testing {
namespace {

// Rows and columns of the two menus below on a 25-row screen.
constexpr int kBarRow = 2;
// Matches the row count MenuFixture uses when a test gives none.
constexpr int kStatusRow = 25;
constexpr int kFileFirstItemRow = 4;  // pull-down at row 3, framed
constexpr int kFileTextColumn = 7;    // window column 3, frame, interior column 4
// The same offset of 4 as in the File menu: 3 + 4 gives 7 and 9 + 4 gives 13.
constexpr int kEditTextColumn = 13;   // window column 9

class MenusTest : public ::testing::Test, public MenuFixture {
 protected:
  // "File": New, Later (a command that waits for the menus to close), Quit.
  // "Edit": Copy, Paste.
  void DeclareTwoMenus() {
    program.declare = [this](MenuSystem& m) {
      Menu& file = m.main_menu(1);
      file.title = "File";
      file.items = {Command("New", Log("new")),
                    Command("Later",
                            [this](MenuSystem& inner) {
                              if (!inner.MayRunNow()) {
                                log.push_back("later deferred");
                                return;
                              }
                              log.push_back(std::string("later ran ") +
                                            (inner.outside_menus() ? "outside" : "inside"));
                            }),
                    Command("Quit", [](MenuSystem& inner) { inner.Quit(); })};
      file.status_line = 5;
      file.help_number = 3;
      Menu& edit = m.main_menu(2);
      edit.title = "Edit";
      edit.items = {Command("Copy", Log("copy")), Command("Paste", Log("paste"))};
      edit.status_line = 5;
      m.SetStatusLine(1, " idle line");
      m.SetStatusLine(2, " bar line");
      m.SetStatusLine(5, " pull-down line");
      m.SetStatusLine(9, " help line");
      m.SetHelpText({"first help line", "second help line", "file menu help"});
      m.SetHelpTopic(1, 1, 2);
      m.SetHelpTopic(3, 3, 3);
    };
  }
  MenuProcedure Log(std::string what) {
    return [this, what](MenuSystem&) { log.push_back(what); };
  }
  std::string StatusText() { return Row(kStatusRow).substr(0, 20); }

  std::vector<std::string> log;
};

TEST_F(MenusTest, StartComputesTheBarAndThePullDownGeometry) {
  DeclareTwoMenus();
  Start();
  EXPECT_EQ(menus.main_menu_count(), 2);
  const std::string bar = menus.bar_text();
  ASSERT_EQ(bar.size(), 80u);
  // The blank after \xF0 also ends the hex escape; an F straight after it would be read as one
  // more digit.
  EXPECT_EQ(bar.substr(0, 14), std::string(" \xF0  File  Edit"));
  const Menu& file = menus.main_menu(1);
  EXPECT_EQ(file.column, 3);
  // This is the column of the blank before the title; the F itself stands one further on, at
  // column 5.
  EXPECT_EQ(file.title_column, 4);
  EXPECT_EQ(file.row, 3);
  EXPECT_EQ(file.width, 5 + 6 + 2);  // "Later" + 6 + the frame
  EXPECT_EQ(file.height, 3 + 2);
  EXPECT_EQ(file.hotkeys, std::string("NLQ"));
  EXPECT_EQ(menus.main_menu(2).column, 9);
  EXPECT_EQ(menus.main_menu(2).title_column, 10);
  // The bar is drawn at start, with the title hotkeys coloured.
  EXPECT_EQ(Text(kBarRow, 5, 4), "File");
  EXPECT_EQ(Attr(kBarRow, 5), 0x74);
  EXPECT_EQ(Attr(kBarRow, 6), 0x70);
}

TEST_F(MenusTest, APullDownNearTheRightEdgeMovesLeftToFit) {
  program.declare = [](MenuSystem& m) {
    for (int i = 1; i <= 4; ++i) {
      // Sixteen letters with a blank on either side take 18 columns of the bar for each title.
      m.main_menu(i).title = std::string(16, static_cast<char>('A' + i - 1));
      m.main_menu(i).items = {Command("A rather long item")};
    }
  };
  Start();
  const Menu& last = menus.main_menu(4);
  // Bar positions 2 + 3 x 18 = 56: column 57, but 57 + 26 would pass column 79.
  EXPECT_EQ(last.width, 18 + 6 + 2);
  // 80 - 1 - 26 gives column 53, so the window ends at column 78. Only the window moves: the title
  // keeps its place in the bar.
  EXPECT_EQ(last.column, 80 - 1 - last.width);
  EXPECT_EQ(last.title_column, 58);
}

TEST_F(MenusTest, F10ShowsTheBarAndEnterPullsTheMenuDown) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Enter"});
  // The title with a blank either side is selected; the first letter keeps its colour.
  EXPECT_EQ(Attr(kBarRow, 4), 0x0F);
  EXPECT_EQ(Attr(kBarRow, 9), 0x0F);
  EXPECT_EQ(Attr(kBarRow, 5), 0x74);
  EXPECT_EQ(Text(kFileFirstItemRow, kFileTextColumn, 3), "New");
  EXPECT_EQ(Text(kFileFirstItemRow + 1, kFileTextColumn, 5), "Later");
  // The current item's bar across the interior, the hotkey letters of the others.
  EXPECT_EQ(Attr(kFileFirstItemRow, 4), 0x70);
  // The window covers columns 3 to 15, so 4 and 14 are the first and last columns inside its
  // frame.
  EXPECT_EQ(Attr(kFileFirstItemRow, 14), 0x70);
  EXPECT_EQ(Attr(kFileFirstItemRow + 1, kFileTextColumn), 0x0E);
  EXPECT_EQ(Attr(kFileFirstItemRow + 1, kFileTextColumn + 1), 0x0F);
  EXPECT_EQ(StatusText(), " pull-down line     ");
}

TEST_F(MenusTest, LettersChooseMenusAndItems) {
  DeclareTwoMenus();
  Start();
  // Choosing Paste leaves the Edit pull-down open, so F10 has to lead back to the bar before "f"
  // can choose a title.
  Press({"F10", "e", "p", "F10", "f", "n"});
  EXPECT_EQ(log, (std::vector<std::string>{"paste", "new"}));
}

TEST_F(MenusTest, LeftAndRightMoveBetweenPullDownsRoundTheBar) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Enter", "Right", "Right", "Left"});
  // File, Edit, File (round), Edit.
  EXPECT_EQ(Text(kFileFirstItemRow, kEditTextColumn, 4), "Copy");
  EXPECT_EQ(Attr(kBarRow, 10), 0x0F);
  // Each sideways move closes the pull-down it leaves; otherwise the windows would pile up to four
  // here.
  EXPECT_EQ(windows.top_index(), 1);
}

TEST_F(MenusTest, EscClosesOneLevelAtATime) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Enter", "Esc"});
  // The bar is not a window: index 0 means no pull-down is open, although the menus themselves are
  // still active.
  EXPECT_EQ(windows.top_index(), 0);
  EXPECT_FALSE(menus.outside_menus());
  EXPECT_EQ(StatusText(), " bar line           ");
}

TEST_F(MenusTest, EscInTheBarLeavesTheMenus) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Esc"});
  EXPECT_TRUE(menus.outside_menus());
  EXPECT_EQ(StatusText(), " idle line          ");
  // The blank before "File" has lost its selection colour, 0x0F, and looks like the rest of the
  // bar again.
  EXPECT_EQ(Attr(kBarRow, 4), 0x70);
}

TEST_F(MenusTest, UpFromTheFirstItemWrapsToTheLast) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Enter", "Up"});
  // Items count from 1, so 3 is Quit; the move alone must not run it.
  EXPECT_EQ(menus.main_menu(1).current_item, 3);
}

TEST_F(MenusTest, DownWrapsFromTheLastItemAndHomeEndReachTheEnds) {
  DeclareTwoMenus();
  Start();
  // End goes to item 3, Down wraps to 1, Down gives 2, Home gives 1, PgDn and PgUp cancel out, and
  // the last Down ends on 2.
  Press({"F10", "Enter", "End", "Down", "Down", "Home", "PgDn", "PgUp", "Down"});
  EXPECT_EQ(menus.main_menu(1).current_item, 2);
  EXPECT_EQ(Attr(kFileFirstItemRow + 1, kFileTextColumn), 0x70);
  EXPECT_EQ(Attr(kFileFirstItemRow + 2, kFileTextColumn), 0x0E);
  EXPECT_TRUE(log.empty());
}

TEST_F(MenusTest, ARadioMenuMovesItsMarkAndChoosingTheCheckedItemOnlyCallsIt) {
  program.declare = [this](MenuSystem& m) {
    Menu& menu = m.main_menu(1);
    menu.title = "Look";
    menu.kind = kRadioMenu;
    menu.items = {Option("Colour", true, Log("colour")), Option("Mono", false, Log("mono")),
                  Option("Plain", false, Log("plain"))};
  };
  Start();
  // "c" picks the item that already has the mark and "m" moves the mark, both in the same open
  // pull-down.
  Press({"F10", "Enter", "c", "m"});
  // Colour was checked: only its procedure ran, and nothing changed.
  EXPECT_EQ(log, (std::vector<std::string>{"colour", "mono"}));
  const Menu& menu = menus.main_menu(1);
  EXPECT_TRUE(menu.changed);
  EXPECT_EQ(menu.radio_item, 2);
  EXPECT_FALSE(menu.items[0].checked);
  EXPECT_TRUE(menu.items[1].checked);
  // The mark stands in column 5, two columns left of the item text, and has to go from the old row
  // as well as appear on the new one.
  EXPECT_EQ(Text(kFileFirstItemRow, 5, 1), " ");
  EXPECT_EQ(static_cast<uint8_t>(Text(kFileFirstItemRow + 1, 5, 1)[0]), MenuSystem::kMark);
}

TEST_F(MenusTest, ACheckMenuTogglesEachMark) {
  program.declare = [](MenuSystem& m) {
    Menu& menu = m.main_menu(1);
    menu.title = "Show";
    menu.kind = kCheckMenu;
    menu.items = {Option("Clock", false), Option("Grid", true)};
  };
  Start();
  // Clock is toggled once, from off to on. Grid is toggled three times, on to off to on to off, so
  // a toggle that only ever set or cleared the mark would fail one of the two checks.
  Press({"F10", "Enter", "c", "g", "g", "g"});
  EXPECT_TRUE(menus.main_menu(1).items[0].checked);
  EXPECT_FALSE(menus.main_menu(1).items[1].checked);
  EXPECT_TRUE(menus.main_menu(1).changed);
}

TEST_F(MenusTest, APullDownWithOneEnabledItemStaysOnIt) {
  program.declare = [this](MenuSystem& m) {
    Menu& menu = m.main_menu(1);
    menu.title = "Only";
    menu.items = {Disabled("Alpha"), Command("Beta", Log("beta")), Disabled("Gamma")};
  };
  Start();
  // One byte for each item, zero for a disabled one, so that positions still match the items. The
  // explicit length is needed because the text would otherwise end at its first zero.
  EXPECT_EQ(menus.main_menu(1).hotkeys, std::string("\0B\0", 3));
  // The pull-down opens on item 2 because item 1 is disabled. The moves find no other item to stop
  // at, and "a" and "g" are not hotkeys of disabled items.
  Press({"F10", "Enter", "Up", "Down", "Down", "Home", "End", "a", "g"});
  EXPECT_EQ(menus.main_menu(1).current_item, 2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Attr(kFileFirstItemRow + 1, kFileTextColumn), 0x70);
  // Disabled items in their own colour, without a hotkey.
  EXPECT_EQ(Attr(kFileFirstItemRow, kFileTextColumn), 0x07);
}

TEST_F(MenusTest, ACommandThatWaitsForTheMenusRunsOutsideThem) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Enter", "l"});
  // Exactly two calls: the refused one inside the pull-down, then the real one after all windows
  // are closed.
  EXPECT_EQ(log, (std::vector<std::string>{"later deferred", "later ran outside"}));
  EXPECT_TRUE(menus.outside_menus());
  EXPECT_EQ(windows.top_index(), 0);
  // Closing the menus keeps the path that was open, which F2 uses. It names the pull-down only,
  // not the chosen item.
  EXPECT_EQ(menus.replay_path(), "F");
}

TEST_F(MenusTest, F2ReplaysThePathOfTheClosingCommand) {
  DeclareTwoMenus();
  Start();
  // F2 is pressed after the command has run outside the menus, so it starts from the idle state.
  Press({"F10", "Enter", "l", "F2"});
  // The bar, the same pull-down and the same item, and nothing chosen again.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(menus.outside_menus());
  EXPECT_EQ(windows.top_index(), 1);
  EXPECT_EQ(Attr(kFileFirstItemRow + 1, kFileTextColumn), 0x70);
  EXPECT_EQ(Attr(kFileFirstItemRow, kFileTextColumn), 0x0E);
  EXPECT_EQ(menus.menu_path(), "F");
}

TEST_F(MenusTest, F10StartsAtTheBarAfresh) {
  DeclareTwoMenus();
  Start();
  // The detour through Edit comes back to File, where "l" closes the menus and leaves a path to
  // replay. F10 must drop that path and stop at the bar, where F2 would have reopened the
  // pull-down.
  Press({"F10", "Right", "Enter", "Esc", "Left", "Enter", "l", "F10"});
  EXPECT_FALSE(menus.outside_menus());
  EXPECT_EQ(windows.top_index(), 0);
  EXPECT_TRUE(menus.replay_path().empty());
  EXPECT_EQ(StatusText(), " bar line           ");
}

TEST_F(MenusTest, F2InsideTheMenusClosesThemAndF2ReopensThere) {
  DeclareTwoMenus();
  Start();
  // The first F2 closes the menus from Edit with Paste current; the second opens Edit again on
  // Paste.
  Press({"F10", "Right", "Enter", "Down", "F2", "F2"});
  EXPECT_EQ(windows.top_index(), 1);
  EXPECT_EQ(Text(kFileFirstItemRow, kEditTextColumn, 4), "Copy");
  EXPECT_EQ(Attr(kFileFirstItemRow + 1, kEditTextColumn), 0x70);
}

TEST_F(MenusTest, F1ClosesTheHelpWindowWithoutFurtherEffect) {
  DeclareTwoMenus();
  Start();
  // The second F1 is used up by closing the window. If it were passed on to the pull-down, the
  // help would open again at once and the window count would be 2.
  Press({"F10", "Enter", "F1", "F1"});
  EXPECT_EQ(windows.top_index(), 1);
  EXPECT_EQ(console.Text().find("file menu help"), std::string::npos);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(StatusText(), " pull-down line     ");
}

TEST_F(MenusTest, AHelpWindowShowsItsTopicAndStatusLine) {
  DeclareTwoMenus();
  Start();
  Press({"F10", "Enter", "F1"});
  // The pull-down is window 1 and stays open beneath the help, which is window 2.
  EXPECT_EQ(windows.top_index(), 2);
  EXPECT_NE(console.Text().find("file menu help"), std::string::npos);
  EXPECT_NE(console.Text().find(" Help "), std::string::npos);
  EXPECT_EQ(StatusText(), " help line          ");
}

TEST_F(MenusTest, ALetterClosesTheHelpWindowAndTheMenuThenHandlesIt) {
  DeclareTwoMenus();
  Start();
  // Unlike F1, the letter is handed on after it has closed the help, so a single key both closes
  // the window and chooses New.
  Press({"F10", "Enter", "F1", "n"});
  EXPECT_EQ(log, std::vector<std::string>{"new"});
  EXPECT_EQ(windows.top_index(), 1);
}

TEST_F(MenusTest, TheHelpWindowIsCentredAboveTheStatusRow) {
  DeclareTwoMenus();
  Start();
  const HelpEntry& entry = menus.help_entry(1);
  // Topic 1 has two lines of text, and the frame adds two rows.
  EXPECT_EQ(entry.height, 4);
  EXPECT_EQ(entry.width, 54);
  // (80 - 54) / 2 = 13 free columns on either side, so the window starts at column 14.
  EXPECT_EQ(entry.column, 14);
  EXPECT_EQ(entry.row, 22 - 4 + 1);
  // From the bar F1 shows topic 1, not the topic of the selected File menu.
  Press({"F10", "F1"});
  EXPECT_EQ(Text(entry.row + 1, entry.column + 2, 15), "first help line");
}

TEST_F(MenusTest, KeysTheMenusDoNotUseGoToTheProgram) {
  DeclareTwoMenus();
  Start();
  // F10 and Enter are used by the menus and so are not recorded. The other four reach the program
  // from three states: idle, the bar and the open pull-down, where "z" matches no item.
  Press({"Alt-Q", "F10", "Ctrl-F5", "Enter", "Shift-F3", "z"});
  ASSERT_EQ(program.handled_keys.size(), 4u);
  EXPECT_EQ(program.handled_keys[0], std::make_pair(uint8_t{16}, true));  // Alt-Q, idle
  EXPECT_EQ(program.handled_keys[1], std::make_pair(uint8_t{98}, true));  // Ctrl-F5, bar
  EXPECT_EQ(program.handled_keys[2], std::make_pair(uint8_t{86}, true));  // Shift-F3, pull-down
  EXPECT_EQ(program.handled_keys[3], std::make_pair(uint8_t{'z'}, false));
}

TEST_F(MenusTest, GoToPathFromOutsideOpensTheMenusAndChooses) {
  DeclareTwoMenus();
  program.key = [](MenuSystem& m) {
    // Extended keys come with their scan code, here 18. The call is made from the program's own
    // key handler while no menu is open.
    if (m.last_key() == 18) m.GoToPath("EP");  // Alt-E
  };
  Start();
  Press({"Alt-E"});
  EXPECT_EQ(log, std::vector<std::string>{"paste"});
  EXPECT_FALSE(menus.outside_menus());
  // The P of the path chose an item and so is not part of the open path; the Edit pull-down stays
  // open after the command.
  EXPECT_EQ(menus.menu_path(), "E");
}

TEST_F(MenusTest, GoToPathClosesBackToTheCommonPartAndReplaysTheRest) {
  DeclareTwoMenus();
  program.declare = [this, declare = program.declare](MenuSystem& m) {
    declare(m);
    m.main_menu(2).items[0] = Command("Copy", [this](MenuSystem& inner) {
      log.push_back("copy");
      inner.GoToPath("FN");
    });
  };
  Start();
  Press({"F10", "e", "c"});
  EXPECT_EQ(log, (std::vector<std::string>{"copy", "new"}));
  EXPECT_EQ(menus.menu_path(), "F");
  EXPECT_EQ(windows.top_index(), 1);
}

TEST_F(MenusTest, QuitEndsTheRunFromInsideAPullDown) {
  DeclareTwoMenus();
  Start();
  // Press() is not used because it swallows KeyScriptExhausted: a run that missed the quit and
  // waited for another key would then go unnoticed.
  console.Keys({"F10", "Enter", "q"});
  menus.RunMenus();  // returns: nothing waits for keys that are not there
  EXPECT_TRUE(menus.quit());
  EXPECT_EQ(console.keys_left(), 0u);
}

TEST_F(MenusTest, KeepDefaultReopensAtTheDefaultItem) {
  DeclareTwoMenus();
  program.declare = [declare = program.declare](MenuSystem& m) {
    declare(m);
    m.main_menu(2).keep_default = true;
  };
  Start();
  // Each menu is left on item 2 and opened again. Edit, with keep_default, goes back to item 1,
  // while File remembers where it was.
  Press({"F10", "e", "Down", "Esc", "Enter", "Esc", "Left", "Enter", "Down", "Esc", "Enter"});
  EXPECT_EQ(menus.main_menu(2).current_item, 1);
  EXPECT_EQ(menus.main_menu(1).current_item, 2);
}

}  // namespace
}  // namespace thb::testing

namespace thb::testing {
namespace {

TEST(MenusDeferredTest, ACommandRunAfterTheMenusClosedMayOpenThemAgainAtOnce) {
  MenuFixture f;
  std::vector<std::string> log;
  int work_calls = 0;
  f.program.declare = [&log](MenuSystem& m) {
    m.main_menu(1).title = "File";
    m.main_menu(1).items = {Command("Again",
                                    [&log](MenuSystem& inner) {
                                      if (!inner.MayRunNow()) return;
                                      log.push_back("again");
                                      inner.GoToPath("FN");
                                    }),
                            Command("New", [&log](MenuSystem&) { log.push_back("new"); })};
  };
  f.program.work = [&work_calls](MenuSystem& m) {
    ++work_calls;
    m.ReadMenuKey(1);
  };
  f.Start();
  f.Press({"F10", "Enter", "a"});
  // Straight from the deferred command into the menus, without a key read by the work window.
  EXPECT_EQ(log, (std::vector<std::string>{"again", "new"}));
  EXPECT_EQ(work_calls, 1);
}

}  // namespace
}  // namespace thb::testing

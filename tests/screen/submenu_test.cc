// The pull-right submenu: which side it opens on, where, its markers, and closing back to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_end.h"
#include "screen/menu_system.h"
#include "tests/screen/menu_fixture.h"

namespace thb::testing {
namespace {

class SubmenuTest : public ::testing::Test, public MenuFixture {
 protected:
  // Main menus with the given titles; the submenu hangs from item 2 of menu `parent`.
  void Declare(std::vector<std::string> titles, int parent, std::string parent_item_text,
               std::vector<std::string> submenu_items, int preferred = kSideAny) {
    // Copies the parameters, because the function runs in Start(), after Declare() has returned
    // and they are gone.
    program.declare = [=, this](MenuSystem& m) {
      for (size_t i = 0; i < titles.size(); ++i) {
        Menu& menu = m.main_menu(static_cast<int>(i) + 1);
        menu.title = titles[i];
        menu.items = {Command("Alpha"), Command("Beta")};
      }
      Menu& host = m.main_menu(parent);
      host.items = {Command("First", Log("first")),
                    MenuItem{parent_item_text, ItemType::kSubmenu, false, 1, {}}, Command("Last")};
      Menu& sub = m.submenu();
      sub.preferred_side = preferred;
      for (size_t i = 0; i < submenu_items.size(); ++i) {
        // The preset entries are filled in place by index, not appended. The submenu's title is
        // not set here: it comes from the text of the parent's item.
        sub.items[i] = Command(submenu_items[i], Log(submenu_items[i]));
      }
      m.SetStatusLine(5, " pull-down");
    };
  }
  MenuProcedure Log(std::string what) {
    return [this, what](MenuSystem&) { log.push_back(what); };
  }
  std::vector<std::string> log;
};

TEST_F(SubmenuTest, OpensToTheRightWhenOnlyThatSideHasRoom) {
  Declare({"File"}, 1, "Options", {"Colour", "Mono"});
  Start();
  const Menu& file = menus.main_menu(1);
  const Menu& sub = menus.submenu();
  // The chosen side is kept in the host menu, whereas the preference is set on the submenu.
  EXPECT_EQ(file.side, kSideRight);
  EXPECT_EQ(sub.width, 6 + 6 + 2);
  EXPECT_EQ(sub.height, 2 + 2);
  // Row 5, the row of the parent's second item, so the submenu's top border is level with the item
  // it hangs from.
  EXPECT_EQ(sub.row, file.row + 2);
  // 3 + 15 - 2 gives column 16: the submenu covers the last two columns of its parent.
  EXPECT_EQ(sub.column, file.column + file.width - 2);
  EXPECT_EQ(sub.title, "Options");
}

TEST_F(SubmenuTest, OpensToTheLeftWhenOnlyThatSideHasRoom) {
  Declare({"AAAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBBB", "CCCCCCCCCCCCCCCC", "Dx"}, 4, "Options",
          {"A long submenu item"});
  Start();
  const Menu& host = menus.main_menu(4);
  const Menu& sub = menus.submenu();
  ASSERT_EQ(host.column, 57);
  EXPECT_EQ(host.side, kSideLeft);
  // The mirror image of the right side: 57 + 1 - 27 + 1 gives column 32, so the submenu ends at
  // column 58 and covers the first two columns of its host.
  EXPECT_EQ(sub.column, host.column + 1 - sub.width + 1);
}

TEST_F(SubmenuTest, ThePreferredSideWinsWhereBothFit) {
  Declare({"File"}, 1, "Options", {"Colour"}, kSideLeft);
  Start();
  // Column 3 leaves no room on the left: the preference cannot hold.
  EXPECT_EQ(menus.main_menu(1).side, kSideRight);

  // A second PC with its host further right, at column 25. A submenu 14 wide fits on both sides
  // there, so only the preference can decide.
  MenuFixture other;
  other.program.declare = [](MenuSystem& m) {
    m.main_menu(1).title = "AAAAAAAAAAAAAAAAAAAA";
    m.main_menu(2).title = "Middle";
    m.main_menu(2).items = {Command("First"),
                            MenuItem{"Options", ItemType::kSubmenu, false, 1, {}}};
    m.submenu().items[0] = Command("Colour");
    m.submenu().preferred_side = kSideLeft;
  };
  other.Start();
  EXPECT_EQ(other.menus.main_menu(2).side, kSideLeft);
}

TEST_F(SubmenuTest, ASubmenuThatFitsOnNeitherSideIsAnError) {
  // The host at column 27, 28 wide: 27 columns free to the left, 26 to the right.
  Declare({"AAAAAAAAAA", "BBBBBBBBBB", "CCC"}, 3, "Twenty characters ab", {"Twenty characters cd"});
  std::vector<int> errors;
  // Set before Start(), since the fit is worked out while the menus start. The code is recorded
  // first and ProgramEnd is thrown after it. The submenu needs 20 + 6 + 2 = 28 columns, more than
  // either side has.
  windows.SetErrorProcedure([&errors](Windows&, int code) { errors.push_back(code); });
  EXPECT_THROW(Start(), ProgramEnd);
  EXPECT_EQ(errors, std::vector<int>{kErrorSubmenuFit});
}

TEST_F(SubmenuTest, ChoosingTheItemOpensTheSubmenuWithItsMarkers) {
  Declare({"File"}, 1, "Options", {"Colour", "Mono"});
  Start();
  Press({"F10", "Enter", "o"});
  const Menu& sub = menus.submenu();
  EXPECT_EQ(windows.top_index(), 2);
  // The text begins four columns right of the window's edge, as in the pull-downs.
  EXPECT_EQ(Text(sub.row + 1, sub.column + 4, 6), "Colour");
  EXPECT_NE(Row(sub.row).find("Options"), std::string::npos);
  // "<" or ">" at both ends of the parent's item, and its submenu marker beside the text.
  EXPECT_EQ(Text(5, 5, 1), ">");
  EXPECT_EQ(Text(5, 15, 1), ">");
  EXPECT_EQ(menus.menu_path(), "FO");
}

TEST_F(SubmenuTest, EscClosesTheSubmenuOnlyAndBlanksTheMarkers) {
  Declare({"File"}, 1, "Options", {"Colour", "Mono"});
  Start();
  Press({"F10", "Enter", "o", "Down", "Esc"});
  EXPECT_EQ(windows.top_index(), 1);
  EXPECT_EQ(Text(5, 5, 1), " ");
  EXPECT_EQ(Text(5, 15, 1), " ");
  // This marker stands in column 16, which the open submenu covers; it must be back once the
  // window is closed.
  EXPECT_EQ(static_cast<uint8_t>(Text(5, 16, 1)[0]), MenuSystem::kSubmenuMarker);
  // The submenu remembers its current item after closing, just as a pull-down does.
  EXPECT_EQ(menus.submenu().current_item, 2);
  EXPECT_EQ(menus.menu_path(), "F");
}

TEST_F(SubmenuTest, LeftAndRightInTheSubmenuAreLeftToTheProgram) {
  Declare({"File", "Edit"}, 1, "Options", {"Colour", "Mono"});
  Start();
  // Edit is declared so that Right would have a neighbour to move to. The submenu stays open
  // instead, as the "m" after it still chooses Mono.
  Press({"F10", "Enter", "o", "Right", "m"});
  EXPECT_EQ(log, std::vector<std::string>{"Mono"});
  ASSERT_FALSE(program.handled_keys.empty());
  // The scan code of the Right key, handed to the program.
  EXPECT_EQ(program.handled_keys[0].first, 77);
}

TEST_F(SubmenuTest, F10FromTheSubmenuGoesBackToTheBar) {
  Declare({"File"}, 1, "Options", {"Colour", "Mono"});
  Start();
  Press({"F10", "Enter", "o", "F10"});
  // One key closes both windows, where Esc would close the submenu alone.
  EXPECT_EQ(windows.top_index(), 0);
  EXPECT_FALSE(menus.outside_menus());
  EXPECT_TRUE(menus.menu_path().empty());
}

}  // namespace
}  // namespace thb::testing

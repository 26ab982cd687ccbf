// The menu demonstration on the headless console: the bar, both pull-downs, the submenu, both
// dialogs and the form, as a user goes through them.
#include "tests/demo/menu_demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/menu_system.h"
#include "tests/screen/menu_fixture.h"

namespace thb::testing {
namespace {

class MenuDemoTest : public ::testing::Test, public MenuFixture {
 protected:
  MenuDemoTest() : demo(state), menus_of_demo(windows, demo) {}
  void SetUp() override { menus_of_demo.StartMenus(0x07, true); }
  void Go(std::initializer_list<ScriptEntry> keys) {
    console.Keys(keys);
    try {
      menus_of_demo.RunMenus();
    } catch (const KeyScriptExhausted&) {
    }
  }

  demo::DemoState state;
  demo::MenuDemo demo;
  MenuSystem menus_of_demo;
};

TEST_F(MenuDemoTest, StartsWithTheBarTheWorkWindowAndTheIdleLine) {
  Go({});
  EXPECT_EQ(console.Row(2).substr(0, 16), " \u2261  File  Edit");
  EXPECT_NE(console.Row(7).find("Note:     a note"), std::string::npos);
  EXPECT_NE(console.Row(9).find("Amount: 1250.50"), std::string::npos);
  EXPECT_EQ(console.Row(25).substr(0, 26), " F1-help  F2-pull  F10-top");
}

TEST_F(MenuDemoTest, AUserGoesThroughEverything) {
  Go({// The submenu: the radio mark moves from Colour to Mono.
      "F10", "f", "o", "m", "Esc", "Esc",
      // The name dialog: the first key replaces the old name.
      "e", "n", "Ada Lovelace", "Enter",
      // The count dialog: the demo's check refuses 13; 12 is taken.
      "c", "13", "Enter", "Esc", "Backspace", "2", "Enter",
      // The form, once the menus have closed: a note, then Tab round to the level.
      "f", "Enter", "Ctrl-Y", "a longer note here", "Enter", "Tab", "Enter", "Ctrl-Y", "-128",
      "Enter", "Enter", "Ctrl-Y", "12345678.9", "Enter", "Esc"});
  EXPECT_EQ(state.log, (std::vector<std::string>{"mono", "name", "count", "form", "form left"}));
  EXPECT_TRUE(menus_of_demo.submenu().items[1].checked);
  EXPECT_FALSE(menus_of_demo.submenu().items[0].checked);
  EXPECT_EQ(state.name, "Ada Lovelace");
  EXPECT_EQ(state.count, 12);
  EXPECT_EQ(state.note, "a longer note here");
  EXPECT_EQ(state.level, -128);
  EXPECT_DOUBLE_EQ(state.amount, 12345678.9);
  EXPECT_FALSE(state.form_wanted);
  EXPECT_EQ(console.tones().size(), 1u);
  // The form's fields as they show now (the amount in exponent form), and the idle line back.
  EXPECT_NE(console.Row(7).find("a longer n"), std::string::npos);
  EXPECT_NE(console.Row(9).find(" 1.2E+07"), std::string::npos);
  EXPECT_NE(console.Row(9).find("-128"), std::string::npos);
  EXPECT_EQ(console.Row(25).substr(0, 26), " F1-help  F2-pull  F10-top");
}

TEST_F(MenuDemoTest, F10InTheFormOpensTheBarAndF2BringsTheFormBack) {
  Go({"F10", "e", "f", "Tab", "F10", "Esc"});
  // Esc in the bar returns to the work window, where the form is still wanted.
  EXPECT_TRUE(state.form_wanted);
  EXPECT_EQ(state.form_field, 2);
  EXPECT_EQ(console.Row(25).substr(0, 40), " F1-help  F2-pull  F10-top              ");
}

TEST_F(MenuDemoTest, AltXQuitsThroughTheFileMenu) {
  console.Keys({"Alt-X"});
  menus_of_demo.RunMenus();
  EXPECT_TRUE(menus_of_demo.quit());
}

}  // namespace
}  // namespace thb::testing

namespace thb::testing {
namespace {

// Random keys from the ones the demo answers to (and some it does not): whatever the order, the
// menus never leave a window open behind them, the screen keeps its bar, and nothing breaks.
TEST(MenuDemoRandomKeys, AnyKeysKeepTheWindowsInStackOrder) {
  const std::vector<std::string> keys = {
      "F10",   "F2",        "F1",     "Enter",  "Esc",    "Up",        "Down",       "Left",
      "Right", "Home",      "End",    "PgUp",   "PgDn",   "Tab",       "Shift-Tab",  "Ins",
      "Del",   "Backspace", "Ctrl-U", "Ctrl-Y", "Ctrl-V", "Ctrl-Left", "Ctrl-Right", "Ctrl-End",
      "Alt-F", "Alt-E",     "f",      "e",      "o",      "n",         "c",          "m",
      "p",     "1",         "3",      "-",      ".",      "E",         "x",          "F5"};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    MenuFixture f;
    demo::DemoState state;
    demo::MenuDemo demo(state);
    MenuSystem menus(f.windows, demo);
    menus.StartMenus(0x07, true);
    uint32_t x = seed * 2654435761u;
    std::vector<ScriptEntry> script;
    for (int i = 0; i < 400; ++i) {
      x = x * 1664525u + 1013904223u;
      script.emplace_back(keys[(x >> 8) % keys.size()]);
    }
    f.console.Keys(script);
    try {
      menus.RunMenus();
    } catch (const KeyScriptExhausted&) {
    }
    // The work window and at most a pull-down, the submenu, a dialog and a help window above it.
    EXPECT_LE(f.windows.top_index(), 5) << "seed " << seed;
    EXPECT_GE(f.windows.top_index(), 1) << "seed " << seed;
    EXPECT_EQ(f.windows.slot(1).number, demo::kWorkWindow) << "seed " << seed;
    EXPECT_EQ(f.console.Row(2).substr(0, 16), " \u2261  File  Edit") << "seed " << seed;
  }
}

}  // namespace
}  // namespace thb::testing

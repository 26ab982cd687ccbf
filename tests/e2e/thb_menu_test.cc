// The title screen and the main menu as the user meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/menus.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/e2e/thb_harness.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

// The main menu of the default table: descriptor 2 opens at row 4, column 23; its lines are on
// rows 5.., the bar from column 25.
constexpr int kMenuTop = 4;
constexpr int kMenuLeft = 23;
constexpr int kBarColumn = 25;
// The title-screen prompt: row 17 of the Back Ground window, which starts on row 4.
constexpr int kPromptRow = 20;

// Where two screens' bytes first differ, as row, column and what each holds.
std::string FirstDifference(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    const size_t cell = i / 2;
    return ": row " + std::to_string(cell / 80 + 1) + " column " + std::to_string(cell % 80 + 1) +
           (i % 2 ? " attribute " : " character ") + std::to_string(uint8_t(a[i])) + " against " +
           std::to_string(uint8_t(b[i]));
  }
  return a.size() == b.size() ? "" : ": sizes differ";
}

class ThbMenu : public ThbHarness {
 protected:
  // The line of the menu the bar is on, 0 when none.
  int BarLine() {
    const WindowDescriptor& d = session().descriptor(kMainMenuWindow);
    int line = 0;
    for (int l = 1; l <= d.height + 2; ++l) {
      if (Attr(kMenuTop + l, kBarColumn) == d.highlight) {
        EXPECT_EQ(line, 0) << "two bars";
        line = l;
      }
    }
    return line;
  }

  static TableDefinitions WithSubjects(const std::vector<std::string>& titles) {
    TableDefinitions table = DefaultTable();
    for (int s = 0; s < kSubjectCount; ++s) {
      SubjectDefinition& subject = table.subject(s);
      const bool used = s < static_cast<int>(titles.size());
      subject.free_flag = used ? SubjectDefinition::kInUse : SubjectDefinition::kFree;
      subject.title.Assign(used ? titles[static_cast<size_t>(s)] : "");
    }
    return table;
  }
};

TEST_F(ThbMenu, TheBarMovesAsTheCommandFormCodesSay) {
  WriteDefaultTable();
  const struct {
    std::vector<ScriptEntry> keys;
    int line;
  } cases[] = {
      {{}, 1},
      {{"Up"}, 13},  // eleven subjects, "System Defaults", "exit to DOS"
      {{"Down"}, 2},
      {{"End", "Down"}, 1},
      {{"P"}, 2},          // a typed "P" has Down's code
      {{"p"}, 1},          // a lower-case "p" does nothing
      {{"H"}, 13},         // "H" is Up
      {{"O"}, 13},         // "O" is End
      {{"Down", "G"}, 1},  // "G" is Home
      {{"Down", "I"}, 1},  // "I" is PgUp
      {{"Down", "w"}, 1},  // "w" is Ctrl-Home
      {{"Q"}, 13},         // "Q" is PgDn
      {{"u"}, 13},         // "u" is Ctrl-End
      {{"v"}, 13},         // "v" is Ctrl-PgDn
      {{"End"}, 13},
      {{"PgDn"}, 13},
      {{"Ctrl-End"}, 13},
      {{"Ctrl-PgDn"}, 13},
      {{"End", "Home"}, 1},
      {{"End", "PgUp"}, 1},
      {{"End", "Ctrl-Home"}, 1},
      {{"End", "Ctrl-PgUp"}, 1},
      {{"Down", "Ctrl-C"}, 2},  // Ctrl-C is no command here
      {{"Down", "x", "Left", "F2"}, 2},
      {{"End", "ä"}, 1},   // a typed "ä" has Ctrl-PgUp's code, 132, and acts as it
      {{"Down", "é"}, 2},  // "é" (130) is no command
  };
  for (const auto& c : cases) {
    std::vector<ScriptEntry> keys = {"Enter"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    std::string script;
    for (const ScriptEntry& k : c.keys)
      for (PcKey key : k.Keys())
        script += std::to_string(key.ch) + "/" + std::to_string(key.scan) + " ";
    EXPECT_EQ(Run(keys).end, ThbEnd::kKeysRanOut) << script;
    EXPECT_EQ(BarLine(), c.line) << script;
  }
}

TEST_F(ThbMenu, ElevenSubjectsMakeThirteenLines) {
  WriteDefaultTable();
  ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);
  const TableDefinitions defaults = DefaultTable();
  for (int s = 0; s < 11; ++s) {
    const std::string title(defaults.subject(s).title.view());
    EXPECT_EQ(Cells(kMenuTop + 1 + s, kBarColumn, static_cast<int>(title.size())), title);
  }
  EXPECT_EQ(Cells(kMenuTop + 12, kBarColumn, 15), "System Defaults");
  EXPECT_EQ(Cells(kMenuTop + 13, kBarColumn, 11), "exit to DOS");
  EXPECT_EQ(session().descriptor(kMainMenuWindow).height, 11);
  EXPECT_EQ(session().windows.current().height, 15);
}

// While the main menu is shown, the row under it that the system leaves empty tells how many
// dates are due within 30 days (as of the headless console's day, 2027-01-04); nothing else on
// the screen changes, and the title screen shows no such line.
TEST_F(ThbMenu, TheDatesDueAreToldUnderTheMenuAndNowhereElse) {
  constexpr int kDueRow = 22;
  WriteDefaultTable();
  ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);
  std::vector<std::string> without;
  for (int row = 1; row <= 25; ++row) without.push_back(Row(row));
  EXPECT_EQ(Row(kDueRow), std::string(80, ' '));

  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  const auto add = [&](int subject, size_t at, const std::string& date) {
    std::string text(kRecordTextCapacity, ' ');
    text.replace(0, 4, "Acme");
    text.replace(at, date.size(), date);
    state.context.subject = subject;
    AppendRecord(state, testing::MakeRecord(static_cast<uint8_t>(subject), text));
  };
  add(0, 66, "011427");  // a policy in 10 days
  add(0, 66, "021327");  // in 40 days: not counted
  add(0, 66, "120126");  // overdue: counted
  add(3, 45, "0127");    // a card this month
  WriteTableBytes(EncodeTable(state));
  ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);
  const std::string line = "3 dates due within 30 days \xC4 thbtool due";
  EXPECT_EQ(RowBytes(kDueRow), std::string(20, ' ') + line + std::string(20, ' '));
  for (int row = 1; row <= 25; ++row) {
    if (row != kDueRow) {
      EXPECT_EQ(Row(row), without[static_cast<size_t>(row - 1)]) << row;
    }
  }
  EXPECT_EQ(Attr(kDueRow, 30), session().descriptor(kBackgroundWindow).attr);
  // Esc goes back to the title screen, which shows no such line.
  ASSERT_EQ(Run({"Enter", "Esc"}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Row(kDueRow), std::string(80, ' '));
}

TEST_F(ThbMenu, ALongTitleWidensTheMenu) {
  const struct {
    std::vector<std::string> titles;
    int width;
  } cases[] = {
      // Short titles: the menu is as wide as "System Defaults" needs, so that line stays
      // inside the frame.
      {{"Cars", "Boats"}, 19},
      {{"Cars", std::string(15, 'W')}, 19},
      {{"Cars", std::string(16, 'W')}, 20},
      {{"Cars", std::string(30, 'W')}, 34},
  };
  for (const auto& c : cases) {
    WriteTable(WithSubjects(c.titles));
    ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);
    EXPECT_EQ(session().windows.current().width, c.width);
    EXPECT_EQ(session().descriptor(kMainMenuWindow).width, c.width);
    // Style 7 frame: the top right corner is a full block at the last column.
    EXPECT_EQ(static_cast<uint8_t>(console().Screen().ch(kMenuTop, kMenuLeft + c.width - 1)), 0xDB);
    EXPECT_EQ(static_cast<uint8_t>(console().Screen().ch(kMenuTop + 1, kMenuLeft + c.width)), ' ')
        << "nothing of the menu right of its frame";
    const int n = static_cast<int>(c.titles.size());
    EXPECT_EQ(Cells(kMenuTop + n + 1, kBarColumn, 15), "System Defaults");
    for (int row = kMenuTop + 1; row <= kMenuTop + n + 2; ++row) {
      EXPECT_EQ(console().Screen().ch(row, kMenuLeft + c.width - 1),
                console().Screen().ch(kMenuTop + 1, kMenuLeft + c.width - 1))
          << "the right frame is whole on row " << row;
    }
  }
}

TEST_F(ThbMenu, WithoutSubjectsTheMenuHoldsSystemDefaultsAndExit) {
  WriteTable(WithSubjects({}));
  ASSERT_EQ(Run({"Enter", "Up"}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(Cells(kMenuTop + 1, kBarColumn, 15), "System Defaults");
  EXPECT_EQ(Cells(kMenuTop + 2, kBarColumn, 11), "exit to DOS");
  EXPECT_EQ(BarLine(), 2) << "Up on line 1 wraps to the last of two lines";
  EXPECT_EQ(session().windows.current().width, 19);

  const ThbOutcome out = Run({"Enter", "Down", "Enter"});
  EXPECT_EQ(out.end, ThbEnd::kFinished);
}

TEST_F(ThbMenu, SystemDefaultsComesBackToTheMenuWithTheBarOnItsLine) {
  WriteDefaultTable();
  ASSERT_EQ(Run({"Enter", "End", "Up", "Enter"}).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Row(kMenuTop).find("[ Subjects ]"), std::string::npos);
  ASSERT_EQ(Run({"Enter", "End", "Up", "Enter", "Esc"}).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(session().windows.current().number, kMainMenuWindow);
  EXPECT_EQ(Row(kMenuTop).find("[ Subjects ]"), std::string::npos);
  EXPECT_EQ(BarLine(), 12);
  EXPECT_EQ(Cells(kMenuTop + 13, kBarColumn, 11), "exit to DOS");
}

TEST_F(ThbMenu, EscAndAKeyTwentyTimesComeBackToTheSameScreen) {
  WriteDefaultTable();
  std::vector<ScriptEntry> keys = {"Enter"};
  for (int i = 0; i < 20; ++i) {
    keys.push_back("Down");  // the bar moves, and each return must forget it
    keys.push_back("Esc");
    keys.push_back(i % 2 == 0 ? "Enter" : "x");
  }
  struct Seen {
    int windows;
    std::string screen;
  };
  std::vector<Seen> title_screens, menus;
  OnPresent([&](Thb& thb, const PcScreen& screen) {
    const std::string cells(reinterpret_cast<const char*>(screen.page(screen.active_page())),
                            screen.page_bytes());
    const Seen seen{thb.windows.top_index(), cells};
    if (thb.windows.current().number == kMainMenuWindow) {
      if (thb.keys.last_key != command_key::kDown) menus.push_back(seen);
    } else {
      title_screens.push_back(seen);
    }
  });
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(title_screens.size(), 21u);
  ASSERT_EQ(menus.size(), 21u);
  // The first title screen comes before the menu has ever shown the memory figure, which then
  // stays in the status area; from the first return on every screen is the same.
  for (size_t i = 1; i < title_screens.size(); ++i) {
    EXPECT_EQ(title_screens[i].windows, title_screens[0].windows) << "return " << i;
    EXPECT_TRUE(title_screens[i].screen == title_screens[1].screen)
        << "title screen " << i
        << FirstDifference(title_screens[i].screen, title_screens[1].screen);
    EXPECT_EQ(menus[i].windows, menus[0].windows) << "menu " << i;
    EXPECT_TRUE(menus[i].screen == menus[0].screen)
        << "menu " << i << FirstDifference(menus[i].screen, menus[0].screen);
  }
  // Base, title line, status area, title screen; the menu over them.
  EXPECT_EQ(title_screens[0].windows, 3);
  EXPECT_EQ(menus[0].windows, 4);
}

TEST_F(ThbMenu, F1OnTheTitleScreenShowsTheWelcomeAndKeepsWaiting) {
  WriteDefaultTable();
  std::string help_title;
  OnPresent([&](Thb& thb, const PcScreen&) {
    if (thb.windows.current().number == 11) help_title = Cells(10, 20, 43);
  });
  ASSERT_EQ(Run({"F1", "x"}).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(help_title.find("[ T.H.B. ]"), std::string::npos) << help_title;
  EXPECT_NE(Row(kPromptRow).find("Hit any key to access menu"), std::string::npos);
  EXPECT_EQ(session().windows.current().number, 5) << "still on the title screen, no menu";

  ASSERT_EQ(Run({"Enter", "F1"}).end, ThbEnd::kKeysRanOut);
  EXPECT_NE(Row(10).find("[ Main Menu ]"), std::string::npos) << Row(10);
}

TEST_F(ThbMenu, TheMemoryFigureIsShownInTheStatusArea) {
  WriteDefaultTable();
  ASSERT_EQ(Run({"Enter"}).end, ThbEnd::kKeysRanOut);
  const std::string expected = "memory: " + std::to_string(session().windows.heap().TotalFree());
  EXPECT_EQ(Cells(24, 60, static_cast<int>(expected.size())), expected);
  EXPECT_EQ(Attr(24, 60), session().descriptor(13).attr);
}

}  // namespace
}  // namespace thb

// The help window, the message box, the legends on screen and the list windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/base/help.h"
#include "main/base/help_texts.h"
#include "main/base/legends.h"
#include "main/base/menus.h"
#include "main/base/message_box.h"
#include "tests/main/core/thb_session_fixture.h"
#include "tests/support/screen_reader.h"

namespace thb {
namespace {

// Help window descriptor 11 of the default set-up: rows 10..21, columns 20..62, framed.
constexpr int kHelpTop = 10;
constexpr int kHelpBottom = 21;
// The frame stands on columns 20 and 62, and the 40 characters of a help line fill columns 22 to
// 61, right up to the frame.
constexpr int kHelpTextColumn = 22;

class HelpWindowTest : public ThbSessionTest {
 protected:
  // Shows the topic and returns the screen row texts as they were while it waited.
  std::vector<std::string> ShowWhileWaiting(int topic) {
    std::vector<std::string> rows;
    // HelpWindow returns with its window already closed, so the rows must be copied while it runs.
    // Each present replaces the copy before it, and the last one is returned. If nothing is
    // presented the result stays empty, which is why callers assert 25 rows before indexing.
    console_.SetPresentHook([&](const PcScreen&) {
      rows.clear();
      for (int r = 1; r <= 25; ++r) rows.push_back(Cells(r, 1, 80));
    });
    Keys({"x"});
    HelpWindow(thb_, topic);
    // The hook refers to the local rows, so it has to be taken off before they go out of scope.
    console_.SetPresentHook(nullptr);
    return rows;
  }
};

TEST_F(HelpWindowTest, ShowsTheTopicUntilAKeyAndLeavesTheScreenAsItWas) {
  const std::string before = ScreenBytes();
  const std::vector<std::string> rows = ShowWhileWaiting(1);
  ASSERT_EQ(rows.size(), 25u);
  for (int line = 1; line <= kHelpLinesPerTopic; ++line) {
    EXPECT_EQ(rows[kHelpTop + line - 1].substr(kHelpTextColumn - 1, 40), kHelpScreens[0][line - 1]);
  }
  EXPECT_NE(rows[kHelpTop - 1].find("[ Command Summary ]"), std::string::npos);
  EXPECT_NE(rows[kHelpBottom - 1].find("[ Help ]"), std::string::npos);
  EXPECT_EQ(console_.keys_left(), 0u) << "the key is consumed";
  EXPECT_EQ(ScreenBytes(), before);
  EXPECT_EQ(thb_.windows.top_index(), 0);
}

TEST_F(HelpWindowTest, TopicsAfterElevenHaveNoTitle) {
  const struct {
    int topic;
    std::string title;
  } cases[] = {{3, "[ Main Menu ]"},
               {10, "[ T.H.B. ]"},
               {11, "[ Exit to System ]"},
               {12, ""},
               {15, ""},
               {16, ""}};
  for (const auto& c : cases) {
    const std::vector<std::string> rows = ShowWhileWaiting(c.topic);
    ASSERT_EQ(rows.size(), 25u);
    const std::string top = rows[kHelpTop - 1].substr(20, 41);  // inside the corners
    if (c.title.empty()) {
      // Byte CD is the double horizontal line of code page 437. A border made of nothing else
      // between its corners has no title set into it, not even empty brackets.
      EXPECT_EQ(top.find_first_not_of('\xCD'), std::string::npos)
          << "topic " << c.topic << ": " << top;
    } else {
      EXPECT_NE(top.find(c.title), std::string::npos) << "topic " << c.topic;
    }
    EXPECT_EQ(rows[kHelpTop].substr(kHelpTextColumn - 1, 40), kHelpScreens[c.topic - 1][0]);
  }
}

TEST_F(HelpWindowTest, TheTopicsKeepTheirFirstLines) {
  const struct {
    int topic;
    std::string_view first;
  } cases[] = {
      {2, "Use this editor just like you would a   "},
      {3, "This is the Main Subject Menu. From here"},
      {4, "You are currently in display mode in a  "},
      {6, "This is the system default window. From "},
      {7, "The 13 data types in theTHB system are: "},
      {8, "Screen positions are entered as rows and"},
      {9, "Print positions are entered as lines and"},
      {10, "Welcome to the Tallyvane Holdings Book. "},
      {11, "The fund type window allows you to      "},
      {12, "The IRA/Keogh window allows you to      "},
      {13, "The frequency window allows you to      "},
      {14, "The accumulator/Break field allow you to"},
      {15, "The formula field allows you to enter a "},
      {16, "Help Window 15                          "},
  };
  // The other tests compare the screen with kHelpScreens itself; these literals pin the table's
  // own text and order, topic n being entry n - 1. The trailing blanks count, as each line is 40
  // characters wide.
  for (const auto& c : cases) EXPECT_EQ(kHelpScreens[c.topic - 1][0], c.first) << c.topic;
  bool example = false;
  for (std::string_view line : kHelpScreens[14]) example |= line.starts_with(" F1+10*(F4/(F4*7))");
  EXPECT_TRUE(example) << "topic 15 shows the formula example";
}

class MessageBoxTest : public ThbSessionTest {};

TEST_F(MessageBoxTest, ShowsItsMessageInTheWindowsMessageColourAndWaits) {
  const struct {
    int window;
    int message;
    std::string text;
  } cases[] = {
      {8, 0, "Record size larger than 254"},
      {7, 1, "No records to print"},
      {4, 2, "THBTABLE.FIL not found"},
      {4, 3, ""},  // any other number: only the second line
      {4, -1, ""},
  };
  for (const auto& c : cases) {
    // The colour differs by window, 26 hex for window 8, 25 for 7 and 22 for 4, so the attribute
    // read back shows that the box took it from the window it was given.
    thb_.descriptor(c.window).message_attr = static_cast<uint8_t>(0x1E + c.window);
    const std::string before = ScreenBytes();
    std::string line1, line2;
    uint8_t attr = 0;
    console_.SetPresentHook([&](const PcScreen&) {
      line1 = Cells(23, 4, 30);
      line2 = Cells(24, 4, 23);
      attr = Attr(23, 4);
    });
    Keys({"Esc"});
    MessageBox(thb_, c.window, c.message);
    console_.SetPresentHook(nullptr);
    // The 30 cells are wider than the longest message, which has 27 characters, so the padding
    // also proves that nothing follows the text. With no text all 30 must be blank, yet their
    // colour is still the message colour.
    EXPECT_EQ(line1, c.text + std::string(30 - c.text.size(), ' ')) << c.message;
    EXPECT_EQ(line2, "Hit any key to continue");
    EXPECT_EQ(attr, 0x1E + c.window);
    EXPECT_EQ(ScreenBytes(), before) << "closed again";
  }
}

class LegendTest : public ThbSessionTest {
 protected:
  // The runs of the bottom row drawn in the key-name colour.
  std::vector<std::string> KeyNameRuns() {
    const uint8_t key_colour = thb_.descriptor(13).extra2;
    const ScreenReader shown(console_.Screen());
    std::vector<std::string> runs;
    bool in_run = false;
    for (int col = 1; col <= 80; ++col) {
      if (shown.Attr(25, col) != key_colour) {
        in_run = false;
        continue;
      }
      if (!in_run) runs.emplace_back();
      in_run = true;
      runs.back() += shown.Cells(25, col, 1);
    }
    return runs;
  }
};

TEST_F(LegendTest, KeyNamesStandOutInTheirOwnColour) {
  using V = std::vector<std::string>;
  const struct {
    int legend;
    V runs;
  } cases[] = {
      // The data window's legend names its further keys behind the system's own.
      {1, V{"F1", "F2", "F4", "F6", "F8", "F10", "F5"}},
      {4, V{"AltI", "AltD", "Tab", "SftTab", "Esc"}},
      {5, V{"F1", "Enter"}},
      {10, V{}},
  };
  const WindowDescriptor& status = thb_.descriptor(13);
  ASSERT_NE(status.attr, status.extra2);
  for (const auto& c : cases) {
    ShowLegend(thb_, c.legend);
    EXPECT_EQ(KeyNameRuns(), c.runs) << "legend " << c.legend;
    std::string line(kLegends[c.legend - 1]);
    line.resize(79, ' ');
    if (c.legend == 1) line.replace(kMoreKeysAt, kDataWindowMoreKeys.size(), kDataWindowMoreKeys);
    EXPECT_EQ(Cells(25, 2, 79), line) << "legend " << c.legend << ", after the one before it";
  }
  ShowLegend(thb_, 1);
  EXPECT_EQ(Attr(25, 5), status.extra2) << "F1 is on columns 4 and 5";
  EXPECT_EQ(Attr(25, 6), status.attr) << "the dash after F1";
  EXPECT_EQ(Attr(25, 7), status.attr) << "the word after it";
}

class ListWindowTest : public ThbSessionTest {
 protected:
  // Rewrites every slot, since the default table comes with subjects of its own. The first
  // titles.size() slots are put in use in order and the others are freed with an empty title.
  void SetSubjects(const std::vector<std::string>& titles) {
    for (int s = 0; s < kSubjectCount; ++s) {
      SubjectDefinition& subject = thb_.table.definitions.subject(s);
      const bool used = s < static_cast<int>(titles.size());
      subject.free_flag = used ? SubjectDefinition::kInUse : SubjectDefinition::kFree;
      subject.title.Assign(used ? titles[static_cast<size_t>(s)] : "");
    }
  }
};

TEST_F(ListWindowTest, TheMainMenuSizesItselfFromTheSubjects) {
  const struct {
    std::vector<std::string> titles;
    int width;
  } cases[] = {
      // The menu's own "System Defaults" needs 19 columns whatever the titles.
      {{}, 19},
      {{"Short", "Titles"}, 19},
      {{"Short", std::string(30, 'X')}, 34},
      {std::vector<std::string>(18, "Eighteen subjects"), 21},
  };
  // The width is the longest line plus 4: "System Defaults" gives 15 + 4 = 19, a title of 30 gives
  // 34 and one of 17 gives 21. The last case follows the widest, so it also shows that this menu's
  // width is worked out afresh and can shrink.
  for (const auto& c : cases) {
    SetSubjects(c.titles);
    DrawMainMenu(thb_);
    const WindowDescriptor& d = thb_.descriptor(kMainMenuWindow);
    const int n = static_cast<int>(c.titles.size());
    EXPECT_EQ(d.height, n) << "the subject count is kept in the height byte";
    EXPECT_EQ(d.width, c.width);
    const WindowRecord& w = thb_.windows.current();
    // The window has two lines of its own below the subjects and two border rows, hence n + 4,
    // while its descriptor holds n alone.
    EXPECT_EQ(w.height, n + 4);
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(Cells(w.inner_top + n, w.inner_left + 1, 15), "System Defaults");
    EXPECT_EQ(Cells(w.inner_top + n + 1, w.inner_left + 1, 11), "exit to DOS");
    if (n > 0) {
      EXPECT_EQ(Cells(w.inner_top, w.inner_left + 1, 5), c.titles[0].substr(0, 5));
    }
    thb_.windows.CloseWindow();
  }
}

TEST_F(ListWindowTest, TheSystemDefaultsMenuOffersAddingWhileASlotIsFree) {
  const struct {
    int subjects;
    bool can_add;
    int height;
  } cases[] = {{11, true, 14}, {17, true, 20}, {18, false, 20}, {0, true, 3}};
  // Three lines follow the subjects, but the third goes when all 18 slots are taken: 17 + 3 and 18
  // + 2 both give 20. Unlike the main menu, the descriptor's height here counts these lines,
  // leaving just the two border rows to add.
  for (const auto& c : cases) {
    SetSubjects(std::vector<std::string>(static_cast<size_t>(c.subjects), "Subject"));
    EXPECT_EQ(DrawSystemDefaultsMenu(thb_), c.can_add) << c.subjects;
    const WindowDescriptor& d = thb_.descriptor(kSystemDefaultsWindow);
    EXPECT_EQ(d.height, c.height) << c.subjects;
    const WindowRecord& w = thb_.windows.current();
    EXPECT_EQ(w.height, c.height + 2);
    const int n = c.subjects;
    EXPECT_EQ(Cells(w.inner_top + n, w.inner_left + 1, 17), "Delete a Subject ");
    EXPECT_EQ(Cells(w.inner_top + n + 1, w.inner_left + 1, 17), "Rename a Subject ");
    // With 18 subjects the interior has 20 rows, so offset n + 2 = 20 is the bottom border and the
    // comparison must come out false.
    EXPECT_EQ(Cells(w.inner_top + n + 2, w.inner_left + 1, 17) == "Add a new Subject", c.can_add);
    EXPECT_NE(Cells(w.top, w.left, w.width).find("[ Subjects ]"), std::string::npos);
    thb_.windows.CloseWindow();
  }
}

TEST_F(ListWindowTest, TheSystemDefaultsMenuOnlyEverGrows) {
  thb_.descriptor(kSystemDefaultsWindow).width = 50;
  DrawSystemDefaultsMenu(thb_);
  EXPECT_EQ(thb_.descriptor(kSystemDefaultsWindow).width, 50);
  EXPECT_EQ(thb_.windows.current().width, 50);
}

TEST_F(ListWindowTest, TheSubjectPickListHoldsTheSubjects) {
  SetSubjects({"One", "Two", std::string(40, 'T')});
  DrawSubjectPickList(thb_);
  const WindowDescriptor& d = thb_.descriptor(kSubjectPickWindow);
  EXPECT_EQ(d.height, 3);
  // The longest title has 40 characters, and 4 more columns make 44.
  EXPECT_EQ(d.width, 44);
  const WindowRecord& w = thb_.windows.current();
  EXPECT_EQ(w.height, 5);
  EXPECT_EQ(Cells(w.inner_top + 1, w.inner_left + 1, 3), "Two");
  EXPECT_NE(Cells(w.top, w.left, w.width).find("[ Delete Subjects ]"), std::string::npos);
}

TEST_F(ListWindowTest, ChoiceNamesAndEntries) {
  DrawChoiceNames(thb_);
  // A copy, not a reference: it is assigned again below for the second window, and through a
  // reference that would write into the window layer's own record.
  WindowRecord w = thb_.windows.current();
  EXPECT_NE(Cells(w.top, w.left, w.width).find("Choice Names"), std::string::npos);
  EXPECT_EQ(Cells(w.inner_top, w.inner_left + 1, 7), "A. Fund");
  EXPECT_EQ(Cells(w.inner_top + 1, w.inner_left + 1, 12), "B. Keogh/IRA");
  EXPECT_EQ(Cells(w.inner_top + 2, w.inner_left + 1, 12), "C. Frequency");
  EXPECT_EQ(Cells(w.inner_top + 3, w.inner_left + 1, 12), std::string(12, ' '))
      << "menus 4..12 unused";
  thb_.windows.CloseWindow();

  const ChoiceTable& table = thb_.table.definitions.choice_table;
  std::vector<ChoiceEntry> entries;
  // EntriesOf yields slot numbers, so each is looked up to get the entry itself. The list letters
  // them in this order, which puts the eighth, "Other", at offset 7 as "H".
  for (int slot : table.EntriesOf(3)) entries.push_back(table.entry(slot));
  DrawChoiceEntries(thb_, table.name(3).view(), entries);
  w = thb_.windows.current();
  EXPECT_NE(Cells(w.top, w.left, w.width).find("Frequency"), std::string::npos);
  EXPECT_EQ(Cells(w.inner_top, w.inner_left + 1, 7), "A. None");
  EXPECT_EQ(Cells(w.inner_top + 7, w.inner_left + 1, 8), "H. Other");
}

TEST_F(ListWindowTest, TheDataDefaultsFrameCarriesItsTitleAndLegendFour) {
  OpenDataDefaults(thb_);
  const WindowRecord& w = thb_.windows.current();
  EXPECT_EQ(w.number, kDataDefaultsWindow);
  EXPECT_NE(Cells(w.bottom, w.left, w.width).find("[ Data Defaults ]"), std::string::npos);
  EXPECT_EQ(Cells(25, 2, 16), " AltI-Fld Insert");
  thb_.windows.CloseWindow();
  OpenDataWindow(thb_);
  EXPECT_EQ(thb_.windows.current().number, kDataWindow);
  EXPECT_EQ(thb_.windows.current().height, thb_.descriptor(kDataWindow).height);
}

}  // namespace
}  // namespace thb

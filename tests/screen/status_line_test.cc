// The status row: status lines and their lock indicators, a held Alt, messages and questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/menu_system.h"
#include "tests/screen/menu_fixture.h"

namespace thb::testing {
namespace {

// The default screen height; the test with 50 rows gives its own row number.
constexpr int kStatusRow = 25;
// First of the 17 columns, 41 to 57, that the lock indicators share with the text of the status
// line.
constexpr int kIndicatorColumn = 41;

// Eighty distinct characters, so that every column of the text shows where it comes through.
std::string Ruler() {
  std::string s;
  // The remainder keeps the characters within printable ASCII, from '0' (48) to 'z' (122); the
  // last five columns start again at '0'.
  for (int i = 0; i < 80; ++i) s.push_back(static_cast<char>('0' + i % 75));
  return s;
}

class StatusLineTest : public ::testing::Test, public MenuFixture {
 protected:
  void SetUp() override {
    program.declare = [](MenuSystem& m) {
      m.SetStatusLine(1, Ruler());
      m.SetStatusLine(3, " Alt line");
      m.SetStatusLine(4, " another line");
      m.SetMessage(2, " Invalid entry");
    };
  }
  std::string Indicators() { return Text(kStatusRow, kIndicatorColumn, 17); }
};

TEST_F(StatusLineTest, CapsAndScrollOnShowTheirWordsWithTheTextBetween) {
  console.SetShifts({.caps_lock = true, .scroll_lock = true});
  Start();
  menus.ShowStatus(1);
  const std::string ruler = Ruler();
  // CAPS with its blanks takes columns 41 to 46 and SCROLL 50 to 57. The three columns between
  // belong to NUM, which is off, so the line's own text shows there in its own colour, 0x02.
  EXPECT_EQ(Indicators(), " CAPS " + ruler.substr(46, 3) + " SCROLL ");
  EXPECT_EQ(Attr(kStatusRow, 41), 0x20);
  EXPECT_EQ(Attr(kStatusRow, 46), 0x20);
  EXPECT_EQ(Attr(kStatusRow, 47), 0x02);
  EXPECT_EQ(Attr(kStatusRow, 49), 0x02);
  EXPECT_EQ(Attr(kStatusRow, 50), 0x20);
  EXPECT_EQ(Attr(kStatusRow, 57), 0x20);
  EXPECT_EQ(Text(kStatusRow, 1, 40), ruler.substr(0, 40));
  EXPECT_EQ(Text(kStatusRow, 58, 23), ruler.substr(57));
}

TEST_F(StatusLineTest, EachLockShowsOnlyItsOwnPieces) {
  struct Case {
    ShiftState shifts;
    std::string shown;  // '#' where the indicator colour is
  };
  // The pieces overlap by one blank: CAPS covers 41 to 46, NUM 46 to 50 and SCROLL 50 to 57. All
  // three together therefore fill 17 columns, not 6 + 5 + 8 = 19.
  const Case cases[] = {
      {{}, "................."},
      {{.num_lock = true}, ".....#####......."},
      {{.caps_lock = true, .num_lock = true, .scroll_lock = true}, "#################"},
      {{.caps_lock = true}, "######..........."},
  };
  for (const Case& c : cases) {
    // A new PC for each case, so that no indicator drawn for one set of locks can show up in the
    // next.
    MenuFixture f;
    f.program.declare = program.declare;
    f.console.SetShifts(c.shifts);
    f.Start();
    f.menus.ShowStatus(1);
    std::string shown;
    for (int col = kIndicatorColumn; col < kIndicatorColumn + 17; ++col) {
      shown.push_back(f.Attr(kStatusRow, col) == 0x20 ? '#' : '.');
    }
    EXPECT_EQ(shown, c.shown) << "caps " << c.shifts.caps_lock << " num " << c.shifts.num_lock
                              << " scroll " << c.shifts.scroll_lock;
  }
}

TEST_F(StatusLineTest, TheIndicatorsFollowTheLocksWhileAKeyIsAwaited) {
  int calls = 0;
  // The lock changes on the third idle call and the key comes on the sixth, which leaves the
  // waiting loop some rounds to redraw the row before it returns.
  program.idle = [&](MenuSystem&) {
    if (++calls == 3) console.SetShifts({.num_lock = true});
    if (calls == 6) console.PressKey({'x', 45});
  };
  Start();
  Drive({}, [&] { menus.ReadMenuKey(1); });
  EXPECT_EQ(Indicators().substr(6, 3), "NUM");
  EXPECT_EQ(menus.last_key(), 'x');
}

TEST_F(StatusLineTest, AnyTextTurnsTheIndicatorsOffUntilTheNextStatusLine) {
  console.SetShifts({.caps_lock = true});
  Start();
  menus.ShowStatusText(0x4F, " working ...");
  EXPECT_EQ(Text(kStatusRow, 1, 12), " working ...");
  // Caps Lock is still on, yet the text owns the entire row, blanks and colour out to column 80.
  EXPECT_EQ(Indicators(), std::string(17, ' '));
  EXPECT_EQ(Attr(kStatusRow, 80), 0x4F);
  menus.ShowStatus(4);
  EXPECT_EQ(Indicators().substr(0, 5), " CAPS");
}

TEST_F(StatusLineTest, AStatusLineDrawnOverIsWrittenAgain) {
  Start();
  menus.ShowStatus(4);
  // Writes past the menu system, which is not told. Showing the same number again must still
  // repair the row, so a repeat cannot be skipped on the number alone.
  video.WriteAt(kStatusRow, 3, 0x07, "xx");
  menus.ShowStatus(4);
  EXPECT_EQ(Text(kStatusRow, 1, 13), " another line");
  EXPECT_EQ(Attr(kStatusRow, 3), 0x02);
}

TEST_F(StatusLineTest, AStatusLineChangedWhileShownIsWrittenAgain) {
  Start();
  menus.ShowStatus(4);
  // Changes the text behind a number that is already on the screen; the second ShowStatus(4) must
  // notice the new text.
  menus.SetStatusLine(4, " THBINST.EXE being loaded.....");
  menus.ShowStatus(4);
  EXPECT_EQ(Text(kStatusRow, 1, 30), " THBINST.EXE being loaded.....");
}

TEST_F(StatusLineTest, HoldingAltShowsItsLineAndLettingGoBringsTheOldOneBack) {
  struct Seen {
    uint32_t ticks;
    std::string line;
  };
  std::vector<Seen> seen;
  uint32_t alt_down = 0;
  // Each idle call adds one sample, so the size of `seen` is the number of the call: Alt goes down
  // in call 0 and up in call 30, and a key ends the wait in call 35.
  program.idle = [&](MenuSystem&) {
    const int n = static_cast<int>(seen.size());
    if (n == 0) {
      console.SetShifts({.alt = true});
      alt_down = console.BiosTicks();
    }
    if (n == 30) console.SetShifts({});
    if (n == 35) console.PressKey({'x', 45});
    seen.push_back({console.BiosTicks(), Text(kStatusRow, 1, 9)});
  };
  Start();
  Drive({}, [&] { menus.ReadMenuKey(4); });
  ASSERT_GT(seen.size(), 35u);
  size_t first_alt = 0;
  while (first_alt < seen.size() && seen[first_alt].line != " Alt line") ++first_alt;
  ASSERT_LT(first_alt, 30u);
  // More than nine ticks after Alt went down, and not before.
  EXPECT_GT(seen[first_alt].ticks - alt_down, MenuSystem::kAltHoldTicks);
  // Samples are taken once per idle call, so the last one without the Alt line may lie slightly
  // beyond the limit; two ticks are allowed for that.
  EXPECT_LE(seen[first_alt - 1].ticks - alt_down, MenuSystem::kAltHoldTicks + 2);
  EXPECT_EQ(seen[29].line, " Alt line");
  // Two calls after Alt was released, which gives the loop time to put the old line back.
  EXPECT_EQ(seen[32].line, " another ");
  EXPECT_EQ(Text(kStatusRow, 1, 13), " another line");
}

TEST_F(StatusLineTest, AKeyPressedWhileAltIsHeldEndsItsLine) {
  int calls = 0;
  program.idle = [&](MenuSystem&) {
    if (++calls == 1) console.SetShifts({.alt = true});
    if (calls == 20) console.PressKey({0, 33});  // Alt-F
  };
  Start();
  Drive({}, [&] { menus.ReadMenuKey(4); });
  EXPECT_EQ(Text(kStatusRow, 1, 13), " another line");
}

TEST_F(StatusLineTest, HoldingAltDuringAMessageLeavesTheMessage) {
  int calls = 0;
  program.idle = [&](MenuSystem&) {
    if (++calls == 1) console.SetShifts({.alt = true});
    // Thirty calls outlast the Alt delay, so the Alt line would have replaced the message by now.
    // Esc then closes the message.
    if (calls == 30) {
      EXPECT_EQ(Text(kStatusRow, 1, 14), " Invalid entry");
      console.PressKey({27, 1});
    }
  };
  Start();
  menus.ShowStatus(4);
  Drive({}, [&] { menus.ShowMessage(2); });
  // Shows that the check inside the idle function was reached and that Esc ended the wait at once.
  EXPECT_EQ(calls, 30);
  EXPECT_EQ(Text(kStatusRow, 1, 13), " another line");
}

TEST_F(StatusLineTest, TheStatusRowIsTheLastRowOfATallScreen) {
  MenuFixture tall(50);
  tall.program.declare = program.declare;
  tall.Start();
  tall.menus.ShowStatus(4);
  EXPECT_EQ(tall.Text(50, 1, 13), " another line");
  EXPECT_EQ(tall.Text(25, 1, 13), std::string(13, ' '));
}

TEST_F(StatusLineTest, AMessageBeepsAtEveryKeyUntilEscAndLeavesTheRowAsItWas) {
  console.SetShifts({.caps_lock = true});
  Start();
  menus.ShowStatus(4);
  const std::string before = console.RowBytes(kStatusRow);
  std::vector<std::string> rows;
  // The message is gone when ShowMessage returns, so its row is captured each time the screen is
  // presented.
  console.SetPresentHook([&](const PcScreen&) { rows.push_back(console.RowBytes(kStatusRow)); });
  // Stands for the Enter that led to the message; the keys read by the message itself must not
  // replace it.
  menus.SetLastKey(13, false);
  Drive({"x", "Enter", "Esc"}, [&] { menus.ShowMessage(2); });
  // The hook refers to the local `rows` and must not outlive it.
  console.SetPresentHook(nullptr);
  ASSERT_EQ(console.tones().size(), 3u);
  EXPECT_EQ(console.tones()[0], (ToneRecord{100, 30}));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().substr(0, 14), " Invalid entry");
  EXPECT_EQ(console.RowBytes(kStatusRow), before);
  EXPECT_EQ(Attr(kStatusRow, 41), 0x20);
  // The key that led to the message is still the last key.
  EXPECT_EQ(menus.last_key(), 13);
}

TEST_F(StatusLineTest, AQuestionWaitsForYesOrNo) {
  Start();
  char answer = 0;
  // "x" and Esc do not answer the question, and a small "n" comes back as a capital.
  Drive({"x", "Esc", "n"}, [&] { answer = menus.AskMessage(2); });
  EXPECT_EQ(answer, 'N');
  EXPECT_EQ(console.tones().size(), 3u);
  Drive({"Y"}, [&] { answer = menus.AskMessage(2); });
  EXPECT_EQ(answer, 'Y');
}

}  // namespace
}  // namespace thb::testing

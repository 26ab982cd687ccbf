// Both programs in real terminals of the sizes users have: 80 x 24 (the default of most
// terminal windows and tmux panes) shows the 25-row screen folded by a row with nothing to read;
// 80 x 25 shows it as it is; 100 x 30 and 132 x 43 frame it in their middle. The main roads of
// thb (a subject opened, a record added, printing, System Defaults and the data-definition
// editor) and of thbinst (its menus and forms) run at each size with the title rows, windows,
// status rows and key legends where the size puts them. Then the terminal is resized while keys
// are typed, in a field, a message box, a menu and a print run: nothing typed is lost, and a
// terminal shrunk below 80 x 24 and grown again shows exactly what it showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tty/tmux_session.h"
#include "tests/tty/tty_steps.h"

namespace thb::tty {
namespace {

struct TerminalSize {
  int columns;
  int rows;
};

std::string Name(const TerminalSize& size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

// Where the 80 x 25 screen stands on the terminal: the rows above it and the columns left of
// it, and the terminal's row of the screen's last row (its key legend).
int Top(const TerminalSize& size) {
  return size.rows > 25 ? (size.rows - 25) / 2 : 0;
}
int Left(const TerminalSize& size) {
  return (size.columns - 80) / 2;
}
int LegendRow(const TerminalSize& size) {
  return Top(size) + std::min(size.rows, 25);
}

// The characters of a UTF-8 row, one a cell.
std::u32string Cells(const std::string& row) {
  std::u32string cells;
  for (size_t i = 0; i < row.size();) {
    const auto b = static_cast<unsigned char>(row[i]);
    const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
    for (size_t k = 1; k < length && i + k < row.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
    }
    cells += c;
    i += length;
  }
  return cells;
}

// The terminal's row `row` shows `text` from column `col` of the screen, and only blanks left
// of the screen.
Proof ShowsAt(const TerminalSize& size, int row, int col, std::string text) {
  return {"row " + std::to_string(row) + " showing \"" + text + "\" at screen column " +
              std::to_string(col),
          [size, row, col, text](TmuxSession& tmux) {
            const std::u32string cells = Cells(tmux.Row(row));
            const std::u32string wanted = Cells(text);
            const size_t left = static_cast<size_t>(Left(size));
            const size_t at = left + static_cast<size_t>(col) - 1;
            return cells.size() >= at + wanted.size() &&
                   cells.substr(0, left).find_first_not_of(U' ') == std::u32string::npos &&
                   cells.substr(at, wanted.size()) == wanted;
          }};
}

// The too-small notice, whose lines the terminal's width wraps, names the size it found.
Proof NoticeFinds(const std::string& size) {
  return {"the notice finding " + size, [size](TmuxSession& tmux) {
            std::string words = tmux.Screen();
            std::replace(words.begin(), words.end(), '\n', ' ');
            return words.find("this one is " + size + ".") != std::string::npos;
          }};
}

// Holds as soon as it is asked: for what must already be so when a step's proof came.
void ExpectNow(TmuxSession& tmux, const Proof& proof) {
  EXPECT_TRUE(proof.holds(tmux)) << proof.what << "\n" << tmux.Screen();
}

class SizesInTmux : public testing::TestWithParam<TerminalSize> {
 protected:
  SizesInTmux() : tmux_(GetParam().columns, GetParam().rows) {}

  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbinst"))) << "build thbinst first";
  }

  std::string File(const std::string& name) const { return tmux_.directory() + "/" + name; }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TmuxSession tmux_;
};

TEST_P(SizesInTmux, ThbsMainRoads) {
  const TerminalSize size = GetParam();
  const int top = Top(size);
  const int legend = LegendRow(size);
  MakeTable(tmux_.directory());
  StartThb(tmux_);
  ASSERT_TRUE(tmux_.WaitUntil([&] { return ShowsAt(size, top + 2, 3, "Tallyvane").holds(tmux_); }))
      << tmux_.Screen();
  ASSERT_TRUE(tmux_.WaitUntil([&] {
    return ShowsAt(size, legend, 3, "F1-Help Enter-Main Menu").holds(tmux_);
  })) << tmux_.Screen();

  // A subject, and a record added: its window under the title band, the counter and the
  // legend at the foot of the screen.
  OpenHouseholdInventory(tmux_);
  ExpectNow(tmux_, ShowsAt(size, top + 4, 1, "\xe2\x94\x8c") &&
                       ShowsAt(size, legend - 1, 3, "Record 0 of 0") &&
                       ShowsAt(size, legend, 4, "F1-Help   F2-Add"));
  AddHouseholdRecords(tmux_, {{"Den", "Lamp"}});
  ExpectNow(tmux_, ShowsAt(size, top + 7, 5, "Location: Den") &&
                       ShowsAt(size, legend - 1, 3, "Record 1 of 1"));

  // Printing: the Output menu, then the records on THB.PRN.
  ASSERT_TRUE(tmux_.Press({"F8"}, Shows("[ Output ]") && Shows("Blank Form")));
  const Proof printed{"THB.PRN holds the record", [&](TmuxSession&) {
                        return Contents(File("THB.PRN")).find("Lamp") != std::string::npos;
                      }};
  ASSERT_TRUE(tmux_.Press({"p"}, printed));
  ASSERT_TRUE(tmux_.Press({"q"}, Hides("[ Output ]")));

  // System Defaults and the data-definition editor of the first subject: its heading rows,
  // its lines and its legend.
  ASSERT_TRUE(tmux_.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux_.Press({"End", "Up", "Enter"}, Shows("Add a new Subject")));
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("[ Data Definitions ]")));
  ExpectNow(tmux_, ShowsAt(size, top + 3, 2, "Sq") && Shows("Company:") &&
                       ShowsAt(size, legend, 3, "AltI-Fld Insert"));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("[ Data Definitions ]")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Add a new Subject")));
  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux_, "exit=0");
}

TEST_P(SizesInTmux, ThbinstsMenusAndForms) {
  const TerminalSize size = GetParam();
  const int top = Top(size);
  const int legend = LegendRow(size);
  const std::string home = tmux_.directory() + "/home";
  std::filesystem::create_directories(home);
  tmux_.Type("clear; THB_DRIVE_C=" + home + " " + BinaryPath("thbinst") + "; echo \"exit=$?\"");
  ASSERT_TRUE(tmux_.WaitForText("Alt-X - Exit")) << tmux_.Screen();
  ExpectNow(tmux_, ShowsAt(size, top + 1, 1, "THBINSTall v1.0") &&
                       ShowsAt(size, top + 2, 5, "Files  Choice-Menus") &&
                       ShowsAt(size, legend, 2, "F1-help  F2-pull  F10-top"));

  ASSERT_TRUE(tmux_.Press({"M-f"}, Shows("Create new file")));
  ASSERT_TRUE(tmux_.PressText("c", Hides("Create new file")));
  ASSERT_TRUE(tmux_.Press({"M-c"}, Shows("Modify a menu")));
  ASSERT_TRUE(tmux_.PressText("m", Shows("A. Fund")));
  ASSERT_TRUE(tmux_.PressBytes("\r", Shows("Bond Fund") && Shows("Entry # 12:")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Shows("Add a menu")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Add a menu")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Shows("F2-pull  F10-top")));

  ASSERT_TRUE(tmux_.Press({"M-p"}, Shows("Change Printer")));
  ASSERT_TRUE(tmux_.PressText("c", Shows("Lines per Page:")));
  ExpectNow(tmux_, Shows("General Setup:") && Shows("Enter control numerics as 3 digits") &&
                       ShowsAt(size, legend, 2, "F1-help"));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Lines per Page:")));

  ASSERT_TRUE(tmux_.Press({"M-3"}, Shows("Hard Drive installation procedure")));
  ExpectNow(tmux_, Shows("5.  Hit Esc when finished to continue.") &&
                       Shows("The data file will be created when you exit."));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Hard Drive installation procedure")));

  ASSERT_TRUE(tmux_.Press({"M-x"}, ProgramEnded()));
  ExpectRestored(tmux_, "exit=0");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizesInTmux,
                         testing::Values(TerminalSize{80, 24}, TerminalSize{80, 25},
                                         TerminalSize{100, 30}, TerminalSize{132, 43}),
                         [](const testing::TestParamInfo<TerminalSize>& param_info) {
                           return Name(param_info.param);
                         });

class ResizeInTmux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
  }
  // The key legend of the data window, on the row and column the size puts it: a change that
  // only a resize to that size causes.
  static Proof Legend(const TerminalSize& size) {
    return ShowsAt(size, LegendRow(size), 4, "F1-Help   F2-Add");
  }

  // A printer command that takes nothing for half a minute.
  TmuxSession tmux_{80, 25, {"THB_PRINTER=|sleep 30"}};
};

TEST_F(ResizeInTmux, KeysTypedWhileThePaneShrinksAndGrowsAreAllTaken) {
  MakeTable(tmux_.directory());
  StartThb(tmux_);
  ASSERT_TRUE(tmux_.WaitForText("Hit any key to access menu")) << tmux_.Screen();
  OpenHouseholdInventory(tmux_);
  ASSERT_TRUE(tmux_.Press({"F2"}, PaneReads("#{cursor_flag}", "1")));

  // In a field: keys before, between and after the resizes.
  const TerminalSize folded{80, 24}, large{132, 43}, middle{100, 30};
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Text("Kit");
        tmux_.Resize(80, 24);
        tmux_.Text("chen");
      },
      Shows("Location: Kitchen") && Legend(folded)));
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Keys({"Enter"});
        tmux_.Text("Ket");
        tmux_.Resize(132, 43);
        tmux_.Text("tle");
      },
      Shows("Item: Kettle") && Legend(large)));
  EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux_.Format("#{cursor_y}"), std::to_string(Top(large) + 9 - 1));

  // Below the minimum and back: the notice, then exactly the screen as it was; a key typed at
  // the notice is not taken (it would have acted unseen).
  const std::string before = tmux_.Screen();
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(79, 24); }, NoticeFinds("79 x 24")));
  tmux_.Text("X");
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(132, 43); }, Shows("Item: Kettle")));
  EXPECT_EQ(tmux_.Screen(), before);
  ASSERT_TRUE(tmux_.PressText("s", Shows("Item: Kettles")));
  EXPECT_EQ(tmux_.Screen().find("KettleX"), std::string::npos) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
                          Shows("Record 1 of 1") && Hides("Item: Kettles")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, PaneReads("#{cursor_flag}", "0")));

  // A message box open: it follows the screen to the new size.
  ASSERT_TRUE(tmux_.Step(
      [&] {
        tmux_.Keys({"F3"});
        tmux_.Text("zzz");
        tmux_.Keys({"Enter"});
      },
      Shows("Not found")));
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(80, 24); },
                         Legend(folded) && Shows("Hit any key to continue")));
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(100, 30); },
                         Legend(middle) && ShowsAt(middle, Top(middle) + 24, 2, "\xe2\x94\x94")));
  ASSERT_TRUE(tmux_.PressText(" ", Hides("Not found")));

  // A menu open, and a print run whose printer takes nothing: both redraw at the new size, and
  // Esc still gives the run up.
  ASSERT_TRUE(tmux_.Press({"F8"}, Shows("[ Output ]")));
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(80, 24); }, Legend(folded) && Shows("Blank Form")));
  ASSERT_TRUE(tmux_.Press({"p"}, Shows("Printer not answering")));
  ASSERT_TRUE(
      tmux_.Step([&] { tmux_.Resize(132, 43); }, Legend(large) && Shows("Printer not answering")));
  ASSERT_TRUE(
      tmux_.Step([&] { tmux_.Resize(80, 24); }, Legend(folded) && Shows("Printer not answering")));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Hides("Printer not answering") && Shows("[ Output ]")));
  ASSERT_TRUE(tmux_.Press({"q"}, Hides("[ Output ]")));
  ASSERT_TRUE(tmux_.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux_, "exit=0");
}

}  // namespace
}  // namespace thb::tty

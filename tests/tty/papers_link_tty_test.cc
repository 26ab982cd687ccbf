// The papers stay with their record through the whole story, in a real terminal: a photo (PNG),
// a JPEG and a PDF added to a Household Inventory item by thbtool; the item modified in thb
// (F4), the subject reshaped in the layout editor (a field inserted above the first, the item
// widened); exported, a field edited, imported with --replace: the papers still belong to the
// same item at every step (the record counter's mark in thb, `thbtool papers list` after), and
// `thbtool check` is clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tmux_session.h"
#include "tty_steps.h"

namespace thb::tty {
namespace {

namespace fs = std::filesystem;

std::string Tool(std::initializer_list<std::string> args, int* status) {
  std::vector<std::string> argv = {BinaryPath("thbtool")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, status);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PapersLinkInTmux, ThePapersStayWithTheItemThroughModifyLayoutExportAndImport) {
  TmuxSession tmux(80, 25);
  const fs::path dir = tmux.directory();
  const std::string table = (dir / "THBTable.FIL").string();
  MakeTable(dir.string());
  { std::ofstream(dir / "items.csv") << "Location,Item\nHall,Clock\nLiving Room,Sofa\n"; }
  { std::ofstream(dir / "sofa.png", std::ios::binary) << "\x89PNG\r\n\x1a\n"; }
  { std::ofstream(dir / "sofa.jpg", std::ios::binary) << "\xff\xd8\xff\xe0"; }
  { std::ofstream(dir / "receipt.pdf") << "%PDF-1.4\n%%EOF\n"; }
  int status = -1;
  Tool({"import", table, "--subject", "Household Inventory", (dir / "items.csv").string()},
       &status);
  ASSERT_EQ(status, 0);
  // The sofa is the second record the data window shows.
  const std::string added = Tool(
      {"papers", table, "--subject", "Household Inventory", "--record", "2", "add",
       (dir / "sofa.png").string(), (dir / "sofa.jpg").string(), (dir / "receipt.pdf").string()},
      &status);
  ASSERT_EQ(status, 0) << added;

  StartThb(tmux);
  OpenHouseholdInventory(tmux);
  ASSERT_TRUE(tmux.Press({"Down"}, Shows("Record 2 of 2  ■ 3 papers")));
  // F4: the item typed anew, Enter through the other fields; the record keeps its papers.
  ASSERT_TRUE(tmux.Press({"F4"}, PaneReads("#{cursor_flag}", "1")));
  ASSERT_TRUE(tmux.Press({"Enter"}, PaneReads("#{cursor_y}", "8")));  // to the item, row 9
  ASSERT_TRUE(tmux.PressText("Leather Sofa", Shows("Item: Leather Sofa")));
  ASSERT_TRUE(tmux.Press(
      {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
      PaneReads("#{cursor_flag}", "0") && Shows("F7-Undo") && Shows("Record 2 of 2  ■ 3 papers")));

  // The layout editor: a text field of 3 inserted above Location, the item widened to 25.
  ASSERT_TRUE(tmux.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"End", "Up", "Enter"}, Shows("Add a new Subject")));
  ASSERT_TRUE(tmux.Press({"Home", "Down", "Down", "Enter"}, Shows("[ Data Definitions ]")));
  ASSERT_TRUE(tmux.Press({"M-i"}, Shows("│ 2│ Location:")));
  ASSERT_TRUE(tmux.PressText("Room No:", Shows("│ Room No:")));
  ASSERT_TRUE(tmux.Press({"Tab"}, Shows("accumulator     │")));  // the list of types
  ASSERT_TRUE(tmux.Press({"Down", "Down", "Down", "Down", "Enter"},
                         Hides("accumulator     │") && Shows("│ 1│ Room No:")));
  ASSERT_TRUE(tmux.Press({"3", "Tab"}, Shows("│  3│   1 │")));
  ASSERT_TRUE(tmux.Press({"Down", "Down", "BTab", "2", "5", "Tab"}, Shows("│ 25│  19 │")));
  ASSERT_TRUE(tmux.Press({"Escape"}, Hides("[ Data Definitions ]") && Shows("Add a new Subject")));
  ASSERT_TRUE(tmux.Press({"Escape"}, Hides("Add a new Subject")));
  ASSERT_TRUE(tmux.Press({"Home", "Down", "Down", "Enter"}, Shows("Room No:")));
  ASSERT_TRUE(tmux.Press({"Down"}, Shows("Item: Leather Sofa") && Shows("■ 3 papers")));
  ASSERT_TRUE(tmux.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux, "exit=0");

  std::string check = Tool({"check", table}, &status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_NE(check.find("3 papers\nno anomalies"), std::string::npos) << check;

  // Exported with the Papers column, the description filled in as in a spreadsheet, imported
  // with --replace.
  const fs::path csv = dir / "inventory.csv";
  Tool({"export", table, "--subject", "Household Inventory", "--out", csv.string()}, &status);
  ASSERT_EQ(status, 0);
  std::string rows = ReadText(csv);
  const size_t sofa = rows.find("Leather Sofa,,,");
  ASSERT_NE(sofa, std::string::npos) << rows;
  EXPECT_NE(rows.find("P000001.png P000002.jpg P000003.pdf"), std::string::npos) << rows;
  rows.replace(sofa, 15, "Leather Sofa,,Three seats,");
  { std::ofstream(csv, std::ios::binary) << rows; }
  const std::string imported = Tool(
      {"import", table, "--subject", "Household Inventory", "--replace", csv.string()}, &status);
  ASSERT_EQ(status, 0) << imported;
  const std::string papers =
      Tool({"papers", table, "--subject", "Household Inventory", "--record", "2"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(papers.find("3 papers:\n  sofa.png  PNG picture"), std::string::npos) << papers;
  EXPECT_NE(papers.find("receipt.pdf  PDF document"), std::string::npos) << papers;
  check = Tool({"check", table}, &status);
  EXPECT_EQ(status, 0) << check;
  EXPECT_NE(Tool({"dump", table}, &status).find("Three seats"), std::string::npos);
}

}  // namespace
}  // namespace thb::tty

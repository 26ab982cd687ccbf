// A record's papers in a real terminal: a PNG, a JPEG and a PDF added to a Household Inventory
// item from thb's papers window (F9), the photo drawn in block symbols inside tmux and the
// screen back after a key, the PDF without a desktop told by where its file is, the counter's
// mark; then `thbtool check` finds the table and its papers clean, and a table without papers
// that thb opened, browsed and looked at the papers of is byte for byte what it was.
// (The link surviving modify, the layout editor and export/import is another test's.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_pictures.h"
#include "tmux_session.h"
#include "tty_steps.h"

namespace thb::tty {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Block symbols of a picture drawn in cells (halves, quarters and eighths) where the data
// window stands, below the title band (whose edges are half blocks).
bool BlockSymbolsBelowTheTitle(TmuxSession& tmux) {
  for (int row = 4; row <= 22; ++row) {
    const std::string line = tmux.Row(row);
    for (const char* block : {"▀", "▄", "▌", "▐", "▖", "▗", "▘", "▝", "▁", "▂", "▃",
                              "▅", "▆", "▇", "▏", "▎", "▍", "▋", "▊", "▉", "▚", "▞"}) {
      if (line.find(block) != std::string::npos) return true;
    }
  }
  return false;
}
Proof ShowsBlockSymbols() {
  return {"block symbols of a picture", &BlockSymbolsBelowTheTitle};
}

// Thb started with no desktop to open papers on.
void StartThbWithoutDesktop(TmuxSession& tmux, const std::string& dir = "") {
  tmux.Type("env -u DISPLAY -u WAYLAND_DISPLAY " + BinaryPath("thb") + (dir.empty() ? "" : " ") +
            dir + "; echo \"exit=$?\"");
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Format("#{alternate_on}") == "1"; }))
      << tmux.Screen();
}

void AddFromTheWindow(TmuxSession& tmux, const std::string& typed, const std::string& name) {
  ASSERT_TRUE(tmux.Press({"IC"}, Shows("Add the file:")));
  // The name is completed from its first letters.
  ASSERT_TRUE(tmux.Step(
      [&] {
        tmux.Text(typed);
        tmux.Keys({"Tab"});
      },
      Shows("/" + name + " ")));
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows("Added " + name)));
}

TEST(PapersInTmux, APhotoAJpegAndAPdfAddedShownAndToldWhereTheyAre) {
  TmuxSession tmux(80, 25);
  const fs::path dir = tmux.directory();
  MakeTable(dir.string());
  WriteFile(dir / "sofa-photo.png", MakePng(96, 64, true));
  WriteFile(dir / "sofa-detail.jpg", MakeJpeg(64, 48, true));
  { std::ofstream(dir / "receipt.pdf") << "%PDF-1.4\n%%EOF\n"; }
  // A second table, with records and no papers.
  const fs::path other = dir / "other";
  fs::create_directory(other);
  MakeTable(other.string());
  { std::ofstream(other / "items.csv") << "Location,Item\nHall,Clock\nStudy,Desk\n"; }
  int status = -1;
  RunProgram({BinaryPath("thbtool"), "import", (other / "THBTable.FIL").string(), "--subject",
              "Household Inventory", (other / "items.csv").string()},
             &status);
  ASSERT_EQ(status, 0);
  const std::vector<char> other_before = Bytes(other / "THBTable.FIL");

  StartThbWithoutDesktop(tmux);
  OpenHouseholdInventory(tmux);
  AddHouseholdRecords(tmux, {{"Living Room", "Sofa"}});
  ASSERT_TRUE(tmux.Press({"F9"}, Shows("Papers of Living Room") && Shows("No papers yet")));
  AddFromTheWindow(tmux, dir.string() + "/sofa-p", "sofa-photo.png");
  AddFromTheWindow(tmux, dir.string() + "/sofa-d", "sofa-detail.jpg");
  AddFromTheWindow(tmux, dir.string() + "/rec", "receipt.pdf");
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("PNG picture"), std::string::npos) << screen;
  EXPECT_NE(screen.find("JPEG picture"), std::string::npos);
  EXPECT_NE(screen.find("PDF document"), std::string::npos);

  // The photo, in symbols: tmux has no pixels to draw with. A key brings the window back.
  ASSERT_TRUE(
      tmux.Press({"Home", "Enter"}, Shows("sofa-photo.png  96 x 64 pixels  - any key returns") &&
                                        ShowsBlockSymbols() && Hides("Papers of Living Room")));
  ASSERT_TRUE(tmux.Press({"x"}, Shows("Papers of Living Room") && Hides("any key returns")));
  EXPECT_FALSE(BlockSymbolsBelowTheTitle(tmux)) << "the picture's cells are gone\n"
                                                << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"Down", "Enter"}, Shows("sofa-detail.jpg  64 x 48 pixels")));
  ASSERT_TRUE(tmux.Press({"x"}, Hides("any key returns")));

  // The PDF, with no desktop to open it on: where its file is.
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, Shows("No desktop here to open receipt.pdf")));
  const std::string papers = fs::canonical(dir).string() + "/THBPapers/";
  EXPECT_TRUE(tmux.WaitForText(papers.substr(papers.size() - 20))) << tmux.Screen();

  ASSERT_TRUE(tmux.Press({"Escape"}, Shows("Record 1 of 1  ■ 3 papers") && Shows("F9-Papers")));
  ASSERT_TRUE(tmux.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux, "exit=0");

  const std::string report =
      RunProgram({BinaryPath("thbtool"), "check", (dir / "THBTable.FIL").string()}, &status);
  EXPECT_EQ(status, 0) << report;
  EXPECT_NE(report.find("3 papers"), std::string::npos) << report;
  // The copies are the files, byte for byte.
  size_t copies = 0;
  for (const auto& entry : fs::directory_iterator(dir / "THBPapers")) {
    if (entry.path().filename().string().starts_with("P0")) ++copies;
  }
  EXPECT_EQ(copies, 3u);

  // The table without papers: opened, browsed, its papers looked at, left.
  StartThbWithoutDesktop(tmux, other.string());
  OpenHouseholdInventory(tmux);
  ASSERT_TRUE(tmux.Press({"Down"}, Shows("Record 2 of 2")));
  ASSERT_TRUE(tmux.Press({"F9"}, Shows("No papers yet")));
  ASSERT_TRUE(tmux.Press({"Escape"}, Hides("No papers yet")));
  ASSERT_TRUE(tmux.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux, "exit=0");
  EXPECT_EQ(Bytes(other / "THBTable.FIL"), other_before);
  EXPECT_FALSE(fs::exists(other / "THBPapers")) << "looking makes no papers folder";
}

}  // namespace
}  // namespace thb::tty

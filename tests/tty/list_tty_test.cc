// The list view (F5) in a real terminal: Household Inventory's twenty records as rows, sorted by
// Value with the largest first on the second F5, filtered to the kitchen items with their sums,
// Enter opening one in the data window and Esc returning; a run that only looked leaves the
// table file byte for byte as it was. A terminal of 132 columns shows the list in the wide text
// mode with every column and as many rows as the terminal has, and resizing lays it out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tmux_session.h"
#include "tty_steps.h"

namespace thb::tty {
namespace {

// Twenty rooms' worth of belongings, as thbtool import reads them.
constexpr std::string_view kInventory =
    "Location,Item,Serial Number,Description,Acquired,Acquired From,Cost,Value\n"
    "Kitchen,Toaster,TX-100,Four slice chrome toaster,03/15/88,City Electric,45.00,30.00\n"
    "Kitchen,Refrigerator,RF-2231,Side by side white,06/01/85,City Electric,1200.00,800.00\n"
    "Kitchen,Microwave,MW-77,Countertop oven,11/20/89,Corner Store,250.00,150.00\n"
    "Kitchen,Dishwasher,DW-9,Built in,01/10/02,Hardware Barn,600.00,500.00\n"
    "Living Room,Sofa,,Leather three seater,09/09/79,Home Furnishers,1500.00,900.00\n"
    "Living Room,Television,TV-5521,27 inch colour,12/24/87,City Electric,700.00,350.00\n"
    "Living Room,Stereo,ST-12,Turntable and receiver,05/05/82,City Electric,900.00,400.00\n"
    "Living Room,Piano,PN-1,Upright walnut,04/01/70,Estate Sale,3000.00,4500.00\n"
    "Bedroom,Dresser,,Oak six drawer,07/07/75,Miller & Sons,800.00,1000.00\n"
    "Bedroom,Mirror,,Brass framed,02/14/91,Harbor Antiques,300.00,450.00\n"
    "Bedroom,Lamp,,Bedside pair,08/08/98,Corner Store,60.00,40.00\n"
    "Study,Desk,,Roll top desk,10/10/66,Estate Sale,2000.00,3500.00\n"
    "Study,Bookcase,,Walnut glass doors,03/03/84,Home Furnishers,450.00,500.00\n"
    "Study,Clock,CL-3,Mantel clock,12/12/12,Inherited,0.00,1200.00\n"
    "Garage,Freezer,FZ-400,Chest freezer,06/15/90,Hardware Barn,350.00,100.00\n"
    "Garage,Vacuum Cleaner,VC-88,Upright,09/30/95,Catalogue Order,180.00,60.00\n"
    "Hall,Painting,,Harbour at dusk oil,05/20/68,Harbor Antiques,5000.00,9000.00\n"
    "Hall,Rug,,Persian runner,11/11/81,Harbor Antiques,2500.00,3200.00\n"
    "Dining Room,Coffee Table,,Glass top,04/04/04,Home Furnishers,400.00,250.00\n"
    "Basement,Washing Machine,WM-1,Front loader,01/01/00,City Electric,650.00,300.00\n";

std::vector<char> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The screen, colours included, differs from what it is now: for a key whose only mark is a
// colour, the highlighted column moving over.
Proof ColoursChange(TmuxSession& tmux) {
  return {"the screen changing", [before = tmux.ScreenWithColours()](TmuxSession& now) {
            return now.ScreenWithColours() != before;
          }};
}

class ListInTmux : public testing::Test {
 protected:
  explicit ListInTmux(int columns = 80, int rows = 25) : tmux_(columns, rows) {}

  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thb"))) << "build thb first";
    ASSERT_TRUE(std::filesystem::exists(BinaryPath("thbtool"))) << "build thbtool first";
    MakeTable(tmux_.directory());
    const std::string csv = tmux_.directory() + "/inventory.csv";
    std::ofstream(csv) << kInventory;
    int status = -1;
    RunProgram({BinaryPath("thbtool"), "import", TablePath().string(), "--subject",
                "Household Inventory", csv},
               &status);
    ASSERT_EQ(status, 0);
  }

  std::filesystem::path TablePath() const {
    return std::filesystem::path(tmux_.directory()) / "THBTable.FIL";
  }

  // Into Household Inventory's data window and its list.
  void OpenList() {
    StartThb(tmux_);
    ASSERT_TRUE(tmux_.WaitForText("Hit any key to access menu")) << tmux_.Screen();
    OpenHouseholdInventory(tmux_);
    ASSERT_TRUE(tmux_.Press({"F5"}, Shows("20 of 20 records"))) << tmux_.Screen();
  }
  // Esc to the data window, F10 to the main menu, "exit to DOS".
  void Leave() {
    ASSERT_TRUE(tmux_.Press({"F10"}, Shows("exit to DOS")));
    ASSERT_TRUE(tmux_.Press({"End", "Enter"}, ProgramEnded()));
    ExpectRestored(tmux_, "exit=0");
  }

  TmuxSession tmux_;
};

TEST_F(ListInTmux, RowsSortFilterOpenAndBackLeavingTheFileAsItWas) {
  const std::vector<char> before = Bytes(TablePath());
  OpenList();
  // One record a row, in the stored order, under the titles.
  EXPECT_EQ(tmux_.Row(2).rfind(
                "│Location        Item                 Serial Number        Description", 0),
            0u)
      << tmux_.Screen();
  EXPECT_NE(tmux_.Row(3).find("│Basement        Washing Machine      WM-1"), std::string::npos)
      << tmux_.Screen();
  EXPECT_NE(tmux_.Row(20).find("│Study           Bookcase"), std::string::npos) << tmux_.Screen();

  // To Value, the last column; F5 sorts by it, smallest first, then largest first.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(tmux_.Press({"Right"}, ColoursChange(tmux_)));
  ASSERT_TRUE(tmux_.Press({"F5"}, Shows("Value▲")));
  EXPECT_NE(tmux_.Row(3).find("30.00"), std::string::npos) << tmux_.Screen();
  ASSERT_TRUE(tmux_.Press({"F5"}, Shows("Value▼")));
  EXPECT_NE(tmux_.Row(3).find("│Hall"), std::string::npos) << tmux_.Screen();
  EXPECT_NE(tmux_.Row(3).find("9,000.00"), std::string::npos) << tmux_.Screen();
  EXPECT_NE(tmux_.Row(4).find("4,500.00"), std::string::npos) << tmux_.Screen();

  // "kitchen" keeps the four kitchen items, largest value first, and sums them.
  ASSERT_TRUE(tmux_.PressText("kitchen", Shows("4 of 20 records") && Shows("Filter: kitchen")));
  for (int row = 3; row <= 6; ++row) {
    EXPECT_EQ(tmux_.Row(row).rfind("│Kitchen         ", 0), 0u) << tmux_.Screen();
  }
  EXPECT_NE(tmux_.Row(3).find("800.00"), std::string::npos) << tmux_.Screen();
  EXPECT_NE(tmux_.Row(22).find("1,480.00"), std::string::npos) << tmux_.Screen();
  EXPECT_NE(tmux_.Row(22).find("2,095.00"), std::string::npos) << tmux_.Screen();

  // Enter opens the highlighted one (the refrigerator, of the largest value) in the data window.
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("Record 12 of 20") && Hides("of 20 records")));
  EXPECT_NE(tmux_.Screen().find("Refrigerator"), std::string::npos) << tmux_.Screen();
  // Back in the list, then Esc: on the record of the bar, moved down one.
  ASSERT_TRUE(tmux_.Press({"F5"}, Shows("20 of 20 records")));
  ASSERT_TRUE(tmux_.Press({"Down"}, ColoursChange(tmux_)));
  ASSERT_TRUE(tmux_.Press({"Escape"}, Shows("Record 13 of 20") && Hides("of 20 records")));
  EXPECT_NE(tmux_.Screen().find("Toaster"), std::string::npos) << tmux_.Screen();
  Leave();
  EXPECT_EQ(Bytes(TablePath()), before) << "a run that only looked";
}

class WideListInTmux : public ListInTmux {
 protected:
  WideListInTmux() : ListInTmux(132, 43) {}
};

// The 80 x 25 data window stands in rows 10 to 34 of a 132 x 43 terminal; the list fills it.
constexpr int kDataWindowTop = 9;

TEST_F(WideListInTmux, MoreColumnsAndAResizeLaysTheListOutAgain) {
  OpenList();
  const std::string header = tmux_.Row(2);
  EXPECT_EQ(header.rfind("│Location", 0), 0u) << tmux_.Screen();
  for (const char* title : {"Acquired From", "Cost", "Value"}) {
    EXPECT_NE(header.find(title), std::string::npos) << title << "\n" << tmux_.Screen();
  }
  EXPECT_NE(tmux_.Screen().find("Four slice chrome t» 03/15/88 City Electric"), std::string::npos)
      << tmux_.Screen();
  // Every record in sight, and the keys on the terminal's last row.
  EXPECT_NE(tmux_.Row(22).find("│Study           Desk"), std::string::npos) << tmux_.Screen();
  EXPECT_NE(tmux_.Row(43).find("Esc-Back"), std::string::npos) << tmux_.Screen();

  // Narrower than 132: the 80-column list, framed; wider again: the wide one.
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(100, 30); }, Hides("Acquired From")));
  EXPECT_EQ(tmux_.Row(2).rfind("          │Location", 0), 0u) << tmux_.Screen();
  EXPECT_NE(tmux_.Row(30).find("Esc-Back"), std::string::npos) << "all thirty rows";
  ASSERT_TRUE(tmux_.Press({"Down"}, ColoursChange(tmux_)));
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(132, 43); }, Shows("Acquired From")));
  // Below 80 columns the notice; back to the wide list as it was, the bar where it was.
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(79, 25); }, Shows("too small")));
  ASSERT_TRUE(tmux_.Step([&] { tmux_.Resize(132, 43); }, Shows("Acquired From")));
  ASSERT_TRUE(tmux_.Press({"Enter"}, Shows("Record 2 of 20") && Hides("of 20 records")));
  // The data window is the 80-column screen again, framed in the middle.
  EXPECT_NE(tmux_.Row(kDataWindowTop + 25).find("F5-List"), std::string::npos) << tmux_.Screen();
  EXPECT_EQ(tmux_.Row(kDataWindowTop + 1).find_first_not_of(' '), 26u) << tmux_.Screen();
  Leave();
}

}  // namespace
}  // namespace thb::tty

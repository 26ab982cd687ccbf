// The list view as the user meets it: Household Inventory's twenty records opened from the data
// window with F5, sorted, filtered, and left for the data window again on a record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/formula_harness.h"

namespace thb {
namespace {

struct Item {
  const char* location;
  const char* item;
  const char* serial;
  const char* description;
  const char* acquired;
  const char* from;
  const char* cost;  // in cents, as the dollar fields store them
  const char* value;
};

// As they are entered; opening the subject sorts them by their text (Basement first, Study last).
constexpr Item kItems[] = {
    {"Kitchen", "Toaster", "TX-100", "Four slice chrome toaster", "031588", "City Electric", "4500",
     "3000"},
    {"Kitchen", "Refrigerator", "RF-2231", "Side by side white", "060185", "City Electric",
     "120000", "80000"},
    {"Kitchen", "Microwave", "MW-77", "Countertop oven", "112089", "Corner Store", "25000",
     "15000"},
    {"Kitchen", "Dishwasher", "DW-9", "Built in", "011002", "Hardware Barn", "60000", "50000"},
    {"Living Room", "Sofa", "", "Leather three seater", "090979", "Home Furnishers", "150000",
     "90000"},
    {"Living Room", "Television", "TV-5521", "27 inch colour", "122487", "City Electric", "70000",
     "35000"},
    {"Living Room", "Stereo", "ST-12", "Turntable and receiver", "050582", "City Electric", "90000",
     "40000"},
    {"Living Room", "Piano", "PN-1", "Upright walnut", "040170", "Estate Sale", "300000", "450000"},
    {"Bedroom", "Dresser", "", "Oak six drawer", "070775", "Miller & Sons", "80000", "100000"},
    {"Bedroom", "Mirror", "", "Brass framed", "021491", "Harbor Antiques", "30000", "45000"},
    {"Bedroom", "Lamp", "", "Bedside pair", "080898", "Corner Store", "6000", "4000"},
    {"Study", "Desk", "", "Roll top desk", "101066", "Estate Sale", "200000", "350000"},
    {"Study", "Bookcase", "", "Walnut glass doors", "030384", "Home Furnishers", "45000", "50000"},
    {"Study", "Clock", "CL-3", "Mantel clock", "121212", "Inherited", "0", "120000"},
    {"Garage", "Freezer", "FZ-400", "Chest freezer", "061590", "Hardware Barn", "35000", "10000"},
    {"Garage", "Vacuum Cleaner", "VC-88", "Upright", "093095", "Catalogue Order", "18000", "6000"},
    {"Hall", "Painting", "", "Harbour at dusk oil", "052068", "Harbor Antiques", "500000",
     "900000"},
    {"Hall", "Rug", "", "Persian runner", "111181", "Harbor Antiques", "250000", "320000"},
    {"Dining Room", "Coffee Table", "", "Glass top", "040404", "Home Furnishers", "40000", "25000"},
    {"Basement", "Washing Machine", "WM-1", "Front loader", "010100", "City Electric", "65000",
     "30000"},
};

class ListViewRun : public FormulaHarness {
 protected:
  ListViewRun() : table_(DefaultTable()) {
    household_ = SubjectIndex(table_, "Household Inventory");
  }
  void WriteHousehold() {
    std::vector<std::pair<int, std::string>> records;
    for (const Item& i : kItems) {
      records.emplace_back(household_, RecordText(table_.subject(household_), {{1, i.location},
                                                                               {2, i.item},
                                                                               {3, i.serial},
                                                                               {4, i.description},
                                                                               {5, i.acquired},
                                                                               {6, i.from},
                                                                               {7, i.cost},
                                                                               {8, i.value}}));
    }
    WriteTable(table_, records);
  }
  // From the title screen into the list of Household Inventory.
  KeyScript OpenList() const { return {OpenSubject(table_, "Household Inventory"), {"F5"}}; }
  // The list's first data row is screen row 3, its columns from screen column 2; one code page
  // 437 byte a cell.
  std::string DataRow(int n) const { return RowBytes(2 + n); }
  // The `width` cells of data row n that end where the right-aligned title ends (its sort mark
  // behind it included).
  std::string CellUnder(const std::string& title, int n, int width) const {
    const std::string header = RowBytes(2);
    size_t end = header.find(title);
    if (end == std::string::npos) return "?";
    end += title.size();
    if (end < header.size() && (header[end] == '\x1E' || header[end] == '\x1F')) ++end;
    return RowBytes(2 + n).substr(end - static_cast<size_t>(width), static_cast<size_t>(width));
  }
  bool Shows(const std::string& text) const { return Text().find(text) != std::string::npos; }
  std::string Counter() { return ValueAfter("Record", 8); }

  TableDefinitions table_;
  int household_ = 0;
};

const std::vector<ScriptEntry> kToValue = {"Right", "Right", "Right", "Right",
                                           "Right", "Right", "Right"};

TEST_F(ListViewRun, ShowsTheRecordsOneARowUnderTheirTitles) {
  WriteHousehold();
  ASSERT_EQ(Run(OpenList()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(RowBytes(2).substr(1, 69),
            "Location        Item                 Serial Number        Description");
  // In the subject's stored order, the data window's: sorted by the record text.
  EXPECT_EQ(DataRow(1).substr(1, 41), "Basement        Washing Machine      WM-1");
  EXPECT_EQ(DataRow(2).substr(1, 20), "Bedroom         Dres");
  EXPECT_EQ(DataRow(18).substr(1, 24), "Study           Bookcase");
  EXPECT_TRUE(Shows("20 of 20 records"));
  // A description longer than its column ends in the mark.
  EXPECT_EQ(DataRow(13).substr(59, 20), "Four slice chrome t\xAF");
  ExpectGoldenScreen("list_view");
}

TEST_F(ListViewRun, SortingByValueTwicePutsTheLargestFirst) {
  WriteHousehold();
  KeyScript keys = OpenList();
  keys += kToValue;
  keys += {"F5"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CellUnder("Value", 1, 11), "      30.00");  // ascending first
  keys += {"F5"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CellUnder("Value", 1, 11), "   9,000.00");
  EXPECT_EQ(CellUnder("Value", 2, 11), "   4,500.00");
  EXPECT_EQ(DataRow(1).substr(1, 4), "Hall") << "the first column stays";
  EXPECT_NE(RowBytes(2).find("Value\x1F"), std::string::npos) << "the sort's mark: descending";
}

TEST_F(ListViewRun, TypingKitchenKeepsTheKitchenItemsWithTheirSums) {
  WriteHousehold();
  KeyScript keys = OpenList();
  keys += {"kitchen"};
  keys += kToValue;
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(DataRow(n).substr(1, 8), "Kitchen ") << n;
  EXPECT_EQ(DataRow(5).substr(1, 20), std::string(20, ' '));
  EXPECT_TRUE(Shows("4 of 20 records"));
  EXPECT_TRUE(Shows("Filter: kitchen"));
  // The sums of the rows kept stand under their columns, the subject's totals on the frame.
  const int sums = 22;
  EXPECT_NE(RowBytes(sums).find("2,095.00   1,480.00"), std::string::npos) << Row(sums);
  EXPECT_TRUE(Shows("Total Cost: 20,885.00"));
  EXPECT_TRUE(Shows("Total Value: 27,230.00"));
  // Backspace takes letters back: "k" alone keeps the rows showing a "k" anywhere.
  keys += {"Backspace", "Backspace", "Backspace", "Backspace", "Backspace", "Backspace"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Filter: k "));
  EXPECT_FALSE(Shows(" 4 of 20 records"));
}

TEST_F(ListViewRun, EnterOpensTheHighlightedRecordInTheDataWindow) {
  WriteHousehold();
  KeyScript keys = OpenList();
  keys += {"kitchen", "Down", "Enter"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Item:", 9), "Microwave");
  EXPECT_TRUE(Shows("Record 11 of 20"));
  // There the record commands work as always: Del deletes the record shown.
  keys += {"Del"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Record 11 of 19"));
  EXPECT_EQ(ValueAfter("Item:", 12), "Refrigerator");
}

TEST_F(ListViewRun, EscReturnsOnTheHighlightedRecordAndTheStoredOrderStays) {
  WriteHousehold();
  KeyScript keys = OpenList();
  keys += kToValue;
  keys += {"F5", "F5", "Esc"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Item:", 8), "Painting");
  EXPECT_TRUE(Shows("Record 8 of 20"));
  // Down goes on in the stored order, not the list's.
  keys += {"Down"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(ValueAfter("Item:", 8), "Rug     ");
  EXPECT_TRUE(Shows("Record 9 of 20"));
  EXPECT_FALSE(Shows("of 20 records"));
}

TEST_F(ListViewRun, ARunThatOnlyLookedLeavesTheTableFileAsItWas) {
  WriteHousehold();
  const std::vector<uint8_t> before = FileBytes();
  KeyScript keys = OpenList();
  keys += kToValue;
  keys += {"F5", "F5", "kitchen", "Enter", "F5", "Down", "Esc", "F10", "End", "Enter"};
  const ThbOutcome out = Run(keys);
  EXPECT_EQ(out.end, ThbEnd::kFinished);
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(ListViewRun, OnlyTheKeyOpensTheListNotTheCharacterOfItsCode) {
  WriteHousehold();
  KeyScript keys = OpenSubject(table_, "Household Inventory");
  keys += {"?"};  // F5's code as a typed character
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_FALSE(Shows("records"));
  EXPECT_TRUE(Shows("Record 1 of 20"));
  EXPECT_TRUE(Shows("F5-List"));
}

TEST_F(ListViewRun, AnEmptySubjectSaysSoAndEnterBeeps) {
  WriteHousehold();
  KeyScript keys = {OpenSubject(table_, "Insurance Policies"), {"F5", "Enter"}};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("No records"));
  EXPECT_TRUE(Shows("0 of 0 records"));
  EXPECT_EQ(console().tones().size(), 1u);
  keys += {"Esc"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Record 0 of 0"));
  EXPECT_TRUE(Shows("Insurance Policies"));
}

TEST_F(ListViewRun, ColoursComeFromTheDataWindowsSetUpMonochromeToo) {
  WriteHousehold();
  for (const bool monochrome : {false, true}) {
    UseAdapter(monochrome ? AdapterProfile::Monochrome() : AdapterProfile::VgaColour(25));
    KeyScript keys = OpenList();
    keys += {"Down"};
    ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
    const WindowDescriptor& d = session().descriptor(kDataWindow);
    EXPECT_EQ(Attr(3, 5), d.attr) << monochrome;
    EXPECT_EQ(Attr(4, 5), d.highlight) << "the highlighted row, " << monochrome;
    EXPECT_EQ(Attr(2, 5), d.highlight) << "the highlighted column's title, " << monochrome;
    EXPECT_EQ(Attr(2, 20), d.extra1) << "the other titles, " << monochrome;
    if (monochrome) {
      EXPECT_EQ(d.attr, 0x0F);
      EXPECT_EQ(d.highlight, 0x70);
    }
  }
}

TEST_F(ListViewRun, ATallerScreenShowsMoreRows) {
  WriteHousehold();
  UseAdapter(AdapterProfile::VgaColour(43));
  ASSERT_EQ(Run(OpenList()).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(DataRow(20).substr(1, 14), "Study         ");
  EXPECT_NE(Row(42).find("20 of 20 records"), std::string::npos);
  EXPECT_NE(Row(43).find("Esc-Back"), std::string::npos);
}

// A terminal of 132 columns or more shows the list in the wide text mode, more columns side by
// side, and as many rows as the terminal has; the data window around it stays the 80 x 25
// screen it was, cell for cell.
TEST_F(ListViewRun, AWideTerminalShowsMoreColumnsAndTheDataWindowComesBackWhole) {
  WriteHousehold();
  SetTerminalSize(43, 132);
  KeyScript keys = OpenSubject(table_, "Household Inventory");
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  const std::string data_window = TerminalText();
  ASSERT_EQ(console().Screen().columns(), 80);

  keys += {"F5"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(console().Screen().columns(), 132);
  ASSERT_EQ(console().Screen().rows(), 43);
  // All eight columns side by side, the widest text narrowed as far as that takes.
  EXPECT_EQ(RowBytes(2).substr(1, 130),
            "Location        Item                 Serial Number        Description          "
            "Acquired Acquired From              Cost      Value");
  EXPECT_EQ(DataRow(13).substr(59, 72),
            "Four slice chrome t\xAF 03/15/88 City Electric             45.00      30.00");
  EXPECT_EQ(DataRow(20).substr(1, 21), "Study           Desk ") << "all twenty rows";
  EXPECT_NE(Row(43).find("Esc-Back"), std::string::npos);
  ExpectGoldenScreen("list_view_wide");

  // Sorted and filtered in the wide mode as in the narrow one.
  keys += kToValue;
  keys += {"F5", "F5", "kitchen"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(CellUnder("Value", 1, 11), "     800.00");
  EXPECT_TRUE(Shows("4 of 20 records"));
  EXPECT_NE(RowBytes(40).find("2,095.00   1,480.00"), std::string::npos) << Row(40);

  // Esc: the 80-column data window exactly as it was, on the record of the bar.
  KeyScript back = OpenSubject(table_, "Household Inventory");
  back += {"F5", "Esc"};
  ASSERT_EQ(Run(back).end, ThbEnd::kKeysRanOut);
  EXPECT_EQ(console().Screen().columns(), 80);
  EXPECT_EQ(console().Screen().rows(), 25);
  EXPECT_EQ(TerminalText(), data_window);
}

// A resize while the list is open lays it out for the terminal's new size: wider than 132
// columns the wide mode, narrower the 80-column one, taller more rows, the bar's record and
// column kept in sight.
TEST_F(ListViewRun, AResizeLaysTheListOutForTheNewWidth) {
  WriteHousehold();
  SetTerminalSize(25, 80);
  KeyScript keys = OpenList();
  keys += {"Down", "Down"};
  keys += kToValue;  // the bar on Value, scrolled into sight at 80 columns
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(console().Screen().columns(), 80);
  EXPECT_EQ(RowBytes(2).find("Location"), 1u) << "the first column stays";
  EXPECT_EQ(RowBytes(2).find("Serial"), std::string::npos) << "scrolled: " << RowBytes(2);

  keys += {Resized(43, 140)};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(console().Screen().columns(), 132);
  ASSERT_EQ(console().Screen().rows(), 43);
  EXPECT_EQ(RowBytes(2).substr(1, 21), "Location        Item ") << "scrolled back: all fit";
  EXPECT_NE(RowBytes(2).find("Value"), std::string::npos);
  EXPECT_EQ(Attr(5, 2), session().descriptor(kDataWindow).highlight) << "the bar on row 3";
  EXPECT_EQ(console().view().left(), 4) << "132 columns framed in 140";
  EXPECT_EQ(console().view().top(), 0);

  keys += {Resized(24, 100)};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(console().Screen().columns(), 80);
  ASSERT_EQ(console().Screen().rows(), 25) << "folded on 24 rows";
  EXPECT_NE(RowBytes(2).find("Value"), std::string::npos) << "the bar's column in sight";
  EXPECT_EQ(Attr(5, 2), session().descriptor(kDataWindow).highlight);
  EXPECT_FALSE(console().view().TooSmall(console().Screen()));

  // Taller: the same columns and more rows.
  keys += {Resized(30, 100)};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  ASSERT_EQ(console().Screen().rows(), 30);
  EXPECT_EQ(DataRow(20).substr(1, 14), "Study         ");
  EXPECT_NE(Row(30).find("Esc-Back"), std::string::npos);

  // Below 80 columns the notice, and the list as it was once the terminal is wide again.
  keys += {Resized(25, 79), Resized(25, 80), "Esc"};
  ASSERT_EQ(Run(keys).end, ThbEnd::kKeysRanOut);
  EXPECT_TRUE(Shows("Record 3 of 20"));
}

}  // namespace
}  // namespace thb

#include "fields/choice_list.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

ChoiceEntry Entry(int menu, std::string code, std::string text) {
  ChoiceEntry e;
  e.menu = static_cast<uint8_t>(menu);
  e.code.Assign(code);
  e.text.Assign(text);
  return e;
}

TEST(ChoiceListTest, EntriesListInSlotOrder) {
  ChoiceTable table;
  table.name(3).Assign("Colour");
  table.entry(7) = Entry(3, "B", "Green");
  table.entry(2) = Entry(3, "A", "Red");
  table.entry(40) = Entry(3, "C", "Blue");
  table.entry(5) = Entry(4, "A", "Other menu");
  ChoiceList list = BuildChoiceList(table, 3);
  EXPECT_EQ(list.name, "Colour");
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.entry(1).text.view(), "Red");
  EXPECT_EQ(list.entry(2).text.view(), "Green");
  EXPECT_EQ(list.entry(3).text.view(), "Blue");
  EXPECT_EQ(list.longest_text(), 5u);
}

TEST(ChoiceListTest, MenuNotInUseHasNoEntries) {
  ChoiceTable table;
  table.entry(1) = Entry(2, "A", "Left behind");  // menu 2 has no name
  for (int menu : {0, 2, 13, 255}) {
    ChoiceList list = BuildChoiceList(table, menu);
    EXPECT_TRUE(list.empty()) << menu;
    EXPECT_EQ(list.name, "") << menu;
  }
}

TEST(ChoiceListTest, ADamagedMenuListsTwelveEntriesAtMost) {
  ChoiceTable table;
  table.name(1).Assign("Long");
  for (int s = 1; s <= 30; ++s) table.entry(s) = Entry(1, "A", "Entry " + std::to_string(s));
  ChoiceList list = BuildChoiceList(table, 1);
  ASSERT_EQ(list.count(), kEntriesPerChoiceMenu);
  EXPECT_EQ(list.entry(12).text.view(), "Entry 12");
}

TEST(ChoiceListTest, PopupGeometry) {
  struct Case {
    size_t longest;
    int count;
    int columns;
    int width, height, left;
  };
  const Case cases[] = {
      {20, 3, 80, 28, 5, 48},
      {4, 8, 80, 12, 10, 64},  // never narrower than 12
      {0, 0, 80, 12, 2, 64},
      {5, 12, 80, 13, 14, 63},
  };
  for (const Case& c : cases) {
    WindowDescriptor w;
    w.top = 7;
    WritePopupGeometry(w, c.longest, c.count, c.columns);
    EXPECT_EQ(w.width, c.width) << c.longest;
    EXPECT_EQ(w.height, c.height) << c.count;
    EXPECT_EQ(w.left, c.left) << c.longest;
    EXPECT_EQ(w.top, 7) << "the top row stays as stored";
  }
}

TEST(ChoiceListTest, FundNames) {
  EXPECT_EQ(FundName("MF"), "Mutual Fund    ");
  EXPECT_EQ(FundName("ST"), "Stock          ");
  EXPECT_EQ(FundName("BF"), "Bond Fund      ");
  EXPECT_EQ(FundName("MM"), "Money Market   ");
  EXPECT_EQ(FundName("CD"), "Cert of Deposit");
  for (std::string other : {"", "mf", "M", "MFX", "\x01", "  "}) {
    EXPECT_EQ(FundName(other), std::string(15, ' ')) << other;
  }
}

}  // namespace
}  // namespace thb

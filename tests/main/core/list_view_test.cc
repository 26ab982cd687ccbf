// The list view's parts without a screen: its columns and cells, where the columns stand, the
// orders of its sorts and what its filter keeps and sums.
#include "main/core/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fields/computed_fields.h"
#include "main/core/list_columns.h"
#include "main/core/list_filter.h"
#include "main/core/list_layout.h"
#include "main/core/list_sort.h"
#include "table/default_table.h"
#include "table/record_block.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

constexpr int kHousehold = 2;
constexpr int kInvestments = 10;
constexpr int kEighty = 78;  // the list's cells across an 80-column screen

std::vector<std::string> Titles(const std::vector<ListColumn>& columns) {
  std::vector<std::string> titles;
  for (const ListColumn& c : columns) titles.push_back(c.title);
  return titles;
}

const ListColumn& ColumnOfField(const std::vector<ListColumn>& columns, int j) {
  for (const ListColumn& c : columns)
    if (c.j == j) return c;
  ADD_FAILURE() << "no column for field " << j;
  return columns.front();
}

TEST(ListColumns, DataFieldsUnderTheirTitlesWithoutTheColon) {
  const TableDefinitions table = DefaultTable();
  // Accumulators and subtotals are totals, not values of a record: they are no columns.
  EXPECT_EQ(Titles(ListColumnsOf(table, kHousehold)),
            (std::vector<std::string>{"Location", "Item", "Serial Number", "Description",
                                      "Acquired", "Acquired From", "Cost", "Value"}));
  // Titles lose the blanks that align them in the data window.
  EXPECT_EQ(Titles(ListColumnsOf(table, 0)).front(), "Company");
  EXPECT_EQ(Titles(ListColumnsOf(table, 0))[1], "Policy #");
}

// A subject of every kind of field, one record laid out by field number.
class ListCells : public testing::Test {
 protected:
  ListCells() : table_(DefaultTable()) {
    SubjectDefinition& s = table_.subject(0);
    SubjectBuilder b(s);
    b.Clear();
    b.Add(FieldType::kText, "Name:", 10);
    b.Add(FieldType::kDate, "Bought:", 6);
    b.Add(FieldType::kMonthYear, "Expires:", 4);
    b.Add(FieldType::kNumber, "Count:", 9);
    b.Add(FieldType::kDollar, "Cost:", 10);
    b.Add(FieldType::kPhone, "Phone:", 10);
    b.Add(FieldType::kChoice, "Fund:", 1, 1);
    b.Add(FieldType::kFormula, "Twice:", 1);  // formula slot 1
    table_.formula_table.slot(1).field = 8;
    table_.formula_table.slot(1).text.Assign("F5*2");
  }
  std::string Text(const std::map<int, std::string>& values) const {
    return SubjectBuilder::RecordText(table_.subject(0), values);
  }
  std::string Cell(const std::map<int, std::string>& values, int j) {
    RecordList records;
    records.Append(SubjectBuilder::RecordOf(Text(values)));
    ComputedFields computed(table_, 0, records);
    const std::vector<ListColumn> columns = ListColumnsOf(table_, 0);
    return CellValue(ColumnOfField(columns, j), records[0].text, &computed.Compute(records[0]));
  }

  TableDefinitions table_;
};

TEST_F(ListCells, ShowWhatTheDataWindowShows) {
  const struct {
    int j;
    std::string stored;
    std::string shown;
  } cases[] = {
      {1, "Toaster", "Toaster"},  // the text's trailing blanks are left out
      {2, "123188", "12/31/88"},
      {2, "1231", "12/31/"},  // the literals after the first unfilled cell are not shown
      {3, "0492", "04/92"},
      {4, "5", "005"},  // the number picture's leading zeros
      {4, "12345", "12,345"},
      {5, "12345", "123.45"},
      {5, "", "0.00"},
      {6, "2125551234", "(212) 555-1234"},
      {7, std::string(1, '\3'), "Cert of Deposit"},  // a choice shows its entry's text
      {7, " ", ""},                                  // nothing chosen: the first entry, a blank
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cell({{c.j, c.stored}}, c.j), c.shown)
        << "field " << c.j << " \"" << c.stored << "\"";
  }
  // A formula column shows the result of its formula for this record.
  EXPECT_EQ(Cell({{5, "123456"}}, 8), "2,469.12");
  EXPECT_EQ(Cell({{1, "Toaster"}}, 8), "0.00");
}

TEST(FittedCell, PadsAlignsAndCutsOnlyWithTheMark) {
  const std::string mark(1, kCutMark);
  const struct {
    std::string value;
    int width;
    bool right;
    std::string cell;
  } cases[] = {
      {"Lamp", 6, false, "Lamp  "},
      {"1.25", 6, true, "  1.25"},
      {"Lamp", 4, false, "Lamp"},
      {"Toaster", 4, false, "Toa" + mark},
      {"1,234.00", 5, true, "1,23" + mark},
      {"", 3, false, "   "},
      {"x", 0, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FittedCell(c.value, c.width, c.right), c.cell) << c.value;
}

TEST(ListLayout, EightyColumnsShowTheFirstFourColumnsOfEveryDefaultSubject) {
  const TableDefinitions table = DefaultTable();
  for (int s = 0; s < kDefaultSubjectCount; ++s) {
    const std::vector<ListColumn> columns = ListColumnsOf(table, s);
    const std::vector<int> widths = FittedWidths(columns, kEighty);
    const std::vector<PlacedColumn> placed = PlaceColumns(widths, kEighty, 1);
    const size_t four = std::min<size_t>(4, columns.size());
    ASSERT_GE(placed.size(), four) << table.subject(s).title.view();
    for (size_t i = 0; i < four; ++i) {
      EXPECT_EQ(placed[i].column, i) << table.subject(s).title.view();
      EXPECT_EQ(placed[i].width, widths[i]) << "column " << i << " is not cut further";
      // Each column is at least as wide as the narrowest text column or its whole value.
      EXPECT_GE(placed[i].width, std::min(columns[i].value_width, kNarrowestTextColumn));
    }
    EXPECT_LE(placed.back().left + placed.back().width, kEighty);
  }
}

TEST(ListLayout, AWiderScreenShowsMoreColumns) {
  const TableDefinitions table = DefaultTable();
  const std::vector<ListColumn> columns = ListColumnsOf(table, kHousehold);
  const auto shown = [&](int width) {
    return PlaceColumns(FittedWidths(columns, width), width, 1).size();
  };
  EXPECT_GT(shown(130), shown(kEighty));
  EXPECT_EQ(shown(1000), columns.size());
}

// The wide screen's 130 cells make room for more than the first four columns by narrowing long
// texts, but never below sixteen cells for that: every default subject shows at least as many
// columns as without the narrowing, all of them where narrowing that far makes them fit.
TEST(ListLayout, TheWideScreenNarrowsLongTextsToFitMoreColumns) {
  constexpr int kWide = 130;
  const TableDefinitions table = DefaultTable();
  for (int s = 0; s < kDefaultSubjectCount; ++s) {
    SCOPED_TRACE(std::string(table.subject(s).title.view()));
    const std::vector<ListColumn> columns = ListColumnsOf(table, s);
    const std::vector<int> plain = FittedWidths(columns, kWide);
    const std::vector<int> made = FittedWidths(columns, kWide, columns.size());
    const std::vector<PlacedColumn> placed = PlaceColumns(made, kWide, 1);
    EXPECT_GE(placed.size(), PlaceColumns(plain, kWide, 1).size());
    EXPECT_LE(placed.back().left + placed.back().width, kWide);
    for (size_t i = 0; i < columns.size(); ++i) {
      EXPECT_LE(made[i], columns[i].width);
      if (made[i] < columns[i].width) {
        EXPECT_GE(made[i], 16) << "column " << i;
      }
    }
  }
  // Household Inventory's eight columns all fit, the description giving up four cells.
  const std::vector<ListColumn> household = ListColumnsOf(table, kHousehold);
  const std::vector<int> widths = FittedWidths(household, kWide, household.size());
  EXPECT_EQ(PlaceColumns(widths, kWide, 1).size(), household.size());
  EXPECT_EQ(widths[3], household[3].width - 4);
}

TEST(ListLayout, ScrollingKeepsTheFirstColumnAndBringsTheWantedOneIntoSight) {
  const TableDefinitions table = DefaultTable();
  for (int s : {kHousehold, kInvestments}) {
    const std::vector<int> widths = FittedWidths(ListColumnsOf(table, s), kEighty);
    size_t first = 1;
    // Right from the first column to the last, then Left back again.
    std::vector<size_t> walk;
    for (size_t c = 0; c < widths.size(); ++c) walk.push_back(c);
    for (size_t c = widths.size(); c-- > 0;) walk.push_back(c);
    for (size_t wanted : walk) {
      first = ScrollToShow(widths, kEighty, first, wanted);
      const std::vector<PlacedColumn> placed = PlaceColumns(widths, kEighty, first);
      ASSERT_FALSE(placed.empty());
      EXPECT_EQ(placed.front().column, 0u);
      EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                              [&](const PlacedColumn& p) { return p.column == wanted; }))
          << "subject " << s << ", column " << wanted << " from " << first;
    }
    EXPECT_EQ(first, 1u) << "back at the start, the columns stand as they did";
  }
}

TEST(ListLayout, AColumnWiderThanTheRoomLeftIsShownCut) {
  const std::vector<PlacedColumn> placed = PlaceColumns({10, 40}, 30, 1);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].left, 11);
  EXPECT_EQ(placed[1].width, 19);
}

// The Household Inventory records of the sort and filter tests, by field number.
class ListRecords : public testing::Test {
 protected:
  ListRecords() : table_(DefaultTable()), columns_(ListColumnsOf(table_, kHousehold)) {}
  void Add(const std::map<int, std::string>& values) {
    records_.Append(SubjectBuilder::RecordOf(
        SubjectBuilder::RecordText(table_.subject(kHousehold), values), kHousehold));
  }
  // The values column `j` shows, in the order given.
  std::vector<std::string> Shown(int j, const std::vector<uint32_t>& order) const {
    std::vector<std::string> shown;
    for (uint32_t i : order) {
      shown.push_back(CellValue(ColumnOfField(columns_, j), records_[i].text, nullptr));
    }
    return shown;
  }
  ColumnOrder SortedBy(int j) const {
    return ColumnOrder(ColumnOfField(columns_, j), records_, nullptr);
  }
  FilteredRows Filter(std::string_view text) const {
    return FilterRows(columns_, ShownFieldsOf(table_, kHousehold), records_, nullptr,
                      FoldedCase(text), nullptr);
  }

  TableDefinitions table_;
  std::vector<ListColumn> columns_;
  RecordList records_;
};

using Texts = std::vector<std::string>;

// The rows a filter of every record in stored order kept.
std::vector<uint32_t> KeptRows(const FilteredRows& kept, size_t records) {
  if (!kept.every_row) return kept.rows;
  std::vector<uint32_t> all(records);
  for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

// The rows the list view shows, in its order.
std::vector<uint32_t> Rows(const ListView& view) {
  std::vector<uint32_t> rows;
  for (size_t r = 0; r < view.RowCount(); ++r) rows.push_back(view.Row(r));
  return rows;
}
constexpr int kLocation = 1, kItem = 2, kAcquired = 5, kCost = 7, kValue = 8;

TEST_F(ListRecords, DatesSortInTimeOrderReadingTwoDigitYearsInTheWindow) {
  // A blank date shows its slashes, as the data window shows it.
  for (const char* date : {"010100", "123199", "063069", "010170", "1231", ""}) {
    Add({{kAcquired, date}});
  }
  EXPECT_EQ(Shown(kAcquired, SortedBy(kAcquired).ascending()),
            (Texts{"  /  /", "12/31/", "01/01/70", "12/31/99", "01/01/00", "06/30/69"}));
  EXPECT_EQ(Shown(kAcquired, SortedBy(kAcquired).Descending()),
            (Texts{"06/30/69", "01/01/00", "12/31/99", "01/01/70", "12/31/", "  /  /"}));
}

TEST_F(ListRecords, AmountsSortByValueAndTextsAsFindFoldsThem) {
  Add({{kItem, "lamp"}, {kValue, "900"}});
  Add({{kItem, "Armchair"}, {kValue, "10000"}});
  Add({{kItem, "Zither"}, {kValue, "5"}});
  Add({{kItem, "BOOKCASE"}, {kValue, "9.50"}});  // a typed point stays in the text: 9.50 is 9.50
  EXPECT_EQ(Shown(kValue, SortedBy(kValue).Descending()),
            (Texts{"100.00", "9.50", "9.00", "0.05"}));
  EXPECT_EQ(Shown(kItem, SortedBy(kItem).ascending()),
            (Texts{"Armchair", "BOOKCASE", "lamp", "Zither"}));
}

TEST_F(ListRecords, EqualValuesKeepTheirStoredOrderBothWays) {
  Add({{kLocation, "Hall"}, {kItem, "first"}});
  Add({{kLocation, "Attic"}, {kItem, "second"}});
  Add({{kLocation, "HALL"}, {kItem, "third"}});
  Add({{kLocation, "Attic"}, {kItem, "fourth"}});
  EXPECT_EQ(Shown(kItem, SortedBy(kLocation).ascending()),
            (Texts{"second", "fourth", "first", "third"}));
  EXPECT_EQ(Shown(kItem, SortedBy(kLocation).Descending()),
            (Texts{"first", "third", "second", "fourth"}));
}

TEST_F(ListRecords, TheFilterKeepsTheRecordsThatShowTheTextAndSumsTheirAmounts) {
  Add({{kLocation, "Kitchen"}, {kItem, "Toaster"}, {kCost, "4500"}, {kValue, "3000"}});
  Add({{kLocation, "Hall"}, {kItem, "Kitchen clock"}, {kCost, "10000"}, {kValue, "12000"}});
  Add({{kLocation, "Study"}, {kItem, "Desk"}, {kCost, "200000"}, {kAcquired, "031588"}});
  Add({{kLocation, "KITCHEN"}, {kItem, "Kettle"}, {kCost, "1250"}});
  const struct {
    std::string text;
    std::vector<uint32_t> rows;
    std::string cost, value;
  } cases[] = {
      {"kitchen", {0, 1, 3}, "157.50", "150.00"},  // any column, any case
      {"", {0, 1, 2, 3}, "2,157.50", "150.00"},
      {"2,000", {2}, "2,000.00", "0.00"},  // an amount as it is shown, with its comma
      {"03/15", {2}, "2,000.00", "0.00"},  // a date as it is shown
      {"zebra", {}, "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    const FilteredRows kept = Filter(c.text);
    EXPECT_EQ(KeptRows(kept, records_.size()), c.rows) << c.text;
    EXPECT_EQ(SumShown(kept.sums[kCost - 1]), c.cost) << c.text;
    EXPECT_EQ(SumShown(kept.sums[kValue - 1]), c.value) << c.text;
  }
}

// Sorting the list keeps the rows the filter kept and their sums, in the new order, both ways;
// typing after a sort filters in the sorted order.
TEST_F(ListRecords, SortingKeepsTheFilteredRowsAndTheirSums) {
  Add({{kLocation, "Kitchen"}, {kItem, "Toaster"}, {kValue, "3000"}});
  Add({{kLocation, "Hall"}, {kItem, "Rug"}, {kValue, "320000"}});
  Add({{kLocation, "Kitchen"}, {kItem, "Fridge"}, {kValue, "80000"}});
  Add({{kLocation, "Study"}, {kItem, "Desk"}, {kValue, "350000"}});
  Add({{kLocation, "kitchen"}, {kItem, "Kettle"}, {kValue, "1250"}});
  ListView view(table_, kHousehold, records_);
  const size_t value = kValue - 1;
  const struct {
    std::string filter;
    bool descending;
    std::vector<uint32_t> rows;
    std::string sum;
  } cases[] = {
      {"", false, {4, 0, 2, 1, 3}, "7,542.50"}, {"", true, {3, 1, 2, 0, 4}, "7,542.50"},
      {"kitchen", true, {2, 0, 4}, "842.50"},   {"kitchen", false, {4, 0, 2}, "842.50"},
      {"kitchenx", false, {}, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter + (c.descending ? " descending" : " ascending"));
    view.Filter(c.filter);
    view.SortBy(value, c.descending);
    EXPECT_EQ(Rows(view), c.rows);
    EXPECT_EQ(SumShown(view.shown.sums[value]), c.sum);
    EXPECT_EQ(view.highlight, 0u);
  }
  // A letter typed after the sort keeps the sorted order.
  view.Filter("");
  view.SortBy(value, true);
  view.Filter("k");
  EXPECT_EQ(Rows(view), (std::vector<uint32_t>{3, 2, 0, 4})) << "Desk shows a k too";
}

TEST_F(ListRecords, AnAmountIsReadAsThePictureReadsIt) {
  const struct {
    std::string stored;
    long double hundredths;
  } cases[] = {{"1250", 1250}, {"12.50", 1250}, {"12.5", 125}, {"", 0},
               {"-500", -500}, {"12a", 0},      {"--5", 0}};
  for (const auto& c : cases) {
    records_ = RecordList();
    Add({{kCost, c.stored}});
    EXPECT_EQ(AmountOf(columns_[kCost - 1], records_[0].text, nullptr), c.hundredths) << c.stored;
  }
}

// A list as a load and the subject's opening leave it: its records viewed where the block of
// the file holds them, among another subject's, in a list order that jumps about the block, and
// a few changed since (held by the list itself). The walks over it read the records in the
// order they lie in memory and in parts; whatever the order and the parts, the filter keeps the
// same rows with the same sums and a column's sort gives the same order, as one walk in the
// list's order gives them.
class ListWalks : public testing::Test {
 protected:
  static constexpr int kOther = 3;

  ListWalks() : table_(DefaultTable()), columns_(ListColumnsOf(table_, kHousehold)) {}

  // One record of the subject for each entry of `values`, each followed in the block by one of
  // another subject; the list views them in a scrambled order, and every seventh is changed.
  void Make(const std::vector<std::map<int, std::string>>& values) {
    const size_t n = values.size();
    records_ = RecordList();
    block_ = std::make_shared<RecordBlock>(2 * n * Record::kSize, 0);
    for (const auto& record : values) {
      SubjectBuilder::RecordOf(SubjectBuilder::RecordText(table_.subject(kHousehold), record),
                               kHousehold)
          .EncodeTo(block_->free_space());
      block_->Filled(Record::kSize);
      SubjectBuilder::RecordOf("other", kOther).EncodeTo(block_->free_space());
      block_->Filled(Record::kSize);
    }
    records_.ViewIn(block_);
    for (size_t i = 0; i < n; ++i) records_.AppendViewed(2 * ((i * 7 + 3) % n) * Record::kSize);
    for (size_t i = 0; i < n; i += 7) records_[i].subject = kHousehold;  // now the list's own
    const RecordList& read_only = records_;
    reading_ = read_only.PlacesInMemoryOrder();
  }

  // The walks to compare with one walk in the list's order.
  std::vector<std::pair<std::string, RecordWalk>> Walks() const {
    std::vector<std::pair<std::string, RecordWalk>> walks;
    for (size_t parts : {1, 2, 3, 7}) {
      walks.emplace_back("memory order, parts " + std::to_string(parts),
                         RecordWalk{reading_, parts});
    }
    walks.emplace_back("list order, parts 3", RecordWalk{{}, 3});
    return walks;
  }

  const ListColumn& Column(int j) const { return ColumnOfField(columns_, j); }

  FilteredRows Filter(const std::vector<uint32_t>* from, std::string_view text,
                      RecordWalk walk) const {
    return FilterRows(columns_, ShownFieldsOf(table_, kHousehold), records_, from, FoldedCase(text),
                      nullptr, walk);
  }

  TableDefinitions table_;
  std::vector<ListColumn> columns_;
  std::shared_ptr<RecordBlock> block_;
  RecordList records_;
  std::vector<uint32_t> reading_;
};

// Values with many ties and a few that read as nothing, for 61 records (a prime: no number of
// parts divides them evenly).
std::vector<std::map<int, std::string>> TiedHousehold() {
  const std::vector<std::string> items = {"Lamp", "lamp", "Kitchen clock", "Desk",
                                          "",     "LAMP", "Kettle"};
  const std::vector<std::string> values = {"",    "0",          "-0",    "500", "12.50",
                                           "12a", "9999999999", "-1250", "500"};
  const std::vector<std::string> dates = {"123188", "010100", "", "1231", "063069", "123188"};
  std::vector<std::map<int, std::string>> records;
  for (size_t i = 0; i < 61; ++i) {
    records.push_back({{kItem, items[i * 5 % items.size()]},
                       {kValue, values[i * 4 % values.size()]},
                       {kCost, std::to_string(i * 37 % 11 * 125)},
                       {kAcquired, dates[i * 3 % dates.size()]}});
  }
  return records;
}

TEST_F(ListWalks, MemoryOrderReadsEveryPlaceOnceAndNotInListOrder) {
  Make(TiedHousehold());
  std::vector<uint32_t> sorted = reading_;
  std::sort(sorted.begin(), sorted.end());
  std::vector<uint32_t> all(records_.size());
  for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
  EXPECT_EQ(sorted, all);
  EXPECT_NE(reading_, all) << "the test's list order must jump about the block";
}

TEST_F(ListWalks, TheFilterKeepsAndSumsTheSameWhateverTheWalk) {
  Make(TiedHousehold());
  const std::vector<uint32_t> by_value =
      ColumnOrder(Column(kValue), records_, nullptr).Descending();
  for (const std::vector<uint32_t>* from :
       {static_cast<const std::vector<uint32_t>*>(nullptr), &by_value}) {
    for (const std::string text : {"", "k", "lamp", "12", "0", "/", "zebra"}) {
      SCOPED_TRACE("\"" + text + (from == nullptr ? "\" in stored order" : "\" by value"));
      const FilteredRows one = Filter(from, text, {});
      EXPECT_EQ(one.every_row, text.empty());
      for (const auto& [name, walk] : Walks()) {
        const FilteredRows kept = Filter(from, text, walk);
        EXPECT_EQ(kept.every_row, one.every_row) << name;
        EXPECT_EQ(kept.rows, one.rows) << name;
        EXPECT_EQ(kept.sums, one.sums) << name;
      }
    }
  }
  // A letter typed after another filters the rows kept, in their order.
  const FilteredRows k = Filter(&by_value, "k", {});
  ASSERT_FALSE(k.rows.empty());
  for (const auto& [name, walk] : Walks()) {
    EXPECT_EQ(Filter(&k.rows, "ke", walk).rows, Filter(&k.rows, "ke", {}).rows) << name;
  }
}

TEST_F(ListWalks, AColumnSortsTheSameWhateverTheWalk) {
  Make(TiedHousehold());
  for (int j : {kItem, kAcquired, kValue, kCost}) {
    SCOPED_TRACE("field " + std::to_string(j));
    const ColumnOrder one(Column(j), records_, nullptr);
    for (const auto& [name, walk] : Walks()) {
      const ColumnOrder order(Column(j), records_, nullptr, walk);
      EXPECT_EQ(order.ascending(), one.ascending()) << name;
      EXPECT_EQ(order.Descending(), one.Descending()) << name;
    }
  }
  // All values equal: the stored order both ways.
  Make(std::vector<std::map<int, std::string>>(40, {{kValue, "500"}}));
  std::vector<uint32_t> stored(40);
  for (uint32_t i = 0; i < stored.size(); ++i) stored[i] = i;
  const ColumnOrder equal(Column(kValue), records_, nullptr, {reading_, 7});
  EXPECT_EQ(equal.ascending(), stored);
  EXPECT_EQ(equal.Descending(), stored);
}

// Amounts so large that their sums round: the parts' sums would add up to another total than
// the one the records give one after the other, so they are summed in stored order, as before.
TEST(ListWalksOfHugeAmounts, SumInStoredOrderWhereTheyWouldRound) {
  TableDefinitions table = DefaultTable();
  SubjectBuilder builder(table.subject(0));
  builder.Clear();
  builder.Add(FieldType::kText, "Name:", 10);
  builder.Add(FieldType::kDollar, "Amount:", 19);
  const std::vector<ListColumn> columns = ListColumnsOf(table, 0);
  RecordList records;
  for (size_t i = 0; i < 40; ++i) {
    const std::string amount = i % 3 == 0 ? "9223372036854775807" : std::to_string(i % 5);
    records.Append(
        SubjectBuilder::RecordOf(SubjectBuilder::RecordText(table.subject(0), {{2, amount}})));
  }
  long double in_stored_order = 0;
  for (const Record& record : records) {
    in_stored_order += AmountOf(columns[1], record.text, nullptr);
  }
  std::vector<uint32_t> backwards(records.size());
  for (uint32_t i = 0; i < backwards.size(); ++i) {
    backwards[i] = static_cast<uint32_t>(records.size() - 1 - i);
  }
  for (size_t parts : {1, 2, 3, 7}) {
    const FilteredRows kept = FilterRows(columns, ShownFieldsOf(table, 0), records, nullptr, "",
                                         nullptr, {backwards, parts});
    EXPECT_EQ(kept.sums[1], in_stored_order) << "parts " << parts;
  }
}

TEST(SumShown, NeverLosesADigit) {
  const struct {
    long double hundredths;
    std::string shown;
  } cases[] = {{0, "0.00"},
               {5, "0.05"},
               {123456, "1,234.56"},
               {-123456, "-1,234.56"},
               {99999999999999999.0L, "999,999,999,999,999.99"}};
  for (const auto& c : cases) EXPECT_EQ(SumShown(c.hundredths), c.shown);
}

}  // namespace
}  // namespace thb

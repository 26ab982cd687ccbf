// thbtool report: the text of a crafted table whole, the layout's wrapping and pages, wrong
// calls, the files it writes (their permissions, no OUT.tmp left), the PDF read back by
// poppler, and the HTML printed by a real headless browser to the same pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fields/subject_totals.h"
#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tests/tools/all_types_table.h"
#include "tests/tools/tool_fixture.h"
#include "tools/commands.h"
#include "tools/report_table.h"

namespace thb {
namespace {

std::string Output(const std::string& command) {
  std::string text;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
    ::pclose(p);
  }
  return text;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

int PdfPages(const std::string& pdf) {
  const std::string info = Output("pdfinfo '" + pdf + "' 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A record of Household Inventory: room, item, description, cost and value as typed.
Record Item(const std::string& room, const std::string& item, const std::string& description,
            const std::string& cost, const std::string& value) {
  std::string text(kRecordTextCapacity, ' ');
  text.replace(0, room.size(), room);
  text.replace(15, item.size(), item);
  text.replace(55, description.size(), description);
  text.replace(131 - cost.size(), cost.size(), cost);
  text.replace(141 - value.size(), value.size(), value);
  return testing::MakeRecord(2, text);
}

class ReportTest : public testing::ToolFixture {
 protected:
  void Save(const TableDefinitions& definitions, const std::vector<Record>& records) {
    TableState state;
    state.definitions = definitions;
    PrepareListsAndRoutines(state);
    for (const Record& record : records) {
      state.context.subject = record.subject;
      AppendRecord(state, record);
    }
    ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
  }

  // Twenty items in four rooms; `per_room` more make a report of several pages.
  void SaveInventory(int per_room = 5) {
    std::vector<Record> records;
    const char* rooms[] = {"Kitchen", "Living Room", "Bedroom", "Garage"};
    int n = 0;
    for (const char* room : rooms) {
      for (int i = 0; i < per_room; ++i) {
        ++n;
        records.push_back(Item(room, "Item " + std::to_string(n),
                               "Described at length " + std::to_string(n),
                               std::to_string(1000 * n + 99), std::to_string(700 * n)));
      }
    }
    Save(DefaultTable(), records);
  }
};

// The all-types subject: a choice shown as its entry's text, a date with its slashes, a whole
// number grouped, dollars in full, the formula computed; grouped by the choice, sorted by cost.
TEST_F(ReportTest, TheTextOfACraftedTableIsWhatTheDataWindowShows) {
  const auto record = [](const std::string& item, const std::string& date, const std::string& count,
                         const std::string& cost, char type) {
    std::string text(kRecordTextCapacity, ' ');
    text.replace(0, item.size(), item);
    text.replace(20, date.size(), date);
    text.replace(36 - count.size(), count.size(), count);
    text.replace(46 - cost.size(), cost.size(), cost);
    text[56] = type;
    return testing::MakeRecord(testing::kAllTypesSubject, text);
  };
  Save(testing::AllTypesTable(),
       {record("Ring", "123188", "2", "125050", 2), record("Clock", "010570", "1000", "5000", 3),
        record("Vase", "0229", "", "300099999", 2)});
  ASSERT_EQ(Run({"report", Fil(), "--subject", "everything & more", "--columns",
                 "Item,Type,Acquired,Count,Cost,Worth", "--group", "type", "--sort", "Cost",
                 "--today", "2027-01-04", "--text"}),
            kToolOk)
      << err_.str();
  EXPECT_EQ(out_.str(),
            "Everything & More                                January 4, 2027\n"
            "THBTable.FIL\n"
            "\n"
            "Item   Type             Acquired  Count          Cost      Worth\n"
            "-----  ---------------  --------  -----  ------------  ---------\n"
            "Ring   Bond Fund        12/31/88      2      1,250.50   5,503.30\n"
            "Vase   Bond Fund        02/29/           3,000,999.99   3,002.30\n"
            "                                  -----  ------------  ---------\n"
            "Sub-total Bond Fund (2 records)       2  3,002,250.49   8,505.60\n"
            "\n"
            "Clock  Cert of Deposit  01/05/70  1,000         50.00  53,002.30\n"
            "                                  -----  ------------  ---------\n"
            "Sub-total Cert of Deposit (1 record)\n"
            "                                  1,000         50.00  53,002.30\n"
            "\n"
            "                                  =====  ============  =========\n"
            "Total (3 records)                 1,002  3,002,300.49  61,507.90\n"
            "\n"
            "                          Page 1 of 1\n");
}

TEST(ReportLayoutTest, LongTextsWrapWithinTheirColumnAndAmountsStayWhole) {
  ReportTable table;
  table.title = "Things";
  table.columns = {{1, 4, "Description", false}, {2, 8, "Cost", true}};
  table.rows = {
      {ReportRow::Kind::kItem, "", {"a long text that wraps at its blanks", "1,234,567.89"}},
      {ReportRow::Kind::kTotal, "Total (1 record)", {"", "1,234,567.89"}}};
  // A sheet 40 characters wide, whatever the orientation.
  const double width = 2 * kReportMarginPoints + 40 * kReportFontPoints * kReportAdvance;
  const ReportPages pages = LayOutReport(table, {"T.FIL", "May 1, 2027"}, {"Test", width, width});
  EXPECT_EQ(ReportText(pages),
            "Things                       May 1, 2027\n"
            "T.FIL\n"
            "\n"
            "Description                         Cost\n"
            "--------------------------  ------------\n"
            "a long text that wraps at   1,234,567.89\n"
            "its blanks\n"
            "                            ============\n"
            "Total (1 record)            1,234,567.89\n"
            "\n"
            "              Page 1 of 1\n");
}

// Amounts are never narrowed: columns that cannot fit even a landscape sheet say so, and the
// command refuses to put them on paper.
TEST(ReportLayoutTest, AmountsTooWideForTheSheetDoNotFit) {
  ReportTable table;
  table.title = "Sums";
  table.columns = {{1, 8, "Cost", true}, {2, 8, "Value", true}};
  table.rows = {{ReportRow::Kind::kItem, "", {"1,234,567.89", "9,876,543.21"}},
                {ReportRow::Kind::kTotal, "Total (1 record)", {"1,234,567.89", "9,876,543.21"}}};
  const double width = 2 * kReportMarginPoints + 20 * kReportFontPoints * kReportAdvance;
  const ReportPages pages = LayOutReport(table, {"T.FIL", "May 1, 2027"}, {"Test", width, width});
  EXPECT_FALSE(pages.fits);
  EXPECT_EQ(pages.line_width, 26u);
  // In CSV the totals' label gets a column of its own before an amount.
  EXPECT_EQ(ReportCsv(table),
            ",Cost,Value\r\n,1234567.89,9876543.21\r\nTotal (1 record),1234567.89,9876543.21\r\n");
}

// The grand totals are the sums the subject's accumulators show (Total Cost, Total Value), and
// each room's sub-total those of its subtotal fields (Cost by Room, Value by Room).
TEST_F(ReportTest, GroupedTotalsAreTheSubjectsOwnTotals) {
  SaveInventory();
  ASSERT_EQ(Run({"report", Fil(), "--subject", "Household Inventory", "--group", "Location",
                 "--csv", dir_.File("r.csv")}),
            kToolOk)
      << err_.str();
  const std::string csv = Output("cat '" + dir_.File("r.csv") + "'");
  TableState state;
  ASSERT_TRUE(LoadTable(fs_, dir_.path(), state).ok());
  const SubjectTotals totals(state.definitions.subject(2), *state.list(2));
  // Costs n * 10 + .99 and values n * 7 for items 1..20; Kitchen holds items 1..5.
  EXPECT_DOUBLE_EQ(totals.Total(9, ""), 2119.80);   // Total Cost
  EXPECT_DOUBLE_EQ(totals.Total(10, ""), 1470.00);  // Total Value
  EXPECT_NE(csv.find("\nTotal (20 records),,,,,,2119.80,1470.00\r\n"), std::string::npos) << csv;
  EXPECT_NEAR(totals.Total(11, "Kitchen        "), 154.95, 1e-9);  // Cost by Room
  EXPECT_NEAR(totals.Total(12, "Kitchen        "), 105.00, 1e-9);
  EXPECT_NE(csv.find("\nSub-total Kitchen (5 records),,,,,,154.95,105.00\r\n"), std::string::npos)
      << csv;
  EXPECT_EQ(Count(csv, "Sub-total "), 4u);
  EXPECT_EQ(Count(csv, "Item "), 20u);
}

TEST_F(ReportTest, WrongSubjectsFieldsAndFormsAreRefusedWithTheirReason) {
  SaveInventory();
  struct Case {
    CommandArgs args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--subject", "Garden"}, "no subject"},
      {{"--subject", "2", "--columns", "Item,Colour"}, "has no field \"Colour\""},
      {{"--subject", "2", "--columns", "Item,item"}, "named twice"},
      {{"--subject", "2", "--group", "Total Cost"}, "is a total"},
      {{"--subject", "2", "--sort", "Weight"}, "has no field \"Weight\""},
      {{"--subject", "2", "--paper", "A5"}, "A4 or Letter"},
      {{"--subject", "2", "--today", "2027-02-30"}, "YYYY-MM-DD"},
      {{"--subject", "2", "--pdf", "a.pdf", "--html", "a.html"}, "exclude each other"},
      {{}, "name the subject"},
  };
  for (const Case& c : cases) {
    CommandArgs args = {"report", Fil()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), kToolFailed) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "") << c.message;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("a.pdf")));
}

// A private table gives a private report; the file goes through OUT.tmp, which is not left.
TEST_F(ReportTest, AFileIsMadeWithTheTablesPermissions) {
  SaveInventory();
  ASSERT_EQ(::chmod(Fil().c_str(), 0600), 0);
  ::umask(022);
  for (const char* form : {"--csv", "--html"}) {
    const std::string out = dir_.File(std::string("r") + form);
    ASSERT_EQ(Run({"report", Fil(), "--subject", "2", form, out}), kToolOk) << err_.str();
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << form;
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
  }
}

TEST_F(ReportTest, APdfHasEveryItemItsPagesNumberedAndItsFontEmbedded) {
  SaveInventory(30);  // 120 items: more than a page
  const std::string pdf = dir_.File("r.pdf");
  ASSERT_EQ(Run({"report", Fil(), "--subject", "2", "--group", "Location", "--today", "2027-01-04",
                 "--paper", "Letter", "--pdf", pdf}),
            kToolOk)
      << err_.str();
  const int pages = PdfPages(pdf);
  ASSERT_GT(pages, 1);
  const std::string text = Output("pdftotext -layout '" + pdf + "' -");
  for (int n = 1; n <= 120; ++n) {
    EXPECT_EQ(Count(text, "Item " + std::to_string(n) + " "), 1u) << n;
  }
  for (int p = 1; p <= pages; ++p) {
    EXPECT_EQ(Count(text, "Page " + std::to_string(p) + " of " + std::to_string(pages)), 1u);
  }
  EXPECT_EQ(Count(text, "January 4, 2027"), static_cast<size_t>(pages));
  EXPECT_EQ(Count(text, "Sub-total "), 4u);
  EXPECT_NE(text.find("Total (120 records)"), std::string::npos);
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("612 x 792"), std::string::npos);
  const std::string fonts = Output("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_EQ(Count(fonts, " yes yes yes "), Count(fonts, "DejaVuSansMono")) << fonts;
}

// The HTML printed by a real browser: as many pages as the PDF, every item and total on them.
TEST_F(ReportTest, TheHtmlPrintsInABrowserToThePagesOfThePdf) {
  std::string browser;
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    if (Output(std::string("command -v ") + name + " 2>/dev/null").size() > 0) {
      browser = name;
      break;
    }
  }
  if (browser.empty()) GTEST_SKIP() << "no chromium installed: the HTML is not printed";
  SaveInventory(30);
  const std::string html = dir_.File("r.html");
  const std::string pdf = dir_.File("r.pdf");
  ASSERT_EQ(Run({"report", Fil(), "--subject", "2", "--group", "Location", "--html", html}),
            kToolOk);
  ASSERT_EQ(Run({"report", Fil(), "--subject", "2", "--group", "Location", "--pdf", pdf}), kToolOk);
  const std::string flags =
      std::string(::geteuid() == 0 ? " --no-sandbox" : "") +
      " --headless --disable-gpu --no-first-run --disable-background-networking"
      " --disable-component-update --disable-sync --no-pdf-header-footer --user-data-dir='" +
      dir_.File("browser") + "' ";
  const std::string printed = dir_.File("printed.pdf");
  const std::string shot = dir_.File("shot.png");
  Output(browser + flags + "--print-to-pdf='" + printed + "' 'file://" + html + "' 2>/dev/null");
  Output(browser + flags + "--window-size=1200,900 --screenshot='" + shot + "' 'file://" + html +
         "' 2>/dev/null");
  ASSERT_GT(PdfPages(printed), 1);
  EXPECT_EQ(PdfPages(printed), PdfPages(pdf));
  const std::string text = Output("pdftotext -layout '" + printed + "' -");
  for (int n = 1; n <= 120; ++n) {
    EXPECT_EQ(Count(text, "Item " + std::to_string(n) + " "), 1u) << n;
  }
  EXPECT_EQ(Count(text, "Sub-total "), 4u);
  EXPECT_NE(text.find("Total (120 records)"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace
}  // namespace thb

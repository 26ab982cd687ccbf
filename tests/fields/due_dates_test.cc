// Which dates are due dates and what is due: titles in any letter case, fields named and turned
// off, month-years due at their month's end, soonest first, overdue ones counted.
#include "fields/due_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/default_table.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

TEST(DueDatesTest, TitlesThatSayADateEndsSomething) {
  const struct {
    const char* title;
    bool due;
  } cases[] = {
      {" Date Expires:", true},   {"Expires:", true},
      {"EXPIRATION", true},       {"expiry date", true},
      {"Renewal:", true},         {"Due", true},
      {"Payment due:", true},     {"Warranty Ends:", true},
      {"warranty", true},         {"Acquired:", false},
      {"Date Deposited:", false}, {"Residue", false},
      {"Renewals", false},        {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleSaysDue(c.title), c.due) << c.title;
}

class DueTableTest : public ::testing::Test {
 protected:
  DueTableTest() {
    state_.definitions = DefaultTable();
    PrepareListsAndRoutines(state_);
  }
  // A policy of subject 0: company and its expiry date's digits.
  void Policy(const std::string& company, const std::string& expires) {
    std::string text(kRecordTextCapacity, ' ');
    text.replace(0, company.size(), company);
    text.replace(66, expires.size(), expires);
    Add(0, text);
  }
  // A card of subject 3: number and its month-year's digits.
  void Card(const std::string& number, const std::string& expires) {
    std::string text(kRecordTextCapacity, ' ');
    text.replace(0, number.size(), number);
    text.replace(45, expires.size(), expires);
    Add(3, text);
  }
  void Add(int subject, const std::string& text) {
    state_.context.subject = subject;
    AppendRecord(state_, testing::MakeRecord(static_cast<uint8_t>(subject), text));
  }
  std::vector<DueDate> Due(const CalendarDay& today, const DueFieldChoice& choice = {}) {
    std::string error;
    const std::optional<std::vector<DueDate>> dates = FindDueDates(state_, choice, today, &error);
    EXPECT_TRUE(dates.has_value()) << error;
    return dates.value_or(std::vector<DueDate>());
  }
  TableState state_;
};

TEST_F(DueTableTest, PoliciesAndCardsComeSoonestFirstWithTheirDaysFromToday) {
  Policy("Beta Mutual", "021327");     // in 40 days
  Policy("Acme Insurance", "011427");  // in 10 days
  Policy("Old Life", "063088");        // 1988: long overdue
  Policy("Unfilled", "0614");          // no year: no day
  Card("4111 1111", "0127");           // this month: due on its last day
  const std::vector<DueDate> dates = Due({2027, 1, 4});
  ASSERT_EQ(dates.size(), 4u);
  EXPECT_EQ(dates[0].first_field, "Old Life");
  EXPECT_EQ(dates[1].first_field, "Acme Insurance");
  EXPECT_EQ(dates[1].days_from_today, 10);
  EXPECT_EQ(dates[1].field_title, "Date Expires");
  EXPECT_EQ(dates[1].shown_date, "01/14/27");
  EXPECT_EQ(dates[1].record, 1u);  // the data window sorts Acme first
  EXPECT_EQ(dates[2].first_field, "4111 1111");
  EXPECT_EQ(dates[2].day, (CalendarDay{2027, 1, 31}));
  EXPECT_EQ(dates[2].days_from_today, 27);
  EXPECT_EQ(dates[2].shown_date, "01/27");
  EXPECT_EQ(dates[3].days_from_today, 40);
  EXPECT_EQ(DueWithin(dates, 30).size(), 3u);
  EXPECT_EQ(CountDueWithin(state_, {2027, 1, 4}, 30), 3u);
  EXPECT_EQ(CountDueWithin(state_, {2027, 1, 4}, 40), 4u);
}

TEST_F(DueTableTest, LeapDaysAndTheYearWindowCountTheRightDays) {
  Policy("Leap", "022928");  // 2028-02-29
  Card("Turn", "0269");      // 2069-02-28: the window's last year of the 2000s
  Card("Old", "0270");       // 1970-02-28
  const std::vector<DueDate> dates = Due({2028, 2, 28});
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates[0].first_field, "Old");
  EXPECT_EQ(dates[1].first_field, "Leap");
  EXPECT_EQ(dates[1].days_from_today, 1);
  EXPECT_EQ(dates[2].day, (CalendarDay{2069, 2, 28}));
}

TEST_F(DueTableTest, OtherFieldsAreNamedAndAnyTurnedOff) {
  std::string deposit(kRecordTextCapacity, ' ');
  deposit.replace(0, 5, "Chase");
  deposit.replace(30, 6, "010527");  // Date Deposited of subject 5
  Add(5, deposit);
  Card("4111", "0127");
  EXPECT_EQ(Due({2027, 1, 4}).size(), 1u);
  const std::vector<DueDate> named = Due({2027, 1, 4}, {{"date deposited"}, {}});
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0].first_field, "Chase");
  EXPECT_EQ(named[0].days_from_today, 1);
  EXPECT_EQ(Due({2027, 1, 4}, {{"Date Deposited:"}, {"EXPIRES"}}).size(), 1u);
  std::string error;
  EXPECT_FALSE(FindDueDates(state_, {{"Company"}, {}}, {2027, 1, 4}, &error));  // no date field
  EXPECT_NE(error.find("no subject has a date field \"Company\""), std::string::npos) << error;
  EXPECT_FALSE(FindDueDates(state_, {{}, {"Colour"}}, {2027, 1, 4}, &error));
  EXPECT_NE(error.find("\"Colour\""), std::string::npos) << error;
}

TEST(DueDatesTest, WhenSaysHowFarInWords) {
  EXPECT_EQ(WhenDue(0), "today");
  EXPECT_EQ(WhenDue(1), "in 1 day");
  EXPECT_EQ(WhenDue(12), "in 12 days");
  EXPECT_EQ(WhenDue(-1), "1 day ago");
  EXPECT_EQ(WhenDue(-3), "3 days ago");
}

}  // namespace
}  // namespace thb

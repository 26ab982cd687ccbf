// thbtool due and the .ics export: a table with policies expiring in 10 and 40 days and a card
// expiring this month lists the first policy and the card, exits 1, and gives three events with
// alarms, read back with libical; a table with none exits 0; every format.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "table/default_table.h"
#include "table/table_file.h"
#include "tests/table/table_test_util.h"
#include "tests/tools/tool_fixture.h"
#include "tools/commands.h"

namespace thb {
namespace {

class DueCommandTest : public testing::ToolFixture {
 protected:
  // Acme's policy expires in 10 days, Beta's in 40, the card at the end of this month, as of
  // 2027-01-04; `acme_expires` moves Acme's date (a renewal).
  void Save(bool with_dates, const std::string& acme_expires = "011427") {
    TableState state;
    state.definitions = DefaultTable();
    PrepareListsAndRoutines(state);
    const auto add = [&](int subject, std::vector<std::pair<size_t, std::string>> parts) {
      std::string text(kRecordTextCapacity, ' ');
      for (const auto& [at, value] : parts) text.replace(at, value.size(), value);
      state.context.subject = subject;
      AppendRecord(state, testing::MakeRecord(static_cast<uint8_t>(subject), text));
    };
    add(0, {{0, "Acme Insurance"}, {66, with_dates ? acme_expires : ""}});
    add(0, {{0, "Beta Mutual"}, {66, with_dates ? "021327" : ""}});
    add(3, {{0, "4111 1111"}, {45, with_dates ? "0127" : ""}});
    ASSERT_TRUE(SaveTable(fs_, dir_.path(), state).ok());
  }

  // The events of a calendar file as libical reads them: UID, summary, start, alarm trigger.
  struct Event {
    std::string uid;
    std::string summary;
    std::string start;
    int alarm_days_before = 0;
  };
  static std::vector<Event> Events(const std::string& ics) {
    std::vector<Event> events;
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    EXPECT_NE(calendar, nullptr);
    if (calendar == nullptr) return events;
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      Event event;
      event.uid = icalcomponent_get_uid(e);
      event.summary = icalcomponent_get_summary(e);
      const icaltimetype start = icalcomponent_get_dtstart(e);
      EXPECT_TRUE(start.is_date) << event.summary;
      char day[16];
      std::snprintf(day, sizeof day, "%04d-%02d-%02d", start.year, start.month, start.day);
      event.start = day;
      if (icalcomponent* alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
        const icaltriggertype trigger = icalproperty_get_trigger(
            icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
        event.alarm_days_before = -icaldurationtype_as_int(trigger.duration) / 86400;
      }
      events.push_back(event);
    }
    icalcomponent_free(calendar);
    icaltimezone_free_builtin_timezones();
    icalmemory_free_ring();
    return events;
  }
};

TEST_F(DueCommandTest, WhatIsDueWithinThirtyDaysInEveryFormat) {
  Save(true);
  const CommandArgs due = {"due", Fil(), "--today", "2027-01-04"};
  const struct {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{},
       "Insurance Policies     Acme Insurance  Date Expires  01/14/27  in 10 days\n"
       "Credit Card Inventory  4111 1111       Expires       01/27     in 27 days\n"},
      {{"--format", "csv"},
       "Subject,Record,First Field,Field,Date,Day,Days,When\r\n"
       "Insurance Policies,1,Acme Insurance,Date Expires,01/14/27,2027-01-14,10,in 10 days\r\n"
       "Credit Card Inventory,1,4111 1111,Expires,01/27,2027-01-31,27,in 27 days\r\n"},
      {{"--format", "json"},
       "{\n  \"today\": \"2027-01-04\",\n  \"within\": 30,\n  \"due\": [\n"
       "    {\"subject\": \"Insurance Policies\", \"record\": 1, \"first_field\": \"Acme "
       "Insurance\", \"field\": \"Date Expires\", \"date\": \"01/14/27\", \"day\": "
       "\"2027-01-14\", \"days\": 10, \"when\": \"in 10 days\"},\n"
       "    {\"subject\": \"Credit Card Inventory\", \"record\": 1, \"first_field\": \"4111 "
       "1111\", \"field\": \"Expires\", \"date\": \"01/27\", \"day\": \"2027-01-31\", \"days\": "
       "27, \"when\": \"in 27 days\"}\n  ]\n}\n"},
      {{"--within", "10"},
       "Insurance Policies  Acme Insurance  Date Expires  01/14/27  in 10 days\n"},
      {{"--today", "2027-01-24", "--within", "0"},
       "Insurance Policies  Acme Insurance  Date Expires  01/14/27  10 days ago\n"},
      {{"--no-field", "Expires", "--within", "60"},
       "Insurance Policies  Acme Insurance  Date Expires  01/14/27  in 10 days\n"
       "Insurance Policies  Beta Mutual     Date Expires  02/13/27  in 40 days\n"},
  };
  for (const auto& c : cases) {
    CommandArgs args = due;
    args.insert(args.end(), c.options.begin(), c.options.end());
    if (c.options.size() > 1 && c.options[0] == "--today")
      args.erase(args.begin() + 2, args.begin() + 4);
    EXPECT_EQ(Run(args), kToolFindings) << err_.str();
    EXPECT_EQ(out_.str(), c.out);
  }
}

// A due date filled in that names no day (month 13, digits missing) is never due: it is named
// on the error stream, so a renewal is not missed unseen; a blank one says nothing.
TEST_F(DueCommandTest, ADateThatNamesNoDayIsNamedNotPassedOver) {
  Save(true, "134527");
  EXPECT_EQ(Run({"due", Fil(), "--today", "2027-01-04"}), kToolFindings);
  EXPECT_EQ(out_.str(), "Credit Card Inventory  4111 1111  Expires  01/27  in 27 days\n");
  EXPECT_EQ(err_.str(),
            "thbtool due: Insurance Policies, record 1 (Acme Insurance): Date Expires 13/45/27 "
            "is no day of the calendar; it is not watched\n");
  Save(true, "0630  ");
  EXPECT_EQ(Run({"due", Fil(), "--today", "2027-01-04", "--format", "csv"}), kToolFindings);
  EXPECT_NE(err_.str().find("Date Expires 06/30/ is no day"), std::string::npos) << err_.str();
  Save(false);
  EXPECT_EQ(Run({"due", Fil(), "--today", "2027-01-04"}), kToolOk);
  EXPECT_EQ(err_.str(), "");
}

TEST_F(DueCommandTest, NothingDueExitsZeroAndWrongCallsTwo) {
  Save(false);
  EXPECT_EQ(Run({"due", Fil(), "--today", "2027-01-04"}), kToolOk);
  EXPECT_EQ(out_.str(), "nothing due within 30 days\n");
  EXPECT_EQ(Run({"due", Fil(), "--format", "json", "--today", "2027-01-04"}), kToolOk);
  EXPECT_NE(out_.str().find("\"due\": []"), std::string::npos) << out_.str();
  for (const CommandArgs& wrong : std::vector<CommandArgs>{
           {"due", Fil(), "--within", "-3"},
           {"due", Fil(), "--within", "soon"},
           {"due", Fil(), "--format", "xml"},
           {"due", Fil(), "--field", "Company"},
           {"due", Fil(), "--today", "2027-13-01"},
           {"due"},
       }) {
    EXPECT_EQ(Run(wrong), kToolFailed) << wrong.back();
    EXPECT_FALSE(err_.str().empty());
  }
}

TEST_F(DueCommandTest, TheCalendarHoldsAnAllDayEventWithAnAlarmPerDueDate) {
  Save(true);
  const std::string ics = dir_.File("due.ics");
  ASSERT_EQ(Run({"export", Fil(), "--format", "ics", "--today", "2027-01-04", "--out", ics}),
            kToolOk)
      << err_.str();
  std::ifstream in(ics);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::vector<Event> events = Events(text);
  ASSERT_EQ(events.size(), 3u) << text;
  EXPECT_EQ(events[0].summary, "Acme Insurance \xE2\x80\x94 Date Expires");
  EXPECT_EQ(events[0].start, "2027-01-14");
  EXPECT_EQ(events[1].summary, "4111 1111 \xE2\x80\x94 Expires");
  EXPECT_EQ(events[1].start, "2027-01-31");
  EXPECT_EQ(events[2].start, "2027-02-13");
  for (const Event& event : events) EXPECT_EQ(event.alarm_days_before, 14) << event.summary;
  EXPECT_NE(events[0].uid, events[1].uid);
  EXPECT_NE(events[0].uid, events[2].uid);

  // A renewed policy moves its event: the same UID, another day. Another alarm by the option.
  Save(true, "011428");
  ASSERT_EQ(Run({"export", Fil(), "--format", "ics", "--alarm-days", "7", "--today", "2027-01-04"}),
            kToolOk);
  const std::vector<Event> renewed = Events(out_.str());
  ASSERT_EQ(renewed.size(), 3u);
  EXPECT_EQ(renewed[2].uid, events[0].uid);
  EXPECT_EQ(renewed[2].start, "2028-01-14");
  EXPECT_EQ(renewed[0].alarm_days_before, 7);
  ASSERT_EQ(Run({"export", Fil(), "--format", "ics", "--alarm-days", "0", "--subject", "3"}),
            kToolOk);
  const std::vector<Event> cards = Events(out_.str());
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].alarm_days_before, 0);  // no alarm
  EXPECT_EQ(Run({"export", Fil(), "--format", "ics", "--alarm-days", "two"}), kToolFailed);
}

// Without libical the calendar is refused, naming the package, and nothing is written.
TEST_F(DueCommandTest, WithoutLibicalTheCalendarSaysWhatItNeeds) {
  Save(true);
  const std::string ics = dir_.File("due.ics");
  out_.str("");
  err_.str("");
  ToolContext context{fs_, out_, err_};
  context.ical_library = "libthb-no-such-library.so";
  EXPECT_EQ(RunTool({"export", Fil(), "--format", "ics", "--out", ics}, context), kToolFailed);
  EXPECT_EQ(err_.str().rfind("thbtool export: a calendar file needs the libical library (Debian "
                             "package libical3)",
                             0),
            0u)
      << err_.str();
  EXPECT_FALSE(std::filesystem::exists(ics));
  EXPECT_EQ(Run({"due", Fil(), "--today", "2027-01-04"}), kToolFindings);  // due needs none
}

}  // namespace
}  // namespace thb

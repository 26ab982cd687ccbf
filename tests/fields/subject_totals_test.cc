#include "fields/subject_totals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "table/field_type.h"
#include "tests/support/subject_builder.h"

namespace thb {
namespace {

// Two break texts (3 characters at 1, 1 character at 4), an amount at 5..14, a count at 15..20,
// a count of 18 digits at 21..38, and totals over them: accumulators, subtotals by either break
// field, a subtotal whose break field has no place, and totals of fields that sum nothing.
constexpr int kRoom = 1;
constexpr int kShelf = 2;
constexpr int kAmount = 3;
constexpr int kCount = 4;
constexpr int kFirstTotal = 5;
constexpr int kLarge = 14;

constexpr auto Field = SubjectBuilder::FieldOf;

SubjectDefinition Layout() {
  SubjectDefinition s;
  s.title.Assign("Shelves");
  s.field(kRoom) = Field(FieldType::kText, 3, 0, 1);
  s.field(kShelf) = Field(FieldType::kText, 1, 0, 4);
  s.field(kAmount) = Field(FieldType::kDollar, 10, 0, 5);
  s.field(kCount) = Field(FieldType::kNumber, 6, 0, 15);
  s.field(5) = Field(FieldType::kAccumulator, kAmount, 0, 0);
  s.field(6) = Field(FieldType::kAccumulator, kCount, 0, 0);
  s.field(7) = Field(FieldType::kSubtotal, kAmount, kRoom, 0);
  s.field(8) = Field(FieldType::kSubtotal, kCount, kRoom, 0);
  s.field(9) = Field(FieldType::kSubtotal, kAmount, kShelf, 0);
  s.field(10) = Field(FieldType::kSubtotal, kAmount, 5, 0);  // break field with no place
  s.field(11) = Field(FieldType::kAccumulator, 18, 0, 0);    // sums a field of type none
  s.field(12) = Field(FieldType::kFormula, 1, 0, 0);
  s.field(13) = Field(FieldType::kSubtotal, kAmount, kAmount, 0);  // grouped by its own amount
  s.field(kLarge) = Field(FieldType::kNumber, 18, 0, 21);
  s.field(15) = Field(FieldType::kAccumulator, kLarge, 0, 0);
  s.field(16) = Field(FieldType::kSubtotal, kLarge, kShelf, 0);
  return s;
}

// Break texts with blanks, repeated; amounts that are cents, blank, unreadable, or reals whose
// sum depends on the order of addition (so a sum added in another order would show); counts so
// large that a few of them carry a sum past the whole numbers a real holds exactly.
constexpr std::array<std::string_view, 6> kRooms = {"", "A", "AB", "A B", "   ", "ZZZ"};
constexpr std::array<std::string_view, 3> kShelves = {"", "1", "2"};
constexpr std::array<std::string_view, 5> kLargeCounts = {"", "999999999999999999", "7",
                                                          "123456789012345678", "2.5"};
constexpr std::array<std::string_view, 10> kAmounts = {"",   "100", "2 50",      "1.5",  "1E-3",
                                                       "-7", "x",   "123456789", "3E17", "0.333"};

// What a record's amount, count and large count are picked from.
struct Amounts {
  const std::string_view* amounts;
  size_t amount_count;
  const std::string_view* large;
  size_t large_count;
};

Record RandomRecord(std::mt19937& random,
                    const Amounts& from = {kAmounts.data(), kAmounts.size(), kLargeCounts.data(),
                                           kLargeCounts.size()}) {
  auto pick = [&random](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  std::string text(kRecordTextCapacity, ' ');
  auto put = [&text](size_t position, size_t length, std::string_view value) {
    value = value.substr(0, length);
    text.replace(position - 1 + length - value.size(), value.size(), value);
  };
  put(1, 3, kRooms[pick(kRooms.size())]);
  put(4, 1, kShelves[pick(kShelves.size())]);
  put(5, 10, from.amounts[pick(from.amount_count)]);
  put(15, 6, from.amounts[pick(from.amount_count)]);
  put(21, 18, from.large[pick(from.large_count)]);
  Record record;
  record.text.Assign(text);
  // Now and then a text stored shorter, cutting the fields behind its length.
  if (pick(8) == 0) record.text.set_length_byte(static_cast<uint8_t>(pick(39)));
  return record;
}

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every total of the subject as the cache gives it equals a fresh walk, for the break value of
// every stored record and for values no record holds.
void ExpectCacheEqualsWalk(TotalsCache& cache, const TableState& table, const std::string& step) {
  const SubjectDefinition& subject = table.definitions.subject(0);
  const RecordList& list = *table.list(0);
  const SubjectTotals& totals = cache.For(table, 0);
  for (int field = 1; field <= kFieldsPerSubject; ++field) {
    const TotalPlan plan = PlanTotal(subject, field);
    std::set<std::string> values = {"", "   ", "none"};
    for (const Record& record : list) values.insert(std::string(BreakValueOf(record, plan)));
    for (const std::string& value : values) {
      const double walked = TotalOverRecords(list, plan, value);
      const double cached = totals.Total(field, value);
      ASSERT_TRUE(SameBits(cached, walked)) << step << ": field " << field << " break \"" << value
                                            << "\": cached " << cached << ", walked " << walked;
    }
  }
}

TEST(SubjectTotalsTest, CachedTotalsEqualAFreshWalkAfterEveryKindOfChange) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&random](size_t n) {
      return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    TableState table;
    table.definitions.subject(0) = Layout();
    NewList(table, 0);
    TotalsCache cache;
    ExpectCacheEqualsWalk(cache, table, "empty");
    for (int step = 0; step < 150; ++step) {
      RecordList& list = *table.list(0);
      std::string what;
      switch (list.empty() ? 0 : pick(7)) {
        case 0:
        case 1:
          what = "add";
          list.Append(RandomRecord(random));
          break;
        case 2:
          what = "modify";
          list[pick(list.size())] = RandomRecord(random);
          break;
        case 3: {
          what = "delete";
          list.Erase(pick(list.size()));
          break;
        }
        case 4:
          what = "sort";
          list.Sort();
          break;
        case 5: {
          what = "layout";
          // The layout editor moves a field or points a total at another field.
          SubjectDefinition& s = table.definitions.subject(0);
          const int total = kFirstTotal + static_cast<int>(pick(5));
          if (pick(2) == 0) {
            s.field(total).length = static_cast<uint8_t>(1 + pick(4));
          } else {
            s.field(kAmount).position = static_cast<uint8_t>(pick(2) == 0 ? 5 : 6);
          }
          break;
        }
        default:
          what = "browse";  // nothing changes: the totals kept must still be right
          break;
      }
      ExpectCacheEqualsWalk(
          cache, table,
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + what + ")");
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SubjectTotalsTest, SumsPastTheWholeNumbersARealHoldsEqualTheWalk) {
  // Forty counts of 18 nines pass 2^64 after the nineteenth; small and real ones follow.
  TableState table;
  table.definitions.subject(0) = Layout();
  RecordList& list = NewList(table, 0);
  for (std::string_view large : {"999999999999999999", "7", "2.5"}) {
    for (int i = 0; i < 40; ++i) {
      std::string text(kRecordTextCapacity, ' ');
      text.replace(21 - 1 + 18 - large.size(), large.size(), large);
      text[3] = static_cast<char>('1' + i % 2);  // two shelves
      Record record;
      record.text.Assign(text);
      list.Append(record);
    }
  }
  TotalsCache cache;
  ExpectCacheEqualsWalk(cache, table, "large counts");
}

// Walked in parts, every total and every subtotal group is the list-order walk's to the last bit:
// with whole amounts (summed in parts), and where a real amount or a sum past 2^64 turns up
// anywhere (summed in list order), on lists that split into parts unevenly.
TEST(SubjectTotalsTest, TotalsWalkedInPartsEqualTheWalk) {
  static constexpr std::array<std::string_view, 6> kWholeAmounts = {"",    "100",  "2 50",
                                                                    "1.5", "0.33", "x"};
  static constexpr std::array<std::string_view, 1> kNines = {"999999999999999999"};
  static constexpr std::array<std::string_view, 2> kSmallCounts = {"7", ""};
  const Amounts whole{kWholeAmounts.data(), kWholeAmounts.size(), kSmallCounts.data(),
                      kSmallCounts.size()};
  const Amounts nines{kWholeAmounts.data(), kWholeAmounts.size(), kNines.data(), kNines.size()};
  const Amounts any{kAmounts.data(), kAmounts.size(), kLargeCounts.data(), kLargeCounts.size()};
  struct Case {
    const char* name;
    size_t count;
    Amounts amounts;
    // Placed at the end, where only the last part meets it.
    std::string_view last_amount;
    // No record stored shorter than its fields: every count is summed.
    bool full_lengths = false;
  };
  const std::vector<Case> cases = {
      {"whole amounts", 1000, whole, ""},
      {"whole amounts, fewer records than parts", 5, whole, ""},
      {"one record", 1, whole, ""},
      {"amounts of every kind", 1000, any, ""},
      {"whole amounts, the last one real", 997, whole, "-7"},
      // 18 counts of 18 nines stay below 2^64, 19 pass it: 36 only once the parts' sums are
      // added together, 400 within each part.
      {"counts summing to just below 2^64", 18, nines, "", true},
      {"counts summing past 2^64 in the parts' sum", 36, nines, "", true},
      {"counts summing past 2^64 in each part", 400, nines, ""},
  };
  for (const Case& c : cases) {
    std::mt19937 random(static_cast<uint32_t>(c.count));
    TableState table;
    table.definitions.subject(0) = Layout();
    RecordList& list = NewList(table, 0);
    for (size_t i = 0; i < c.count; ++i) {
      Record record = RandomRecord(random, c.amounts);
      if (c.full_lengths) record.text.set_length_byte(kRecordTextCapacity);
      if (i + 1 == c.count && !c.last_amount.empty()) {
        std::string text(reinterpret_cast<const char*>(record.text.chars()), kRecordTextCapacity);
        text.replace(5 - 1 + 10 - c.last_amount.size(), c.last_amount.size(), c.last_amount);
        record.text.Assign(text);
      }
      list.Append(record);
    }
    const SubjectDefinition& subject = table.definitions.subject(0);
    for (size_t parts : {1u, 2u, 3u, 7u}) {
      const SubjectTotals totals(table.definitions, 0, list, parts);
      for (int field = 1; field <= kFieldsPerSubject; ++field) {
        const TotalPlan plan = PlanTotal(subject, field);
        std::set<std::string> values = {"", "none"};
        for (const Record& record : list) values.insert(std::string(BreakValueOf(record, plan)));
        for (const std::string& value : values) {
          const double walked = TotalOverRecords(list, plan, value);
          const double got = totals.Total(field, value);
          ASSERT_TRUE(SameBits(got, walked))
              << c.name << ", " << parts << " parts: field " << field << " break \"" << value
              << "\": " << got << ", walked " << walked;
        }
      }
    }
  }
}

TEST(SubjectTotalsTest, ANewListInTheSameSlotIsNeverTakenForTheOldOne) {
  TableState table;
  table.definitions.subject(0) = Layout();
  std::mt19937 random(7);
  NewList(table, 0).Append(RandomRecord(random));
  TotalsCache cache;
  ExpectCacheEqualsWalk(cache, table, "first list");
  // The subject's list freed and made anew, with as many changes counted as the old one had.
  FreeList(table, 0);
  RecordList& fresh = NewList(table, 0);
  fresh.Append(RandomRecord(random));
  fresh.Append(RandomRecord(random));
  ExpectCacheEqualsWalk(cache, table, "second list");
}

TEST(SubjectTotalsTest, OnlyAccessThatCanChangeTheListCountsAsAChange) {
  RecordList list;
  list.Append(Record{});
  const RecordList::Stamp before = list.stamp();
  const RecordList& reading = list;
  EXPECT_EQ(reading[0], Record{});
  EXPECT_EQ(reading.ToVector().size(), 1u);
  EXPECT_EQ(std::distance(reading.begin(), reading.end()), 1);
  EXPECT_TRUE(before.Matches(list));
  list[0].text.Assign("changed");
  EXPECT_FALSE(before.Matches(list));
  const RecordList copy = list;
  EXPECT_FALSE(list.stamp().Matches(copy)) << "a copy is another list";
}

TEST(SubjectTotalsTest, NoListMeansEveryTotalIsZero) {
  TableState table;
  table.definitions.subject(0) = Layout();
  TotalsCache cache;
  EXPECT_EQ(cache.For(table, 0).Total(5, ""), 0);
  EXPECT_EQ(cache.For(table, -1).Total(5, ""), 0);
  EXPECT_EQ(cache.For(table, kSubjectCount).Total(5, ""), 0);
}

}  // namespace
}  // namespace thb

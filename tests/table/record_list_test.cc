// Record lists and the table state's list operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/record_block.h"
#include "table/table_state.h"
#include "tests/table/table_test_util.h"

namespace thb {
namespace {

using testing::MakeRecord;

std::vector<std::string> Texts(const RecordList& list) {
  std::vector<std::string> texts;
  for (const Record& r : list) texts.push_back(r.text.str());
  return texts;
}

struct SortCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

TEST(RecordListTest, SortOrdersByTextBytes) {
  const std::vector<SortCase> cases = {
      // A blank sorts before a digit: "A " < "A2" < "B ".
      {"field of length 2", {"B ", "A ", "A2"}, {"A ", "A2", "B "}},
      {"already sorted", {"a", "b", "c"}, {"a", "b", "c"}},
      {"unsigned bytes", {"\xE9", "z", "A"}, {"A", "z", "\xE9"}},
      {"empty list", {}, {}},
  };
  for (const SortCase& c : cases) {
    RecordList list;
    for (const std::string& text : c.before) list.Append(MakeRecord(0, text));
    list.Sort();
    EXPECT_EQ(Texts(list), c.after) << c.name;
  }
}

// Records equal in text but told apart by their subject byte, which takes no part in the order.
RecordList EqualTexts(std::initializer_list<uint8_t> tags) {
  RecordList list;
  for (uint8_t tag : tags) list.Append(MakeRecord(tag, "same"));
  return list;
}

std::vector<int> Tags(const RecordList& list) {
  std::vector<int> tags;
  for (const Record& r : list) tags.push_back(r.subject);
  return tags;
}

TEST(RecordListTest, EqualTextsComeOutReversedOnEverySort) {
  RecordList list = EqualTexts({1, 2, 3});
  list.Sort();
  EXPECT_EQ(Tags(list), (std::vector<int>{3, 2, 1}));
  list.Sort();
  EXPECT_EQ(Tags(list), (std::vector<int>{1, 2, 3}));
}

TEST(RecordListTest, EqualTextsAmongOthersKeepTheInsertionSortOrder) {
  // What the system's insertion sort gives: each record placed before the first record not
  // less than it, so the equal ones end up reversed and the rest ascending.
  RecordList list;
  list.Append(MakeRecord(1, "b"));
  list.Append(MakeRecord(2, "a"));
  list.Append(MakeRecord(3, "b"));
  list.Append(MakeRecord(4, "c"));
  list.Append(MakeRecord(5, "b"));
  list.Sort();
  EXPECT_EQ(Tags(list), (std::vector<int>{2, 5, 3, 1, 4}));
}

TEST(RecordListTest, SortGivesWhatTheInsertionSortGives) {
  // Texts from a two-letter alphabet, differing anywhere in their first twelve characters, so
  // that many share their beginning and many are equal. The reference is the insertion sort as
  // the system runs it: each record goes before the first one placed that is not less than it.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    RecordList list;
    std::vector<Record> reference;
    for (int i = 0; i < 200; ++i) {
      std::string text(12, 'A');
      for (char& c : text) c = (random() % 4 == 0) ? 'B' : 'A';
      Record record = MakeRecord(static_cast<uint8_t>(i % 18), text);
      list.Append(record);
      auto at = reference.begin();
      while (at != reference.end() &&
             std::memcmp(at->text.chars(), record.text.chars(), kRecordTextCapacity) < 0) {
        ++at;
      }
      reference.insert(at, record);
    }
    list.Sort();
    ASSERT_EQ(list.size(), reference.size());
    for (size_t i = 0; i < reference.size(); ++i) {
      ASSERT_EQ(list[i], reference[i]) << "round " << round << ", record " << i;
    }
  }
}

TEST(RecordListTest, SortNeverChangesARecordsBytes) {
  RecordList list;
  Record shorter = MakeRecord(0, "ABCDEFGH");
  shorter.text.Assign("AB");  // "CDEFGH" stays behind the used length
  list.Append(MakeRecord(0, "ZZ"));
  list.Append(shorter);
  list.Sort();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], shorter);
  EXPECT_EQ(list[0].text.length_byte(), 2);
  EXPECT_EQ(list[1].text.length_byte(), 2);
}

TEST(RecordListTest, BytesBehindTheUsedLengthTakePartInTheOrder) {
  Record a = MakeRecord(1, "AAAZ");
  a.text.Assign("AA");
  Record b = MakeRecord(2, "AAAB");
  b.text.Assign("AAA");
  RecordList list;
  list.Append(a);
  list.Append(b);
  list.Sort();
  EXPECT_EQ(Tags(list), (std::vector<int>{2, 1}));
}

// A list as a load leaves it: its records viewed in the block the file was read into.
struct ViewedList {
  explicit ViewedList(const std::vector<std::string>& texts) {
    block = std::make_shared<RecordBlock>(texts.size() * Record::kSize, 0);
    for (const std::string& text : texts) {
      MakeRecord(2, text).EncodeTo(block->free_space());
      block->Filled(Record::kSize);
    }
    bytes.assign(block->data(), block->data() + block->filled());
    list.ViewIn(block);
    for (size_t i = 0; i < texts.size(); ++i) list.AppendViewed(i * Record::kSize);
  }
  bool BlockUnchanged() const { return std::equal(bytes.begin(), bytes.end(), block->data()); }
  std::shared_ptr<RecordBlock> block;
  std::vector<uint8_t> bytes;
  RecordList list;
};

TEST(RecordListTest, AChangeReachesOnlyTheListChangedNeverTheBlockOrACopy) {
  ViewedList viewed({"A", "B", "C"});
  RecordList& list = viewed.list;
  RecordList copy = list;
  list[1].text.Assign("changed");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "changed", "C"}));
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(viewed.BlockUnchanged());
  // A copy of the changed list holds its own copy of the changed record.
  RecordList second = list;
  second[1].text.Assign("again");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "changed", "C"}));
  EXPECT_EQ(Texts(second), (std::vector<std::string>{"A", "again", "C"}));
  // The records outlive the list they were loaded with.
  viewed.block.reset();
  list = RecordList();
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Texts(second), (std::vector<std::string>{"A", "again", "C"}));
}

// Every list operation on a loaded list, at random, against a plain vector doing the same.
// The places in memory order: those viewed in the block by where they lie there (slots no place
// of the list names skipped), then the list's own records in list order.
TEST(RecordListTest, PlacesInMemoryOrderGoFromTheBlocksStartToItsEndThenTheListsOwn) {
  ViewedList viewed({"s0", "s1", "s2", "s3", "s4", "s5"});
  RecordList list;
  list.ViewIn(viewed.block);
  for (size_t slot : {4, 0, 5, 2}) list.AppendViewed(slot * Record::kSize);  // 1 and 3 elsewhere
  list.Append(MakeRecord(2, "own"));
  list.Insert(1, MakeRecord(2, "own too"));  // places: s4, own too, s0, s5, s2, own
  list[2].text.Assign("changed s0");         // the list's own now
  const RecordList& read_only = list;
  for (size_t parts : {1, 2, 3, 7}) {
    EXPECT_EQ(read_only.PlacesInMemoryOrder(parts), (std::vector<uint32_t>{4, 0, 3, 1, 2, 5}))
        << "parts " << parts;
    EXPECT_EQ(RecordList().PlacesInMemoryOrder(parts), std::vector<uint32_t>{});
  }
  // A longer list, in parts that split it unevenly: viewed records scattered over a block that
  // holds others too, some changed since.
  std::vector<std::string> texts;
  for (int i = 0; i < 50; ++i) texts.push_back("t" + std::to_string(i));
  ViewedList block_of_fifty(texts);
  RecordList scattered;
  scattered.ViewIn(block_of_fifty.block);
  std::vector<std::pair<size_t, uint32_t>> slot_place;
  for (uint32_t place = 0; place < 37; ++place) {
    const size_t slot = (place * 17 + 5) % 50;
    scattered.AppendViewed(slot * Record::kSize);
    slot_place.emplace_back(slot, place);
  }
  std::vector<uint32_t> owned;
  for (uint32_t place = 3; place < 37; place += 8) {
    scattered[place].subject = 2;  // now the list's own
    owned.push_back(place);
  }
  std::sort(slot_place.begin(), slot_place.end());
  std::vector<uint32_t> expected;
  for (const auto& [slot, place] : slot_place) {
    if (std::find(owned.begin(), owned.end(), place) == owned.end()) expected.push_back(place);
  }
  expected.insert(expected.end(), owned.begin(), owned.end());
  const RecordList& scattered_read = scattered;
  for (size_t parts : {1, 2, 3, 7}) {
    EXPECT_EQ(scattered_read.PlacesInMemoryOrder(parts), expected) << "parts " << parts;
  }
}

TEST(RecordListTest, OperationsOnALoadedListDoWhatTheyDoOnAVector) {
  std::mt19937 random(7);
  // Texts of one length, as the data window writes them.
  const auto full = [](std::string t) {
    t.resize(kRecordTextCapacity, ' ');
    return t;
  };
  std::vector<std::string> start;
  for (int i = 0; i < 60; ++i) start.push_back(full("record " + std::to_string(random() % 40)));
  ViewedList viewed(start);
  RecordList list = viewed.list;
  std::vector<Record> expected = list.ToVector();
  const auto text = [&] { return full("new " + std::to_string(random() % 40)); };
  for (int step = 0; step < 3000; ++step) {
    const size_t size = expected.size();
    const size_t at = size == 0 ? 0 : random() % size;
    const std::string what[] = {"append", "insert", "erase", "change", "sort", "copy", "clear"};
    const std::string& op = what[std::min<size_t>(random() % 50, 6)];
    if (op == "append") {
      const Record r = MakeRecord(2, text());
      list.Append(r);
      expected.push_back(r);
    } else if (op == "insert") {
      const Record r = MakeRecord(2, text());
      list.Insert(at, r);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), r);
    } else if (op == "erase" && size > 0) {
      list.Erase(at);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (op == "change" && size > 0) {
      const std::string t = text();
      list[at].text.Assign(t);
      expected[at].text.Assign(t);
    } else if (op == "sort") {
      list.Sort();
      // Texts of one length: ascending, equal texts reversed.
      std::reverse(expected.begin(), expected.end());
      std::stable_sort(expected.begin(), expected.end(), [](const Record& a, const Record& b) {
        return std::memcmp(a.text.chars(), b.text.chars(), kRecordTextCapacity) < 0;
      });
    } else if (op == "copy") {
      RecordList copy = list;
      list = RecordList();
      list = copy;
    } else if (op == "clear" && random() % 20 == 0) {
      list.Clear();
      expected.clear();
    }
    ASSERT_EQ(list.ToVector(), expected) << "after " << op << " at step " << step;
  }
  EXPECT_TRUE(viewed.BlockUnchanged());
  EXPECT_EQ(Texts(viewed.list), start);
}

TEST(TableStateTest, PrepareGivesListsOnlyToSubjectsInUse) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  for (int s = 0; s < kSubjectCount; ++s) {
    EXPECT_EQ(state.list(s) != nullptr, s < kDefaultSubjectCount) << "subject " << s;
  }
}

TEST(TableStateTest, RoutinesFollowTheTypesAndNoneKeepsWhatTheSlotHeld) {
  TableState state;
  SubjectDefinition& subject = state.definitions.subject(0);
  const std::vector<std::pair<uint8_t, FieldRoutine>> cases = {
      {1, FieldRoutine::kFormula}, {2, FieldRoutine::kTotal},  {3, FieldRoutine::kTotal},
      {4, FieldRoutine::kText},    {5, FieldRoutine::kDate},   {6, FieldRoutine::kMonthYear},
      {7, FieldRoutine::kNumber},  {8, FieldRoutine::kDollar}, {9, FieldRoutine::kPhone},
      {10, FieldRoutine::kChoice},
  };
  for (size_t i = 0; i < cases.size(); ++i) subject.fields[i].type = cases[i].first;
  state.routines[0][16] = FieldRoutine::kPhone;  // left from an earlier layout
  subject.fields[16].type = 0;
  subject.fields[17].type = 11;  // out of range: as none
  state.routines[0][17] = FieldRoutine::kDollar;
  PrepareListsAndRoutines(state);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(state.routine(0, static_cast<int>(i) + 1), cases[i].second)
        << "type " << int(cases[i].first);
  }
  EXPECT_EQ(state.routine(0, 17), FieldRoutine::kPhone);
  EXPECT_EQ(state.routine(0, 18), FieldRoutine::kDollar);
}

TEST(TableStateTest, AppendStampsTheCurrentSubjectAndSortMakesItCurrent) {
  TableState state;
  NewList(state, 2);
  NewList(state, 5);
  state.context.subject = 5;
  AppendRecord(state, MakeRecord(0, "b"));
  AppendRecord(state, MakeRecord(9, "a"));
  ASSERT_EQ(state.list(5)->size(), 2u);
  EXPECT_EQ((*state.list(5))[0].subject, 5);
  EXPECT_EQ((*state.list(5))[1].subject, 5);
  EXPECT_TRUE(state.list(2)->empty());

  state.context.subject = 2;
  SortList(state, 5);
  EXPECT_EQ(state.context.subject, 5);
  EXPECT_EQ(Texts(*state.list(5)), (std::vector<std::string>{"a", "b"}));

  FreeList(state, 5);
  EXPECT_EQ(state.list(5), nullptr);
  FreeList(state, 5);  // a slot without a list: nothing happens
  EXPECT_EQ(state.list(5), nullptr);
}

}  // namespace
}  // namespace thb

// The sort of a subject's list gives exactly the order the sort before it gave, kept here as the
// reference: a stable sort of the reversed list by the 254 text bytes; and the length bytes the
// system's insertion sort leaves, walked here comparison by comparison.
#include "table/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/household_table.h"
#include "table/record_block.h"
#include "table/record_list.h"

namespace thb {
namespace {

// A subject's list of `records`: viewed in a block, as a load leaves them, or held by the list
// itself, as records added are. The block is kept to show that a sort never writes it.
struct ListOfRecords {
  ListOfRecords(const std::vector<Record>& records, bool viewed) {
    if (!viewed) {
      for (const Record& r : records) list.Append(r);
      return;
    }
    block = std::make_shared<RecordBlock>(records.size() * Record::kSize, 0);
    for (const Record& r : records) {
      r.EncodeTo(block->free_space());
      block->Filled(Record::kSize);
    }
    bytes.assign(block->data(), block->data() + block->filled());
    list.ViewIn(block);
    for (size_t i = 0; i < records.size(); ++i) list.AppendViewed(i * Record::kSize);
  }
  bool BlockUnchanged() const {
    return block == nullptr || std::equal(bytes.begin(), bytes.end(), block->data());
  }
  std::shared_ptr<RecordBlock> block;
  std::vector<uint8_t> bytes;
  RecordList list;
};

// Sorts the records as a list loaded from a file sorts them.
void SortRecords(std::vector<Record>& records) {
  ListOfRecords sorted(records, true);
  sorted.list.Sort();
  ASSERT_TRUE(sorted.BlockUnchanged());
  records = sorted.list.ToVector();
}

bool TextBefore(const Record& a, const Record& b) {
  return std::memcmp(a.text.chars(), b.text.chars(), kRecordTextCapacity) < 0;
}

// The insertion sort itself: each record of the old list walks the new one from its first record,
// both records of every comparison take the longer of their two lengths, and it goes in front of
// the first record not smaller than it.
std::vector<Record> WalkedInsertionSort(const std::vector<Record>& records) {
  std::vector<Record> sorted;
  for (Record record : records) {
    size_t at = 0;
    for (; at < sorted.size(); ++at) {
      const uint8_t longer = std::max(sorted[at].text.length_byte(), record.text.length_byte());
      sorted[at].text.set_length_byte(longer);
      record.text.set_length_byte(longer);
      if (!TextBefore(sorted[at], record)) break;
    }
    sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), record);
  }
  return sorted;
}

// The reference: equal texts reversed, the rest ascending; the lengths as the walk leaves them
// (a list of one length keeps it, and is ordered the quick way).
std::vector<Record> ReferenceSort(std::vector<Record> records) {
  const bool one_length = std::all_of(records.begin(), records.end(), [&](const Record& r) {
    return r.text.length_byte() == records.front().text.length_byte();
  });
  if (!one_length) return WalkedInsertionSort(records);
  std::reverse(records.begin(), records.end());
  std::stable_sort(records.begin(), records.end(), TextBefore);
  return records;
}

// Each record is told apart by its subject and length bytes, which take no part in the order:
// records of equal text can be followed through the sort.
Record Tagged(std::string_view text, size_t tag) {
  Record record;
  std::string full(kRecordTextCapacity, ' ');
  full.replace(0, std::min(text.size(), full.size()), text.substr(0, full.size()));
  record.text.Assign(full);
  record.subject = static_cast<uint8_t>(tag);
  record.text.set_length_byte(static_cast<uint8_t>(tag >> 8));
  return record;
}

using Maker = std::function<std::string(std::mt19937&, size_t)>;

std::string RandomLetters(std::mt19937& random, size_t length, char last = 'Z') {
  std::string text(length, ' ');
  for (char& c : text) c = static_cast<char>(std::uniform_int_distribution<int>('A', last)(random));
  return text;
}

// Household records: a room of ten, blank-padded to 15, an item of a few, a serial number, so
// that many texts agree on their first 35 bytes and some on all of them.
std::string Household(std::mt19937& random, size_t) {
  static constexpr std::array<std::string_view, 10> kRooms = {
      "Attic",  "Basement", "Bathroom", "Bedroom",     "Dining Room",
      "Garage", "Hall",     "Kitchen",  "Living Room", "Study"};
  static constexpr std::array<std::string_view, 4> kItems = {"Lamp", "Rug", "Sofa", "Television"};
  std::string text(kRecordTextCapacity, ' ');
  const std::string_view room = kRooms[random() % kRooms.size()];
  const std::string_view item = kItems[random() % kItems.size()];
  text.replace(0, room.size(), room);
  text.replace(15, item.size(), item);
  text.replace(35, 3, RandomLetters(random, 3, 'C'));
  return text;
}

struct Input {
  const char* name;
  Maker make;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {"random", [](std::mt19937& r, size_t) { return RandomLetters(r, 40); }},
      {"realistic", Household},
      {"sorted", [](std::mt19937&, size_t i) { return std::to_string(100000 + i / 3); }},
      {"reverse-sorted", [](std::mt19937&, size_t i) { return std::to_string(900000 - i / 3); }},
      {"all equal", [](std::mt19937&, size_t) { return std::string("same"); }},
      {"two letters, twelve places",
       [](std::mt19937& r, size_t) { return RandomLetters(r, 12, 'B'); }},
      {"differing only in the last bytes",
       [](std::mt19937& r, size_t) {
         return std::string(kRecordTextCapacity - 3, 'x') + RandomLetters(r, 3, 'C');
       }},
      {"unsigned bytes",
       [](std::mt19937& r, size_t) {
         std::string text(20, ' ');
         for (char& c : text) c = static_cast<char>(r() % 4 == 0 ? 0xE9 : r() % 3);
         return text;
       }},
  };
  return inputs;
}

TEST(RecordSortTest, GivesTheOrderOfTheSortBeforeIt) {
  for (const Input& input : Inputs()) {
    for (size_t count : {0u, 1u, 2u, 12u, 13u, 100u, 3000u}) {
      std::mt19937 random(static_cast<uint32_t>(count) + 11);
      std::vector<Record> records;
      for (size_t i = 0; i < count; ++i) records.push_back(Tagged(input.make(random, i), i));
      const std::vector<Record> expected = ReferenceSort(records);
      for (bool viewed : {true, false}) {
        ListOfRecords sorted(records, viewed);
        sorted.list.Sort();
        ASSERT_EQ(sorted.list.ToVector(), expected)
            << input.name << ", " << count << " records, viewed " << viewed;
        // Sorted again, the already sorted list only has its equal texts turned round.
        sorted.list.Sort();
        ASSERT_EQ(sorted.list.ToVector(), ReferenceSort(expected))
            << input.name << " sorted twice, " << count << ", viewed " << viewed;
        ASSERT_TRUE(sorted.BlockUnchanged());
      }
    }
  }
}

// Fields shortened in the layout editor leave texts of 216 characters; a record added through the
// data window has 254. Each walk reaches the records in front of the new one's place and the one
// behind it, and gives them the longest length seen so far: Garage's walk stops at Kitchen, so
// Porch behind it keeps 216; Bedroom, placed later, takes 254 from the records it passes.
TEST(RecordSortTest, ComparedRecordsTakeTheLongerLength) {
  const auto make = [](std::string_view text, uint8_t length) {
    Record record;
    record.subject = 2;
    std::string full(kRecordTextCapacity, ' ');
    full.replace(0, text.size(), text);
    record.text.Assign(full);
    record.text.set_length_byte(length);
    return record;
  };
  std::vector<Record> records = {make("Cellar", 216), make("Attic", 216),  make("Kitchen", 216),
                                 make("Porch", 216),  make("Garage", 254), make("Bedroom", 100)};
  SortRecords(records);
  std::vector<std::pair<std::string, int>> got;
  for (const Record& r : records) {
    got.emplace_back(std::string(reinterpret_cast<const char*>(r.text.chars()), 7),
                     r.text.length_byte());
  }
  const std::vector<std::pair<std::string, int>> expected = {{"Attic  ", 254}, {"Bedroom", 254},
                                                             {"Cellar ", 254}, {"Garage ", 254},
                                                             {"Kitchen", 254}, {"Porch  ", 216}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(records,
            WalkedInsertionSort({make("Cellar", 216), make("Attic", 216), make("Kitchen", 216),
                                 make("Porch", 216), make("Garage", 254), make("Bedroom", 100)}));
}

TEST(RecordSortTest, TextsOfManyLengthsEndWithTheLengthsTheWalkGives) {
  std::mt19937 random(5);
  for (size_t count : {2u, 3u, 12u, 13u, 200u, 1500u}) {
    for (const char* shape : {"random", "sorted", "reversed", "few texts"}) {
      std::vector<Record> records;
      for (size_t i = 0; i < count; ++i) {
        const std::string name(shape);
        std::string text = name == "random"     ? RandomLetters(random, 6)
                           : name == "sorted"   ? std::to_string(100000 + i)
                           : name == "reversed" ? std::to_string(900000 - i)
                                                : RandomLetters(random, 2, 'B');
        Record record = Tagged(text, i % 256);
        record.text.set_length_byte(static_cast<uint8_t>(
            std::uniform_int_distribution<int>(0, 4)(random) == 0 ? 254 : 150 + random() % 100));
        records.push_back(record);
      }
      const std::vector<Record> expected = WalkedInsertionSort(records);
      SortRecords(records);
      ASSERT_EQ(records, expected) << shape << ", " << count << " records";
    }
  }
}

// A list's entries into records of which every third is held by the list itself, the others
// viewed in a block, as after a few records of a loaded table were changed.
struct PlacedRecords {
  explicit PlacedRecords(const std::vector<Record>& records) : block(records.size()) {
    for (size_t i = 0; i < records.size(); ++i) {
      if (i % 3 == 1) {
        entries.push_back(static_cast<RecordEntry>(owned.size()) | kOwnedEntry);
        owned.push_back(std::make_unique<Record>(records[i]));
        pointers.push_back(owned.back().get());
      } else {
        block[i] = records[i];
        entries.push_back(static_cast<RecordEntry>(i));
      }
    }
  }
  RecordPlaces places() const {
    return {reinterpret_cast<const uint8_t*>(block.data()), pointers.data()};
  }
  std::vector<Record> block;
  std::vector<std::unique_ptr<Record>> owned;
  std::vector<const Record*> pointers;
  std::vector<RecordEntry> entries;
};

// Sorted in parts, a list comes out exactly as sorted in one: the same order of its entries and
// the same lengths handed back, on lists that split into parts and groups unevenly, of texts of
// one length and of several.
TEST(RecordSortTest, SortedInPartsAsInOne) {
  std::vector<Input> inputs = Inputs();
  inputs.push_back({"household records as entered", [](std::mt19937& r, size_t) {
                      const Record record = bench::HouseholdRecord(r);
                      return std::string(reinterpret_cast<const char*>(record.text.chars()),
                                         kRecordTextCapacity);
                    }});
  inputs.push_back({"tied for 100 bytes, then sorted in threes", [](std::mt19937&, size_t i) {
                      return std::string(100, 'p') + std::to_string(100000 + i / 3);
                    }});
  for (const Input& input : inputs) {
    for (size_t count : {2u, 5u, 97u, 1000u, 4099u}) {
      for (bool one_length : {true, false}) {
        std::mt19937 random(static_cast<uint32_t>(count) + 3);
        std::vector<Record> records;
        for (size_t i = 0; i < count; ++i) {
          Record record = Tagged(input.make(random, i), i);
          // Of several lengths: the first record's is like no other's.
          const size_t length = one_length || i == 0 ? kRecordTextCapacity : 100 + random() % 154;
          record.text.set_length_byte(static_cast<uint8_t>(length));
          records.push_back(record);
        }
        const PlacedRecords placed(records);
        std::vector<RecordEntry> expected = placed.entries;
        std::vector<uint8_t> expected_lengths;
        SortRecordOrder(expected, placed.places(), &expected_lengths, 1);
        ASSERT_EQ(expected_lengths.empty(), one_length) << input.name << ", " << count;
        // Sorted again, a list in order has only its runs of equal texts turned round.
        std::vector<RecordEntry> expected_again = expected;
        std::vector<uint8_t> unused;
        SortRecordOrder(expected_again, placed.places(), &unused, 1);
        for (size_t parts : {2u, 3u, 7u}) {
          std::vector<RecordEntry> entries = placed.entries;
          std::vector<uint8_t> lengths = {1, 2, 3};
          SortRecordOrder(entries, placed.places(), &lengths, parts);
          ASSERT_EQ(entries, expected) << input.name << ", " << count << " records, " << parts
                                       << " parts, one length " << one_length;
          ASSERT_EQ(lengths, expected_lengths)
              << input.name << ", " << count << " records, " << parts << " parts";
          if (!one_length) continue;
          SortRecordOrder(entries, placed.places(), &lengths, parts);
          ASSERT_EQ(entries, expected_again)
              << input.name << " sorted twice, " << count << " records, " << parts << " parts";
        }
      }
    }
  }
}

TEST(RecordSortTest, ASortedListWithOneRecordOutOfPlaceIsSortedInFull) {
  std::vector<Record> records;
  for (size_t i = 0; i < 50; ++i) records.push_back(Tagged(std::to_string(1000 + i / 2), i));
  std::swap(records[10], records[40]);
  const std::vector<Record> expected = ReferenceSort(records);
  SortRecords(records);
  EXPECT_EQ(records, expected);
}

}  // namespace
}  // namespace thb

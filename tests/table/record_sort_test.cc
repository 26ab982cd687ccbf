// The sort of a subject's list gives exactly the order the sort before it gave, kept here as the
// reference: a stable sort of the reversed list by the 254 text bytes.
#include "table/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace thb {
namespace {

// The reference order: equal texts reversed, the rest ascending.
std::vector<Record> ReferenceSort(std::vector<Record> records) {
  std::reverse(records.begin(), records.end());
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    return std::memcmp(a.text.chars(), b.text.chars(), kRecordTextCapacity) < 0;
  });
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
      SortRecords(records);
      ASSERT_EQ(records, expected) << input.name << ", " << count << " records";
      // Sorted again, the already sorted list only has its equal texts turned round.
      SortRecords(records);
      ASSERT_EQ(records, ReferenceSort(expected)) << input.name << " sorted twice, " << count;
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

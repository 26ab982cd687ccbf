// Realistic tables for the benchmarks: the default table with any number of Household Inventory
// records as a household keeps them. Rooms come from a list of ten, blank-padded as the data
// window stores them (so that many records share their first bytes); items from a list, serial
// numbers, descriptions, dates, shops and amounts in cents, right-aligned as the dollar fields
// keep them. The records come in the order they were entered (unsorted), or sorted as a save
// after opening the subject leaves them. The same count and seed always give the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "table/default_table.h"
#include "table/table_state.h"

namespace thb::bench {

inline constexpr int kHouseholdInventory = 2;

inline constexpr std::array<std::string_view, 10> kRooms = {
    "Attic",  "Basement", "Bathroom", "Bedroom",     "Dining Room",
    "Garage", "Hall",     "Kitchen",  "Living Room", "Study"};

inline constexpr std::array<std::string_view, 24> kItems = {
    "Armchair",       "Bookcase",   "Camera",  "Carpet",     "Clock",          "Coffee Table",
    "Desk",           "Dishwasher", "Dresser", "Freezer",    "Lamp",           "Microwave",
    "Mirror",         "Painting",   "Piano",   "Radio",      "Refrigerator",   "Rug",
    "Sewing Machine", "Sofa",       "Stereo",  "Television", "Vacuum Cleaner", "Washing Machine"};

inline constexpr std::array<std::string_view, 12> kShops = {
    "Corner Store",    "Mayfair Department", "Harbor Antiques",  "City Electric",
    "Home Furnishers", "Miller & Sons",      "Estate Sale",      "Wedding Gift",
    "Catalogue Order", "Hardware Barn",      "Second Hand Shop", "Inherited"};

inline constexpr std::array<std::string_view, 8> kColours = {"walnut", "oak",   "white", "black",
                                                             "red",    "brass", "grey",  "blue"};

// Puts `value` into the 254-character text at the field's place (1-based position, length),
// left-aligned or right-aligned in its columns.
inline void PutField(std::string& text, size_t position, size_t length, std::string_view value,
                     bool right_aligned = false) {
  value = value.substr(0, length);
  const size_t at = position - 1 + (right_aligned ? length - value.size() : 0);
  text.replace(at, value.size(), value);
}

// One record as a household enters it; `generator` moves on.
inline Record HouseholdRecord(std::mt19937& generator) {
  auto pick = [&generator](size_t n) {
    return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(generator));
  };
  std::string text(kRecordTextCapacity, ' ');
  PutField(text, 1, 15, kRooms[pick(kRooms.size())]);
  const std::string_view item = kItems[pick(kItems.size())];
  PutField(text, 16, 20, item);
  std::string serial = "SN-";
  for (int i = 0; i < 9; ++i) {
    static constexpr std::string_view kSerialCharacters = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
    serial += kSerialCharacters[pick(kSerialCharacters.size())];
  }
  PutField(text, 36, 20, serial);
  PutField(text, 56, 40,
           std::string(kColours[pick(kColours.size())]) + " " + std::string(item) + ", bought " +
               std::to_string(1950 + pick(40)));
  char date[7];
  std::snprintf(date, sizeof date, "%02zu%02zu%02zu", 1 + pick(12), 1 + pick(28), 50 + pick(40));
  PutField(text, 96, 6, date);
  PutField(text, 102, 20, kShops[pick(kShops.size())]);
  const size_t cost = 500 + pick(250000);  // cents
  PutField(text, 122, 10, std::to_string(cost), true);
  PutField(text, 132, 10, std::to_string(cost / 2 + pick(cost)), true);
  Record record;
  record.subject = kHouseholdInventory;
  record.text.Assign(text);
  return record;
}

// The default table holding `count` Household Inventory records, in the order entered, or
// sorted as the data window leaves them.
inline TableState HouseholdTable(size_t count, bool sorted, uint32_t seed = 19881231) {
  TableState state;
  state.definitions = DefaultTable();
  PrepareListsAndRoutines(state);
  std::mt19937 generator(seed);
  RecordList& list = *state.list(kHouseholdInventory);
  list.Reserve(count);
  for (size_t i = 0; i < count; ++i) list.Append(HouseholdRecord(generator));
  if (sorted) list.Sort();
  return state;
}

}  // namespace thb::bench

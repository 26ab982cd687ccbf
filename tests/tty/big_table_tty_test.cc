// A household's big table in a real terminal: 120,000 Household Inventory records, enough for
// the load, the sort, the totals, the list's filter and the save to be split over the
// processors. What the user sees must be what one processor would give: the first record in
// order, the totals to the cent, the one record a filter keeps, its place in the counter; and
// the save after a delete writes every other record, in order, nothing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/household_table.h"
#include "platform/posix_file_system.h"
#include "table/table_file.h"
#include "tmux_session.h"
#include "tty_steps.h"

namespace thb::tty {
namespace {

constexpr size_t kRecords = 120000;
// Where a Household Inventory record keeps its serial number and its cost (in cents).
constexpr size_t kSerialAt = 35;
constexpr size_t kSerialLength = 12;
constexpr size_t kCostAt = 121;
constexpr size_t kCostLength = 10;

std::string Text(const Record& record) {
  return std::string(reinterpret_cast<const char*>(record.text.chars()), kRecordTextCapacity);
}

// Dollars and cents as the data window writes a total, without its thousands' commas.
std::string Dollars(unsigned long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%02llu", cents / 100, cents % 100);
  return text;
}

// The screen's text without its thousands' commas and blanks, where a total stands however wide
// it is.
std::string Squeezed(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ',' || c == ' '; }),
             text.end());
  return text;
}

TEST(BigTableInTmux, WhatASplitLoadSortTotalsFilterAndSaveGiveIsWhatOneProcessorGives) {
  TmuxSession tmux;
  const std::filesystem::path dir = tmux.directory();
  std::vector<std::string> texts;
  unsigned long long cost_cents = 0;
  {
    const TableState state = bench::HouseholdTable(kRecords, /*sorted=*/false);
    PosixFileSystem fs;
    ASSERT_TRUE(SaveTable(fs, dir.string(), state).ok());
    for (const Record& record : *state.list(bench::kHouseholdInventory)) {
      texts.push_back(Text(record));
      cost_cents += std::stoull(texts.back().substr(kCostAt, kCostLength));
    }
  }
  // The data window's order: by the whole text (every serial number differs, so no two tie).
  std::vector<std::string> sorted = texts;
  std::sort(sorted.begin(), sorted.end());
  const std::string first_serial = sorted.front().substr(kSerialAt, kSerialLength);
  const size_t sought = kRecords * 2 / 3;
  const std::string serial = sorted[sought].substr(kSerialAt, kSerialLength);
  const std::string counter = "Record " + std::to_string(sought + 1) + " of ";

  StartThb(tmux);
  ASSERT_TRUE(tmux.WaitForText("Hit any key to access menu")) << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"Down", "Down", "Enter"}, Shows("Record 1 of 120000"))) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Serial Number: " + first_serial), std::string::npos)
      << tmux.Screen();
  EXPECT_NE(Squeezed(tmux.Screen()).find("TotalCost:" + Dollars(cost_cents)), std::string::npos)
      << Dollars(cost_cents) << "\n"
      << tmux.Screen();

  // The list, filtered by one record's serial number over all of them, and that record opened.
  ASSERT_TRUE(tmux.Press({"F5"}, Shows("120000 of 120000 records"))) << tmux.Screen();
  // The whole number taken, not only its first characters (which may keep the one record too).
  ASSERT_TRUE(tmux.PressText(serial, Shows("1 of 120000 records") && Shows("Filter: " + serial)))
      << tmux.Screen();
  EXPECT_NE(tmux.Row(3).find(serial), std::string::npos) << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"Enter"}, Shows(counter + "120000") && Hides("of 120000 records")))
      << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Serial Number: " + serial), std::string::npos) << tmux.Screen();

  // Deleted, and the run left: the save writes every other record, in the data window's order.
  ASSERT_TRUE(tmux.Press({"F6"}, Shows(counter + "119999"))) << tmux.Screen();
  ASSERT_TRUE(tmux.Press({"F10"}, Shows("exit to DOS")));
  ASSERT_TRUE(tmux.Press({"End", "Enter"}, ProgramEnded()));
  ExpectRestored(tmux, "exit=0");

  PosixFileSystem fs;
  TableState saved;
  ASSERT_TRUE(LoadTable(fs, dir.string(), saved).ok());
  const RecordList& list = *saved.list(bench::kHouseholdInventory);
  sorted.erase(sorted.begin() + static_cast<std::ptrdiff_t>(sought));
  ASSERT_EQ(list.size(), sorted.size());
  size_t differing = 0;
  for (size_t i = 0; i < list.size(); ++i) differing += Text(list[i]) != sorted[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u) << "records not where the data window had them";
  int status = -1;
  RunProgram({BinaryPath("thbtool"), "check", (dir / "THBTable.FIL").string()}, &status);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace thb::tty

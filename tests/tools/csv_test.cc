// The CSV reader and writer: RFC 4180 as spreadsheets write it, the line ends of every system,
// and the exact row and line of what is broken.
#include "tools/csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace thb {
namespace {

using Values = std::vector<std::string>;

// Each record ends in CR LF, whatever the system. A value gets quotes for a comma, a quote, a CR
// or LF inside it, or a blank at either end; a quote inside is doubled.
TEST(CsvTest, WriterQuotesOnlyWhatNeedsIt) {
  const struct {
    Values values;
    std::string written;
  } cases[] = {
      {{"Lamp", "12.50", ""}, "Lamp,12.50,\r\n"},
      {{"Lamp, brass"}, "\"Lamp, brass\"\r\n"},
      {{"Clock \"Big Ben\""}, "\"Clock \"\"Big Ben\"\"\"\r\n"},
      {{"two\nlines", "cr\r"}, "\"two\nlines\",\"cr\r\"\r\n"},
      {{" leading", "trailing "}, "\" leading\",\"trailing \"\r\n"},
      {{""}, "\"\"\r\n"},  // one empty value is not an empty line
      {{"", ""}, ",\r\n"},
      {{"Müller"}, "Müller\r\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    // The writer appends to what the string already holds, so every case starts with an empty one.
    AppendCsvRecord(out, c.values);
    EXPECT_EQ(out, c.written);
  }
}

// The last record needs no line end, and a comma at the very end still opens one more, empty
// value: "a,b," gives three. CR LF inside quotes stays as it is, while outside it ends one record,
// not two.
TEST(CsvTest, ReaderTakesQuotesLineBreaksAndEveryLineEnd) {
  const struct {
    std::string text;
    std::vector<Values> records;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
      {"\"a,b\",\"c\"\"d\"\n", {{"a,b", "c\"d"}}},
      {"\"two\r\nlines\",x\n", {{"two\r\nlines", "x"}}},
      {"a,\n,b\n,\n", {{"a", ""}, {"", "b"}, {"", ""}}},
      {"a\n\nb\n", {{"a"}, {}, {"b"}}},  // an empty line is a record without values
      {"\"\"\n", {{""}}},
      {"a,b,", {{"a", "b", ""}}},
      {" a , b ", {{" a ", " b "}}},  // blanks belong to the value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ReadCsv(c.text, &records, &error)) << error.message;
    std::vector<Values> values;
    // Only the values are compared here; row and line numbers have a test of their own below.
    for (const CsvRecord& r : records) values.push_back(r.values);
    EXPECT_EQ(values, c.records);
  }
}

TEST(CsvTest, RowsCountRecordsAndLinesCountLines) {
  std::vector<CsvRecord> records;
  CsvError error;
  ASSERT_TRUE(ReadCsv("h\n\"a\nb\nc\"\n\nd\n", &records, &error));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].row, 2u);
  EXPECT_EQ(records[1].line, 2u);
  EXPECT_EQ(records[2].row, 3u);  // the empty line
  EXPECT_EQ(records[2].line, 5u);
  EXPECT_EQ(records[3].row, 4u);
  EXPECT_EQ(records[3].line, 6u);
}

TEST(CsvTest, BrokenQuotingStopsTheReaderWithItsRowAndLine) {
  const struct {
    std::string text;
    size_t row;
    std::string message;
  } cases[] = {
      {"h\nab\"c\n", 2, "on line 2, a double quote inside a value that does not begin with one"},
      {"h\n\"ab\"c\n", 2, "on line 2, text after the closing quote of a value"},
      {"h\nx\n\"ab\nc\n", 3, "a quoted value opened on line 3 is never closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_FALSE(ReadCsv(c.text, &records, &error));
    EXPECT_EQ(error.row, c.row);
    // Looks for the expected text at position 0 only, so a message may go on behind it.
    EXPECT_EQ(error.message.rfind(c.message, 0), 0u) << error.message;
  }
}

TEST(CsvTest, WhatTheWriterWritesTheReaderReadsBack) {
  std::mt19937 random(4180);
  // The last two bytes are one UTF-8 letter, but they are picked singly. Values may thus hold half
  // a letter, which both sides must pass through untouched.
  const std::string alphabet = "ab ,\"\r\n\xC3\xBC";
  for (int round = 0; round < 500; ++round) {
    std::vector<Values> written;
    std::string text;
    const int rows = std::uniform_int_distribution<int>(1, 4)(random);
    // At least one value per row. With width 1 and length 0 this meets the lone empty value, which
    // must be written as "" to differ from an empty line.
    const int width = std::uniform_int_distribution<int>(1, 4)(random);
    for (int r = 0; r < rows; ++r) {
      Values values;
      for (int v = 0; v < width; ++v) {
        std::string value;
        const int length = std::uniform_int_distribution<int>(0, 5)(random);
        for (int i = 0; i < length; ++i) {
          const size_t pick = std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random);
          value += alphabet[pick];
        }
        values.push_back(value);
      }
      AppendCsvRecord(text, values);
      written.push_back(values);
    }
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ReadCsv(text, &records, &error)) << text;
    std::vector<Values> read;
    for (const CsvRecord& r : records) read.push_back(r.values);
    EXPECT_EQ(read, written) << text;
  }
}

}  // namespace
}  // namespace thb

namespace thb {
namespace {

// `rows` lines of `commas` commas each.
std::string ManyRows(size_t rows, size_t commas) {
  std::string row(commas, ',');
  row += '\n';
  std::string all;
  for (size_t i = 0; i < rows; ++i) all += row;
  return all;
}

// No text costs more than a small multiple of itself: a value longer than any field, a row of
// more values than any subject has, more rows or values than any household's records are each
// refused with the line they are on, and reading stops there.
TEST(CsvTest, WhatNoHouseholdsRecordsReachIsRefused) {
  const struct {
    std::string name;
    std::string text;
    std::string message;  // a part of it
  } cases[] = {
      {"a long value", "h\n" + std::string(kMostCsvValueBytes + 1, 'x') + "\n", "bytes"},
      {"a long quoted value", "h\n\"" + std::string(kMostCsvValueBytes + 1, 'x') + "\"\n", "bytes"},
      {"a row of commas", "h\n" + std::string(10'000'000, ','), "values in one row"},
      {"a file of empty lines", std::string(kMostCsvRows + 1, '\n'), "rows"},
      {"many rows of many values", ManyRows(kMostCsvValues / 200 + 1, 199), "values"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_FALSE(ReadCsv(c.text, &records, &error));
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
  // At the limits themselves, all is read.
  std::vector<CsvRecord> records;
  CsvError error;
  EXPECT_TRUE(ReadCsv("h\n" + std::string(kMostCsvValueBytes, 'x') + "\n" +
                          std::string(kMostCsvValuesInRow - 1, ','),
                      &records, &error))
      << error.message;
}

}  // namespace
}  // namespace thb

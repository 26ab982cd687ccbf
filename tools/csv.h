// CSV as RFC 4180 writes it and spreadsheets read it: values separated by commas, records by
// CR LF; a value holding a comma, a double quote, a line break or blanks at either end is put
// in double quotes, with its quotes doubled. A small reader and writer of our own: the forms
// exported and read here are few and fixed, and the reader must say exactly where a file goes
// wrong (row and line), which the packaged CSV libraries leave to their callers.
// Pure: texts in, texts out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

// Appends one record and its CR LF. A record of one empty value is written as "" so that it
// does not read back as an empty line.
void AppendCsvRecord(std::string& out, const std::vector<std::string>& values);

struct CsvRecord {
  size_t row = 0;   // 1-based, as a spreadsheet numbers the rows: the header is row 1
  size_t line = 0;  // 1-based line of the file where the record begins
  std::vector<std::string> values;  // empty for an empty line
};

struct CsvError {
  size_t row = 0;
  std::string message;  // names the line it is about
};

// Reads a whole text. Records end at CR LF, LF or CR; an empty line is a record without
// values. Inside double quotes commas, quotes written twice and line breaks are part of the
// value. A quote inside an unquoted value, anything but a comma or a line end behind a closing
// quote, and a quote left open at the end are errors; reading stops at the first.
// Beyond what a subject's records ever need, and a bound on the memory a text can cost (a row
// of a hundred million commas, a file of empty lines): more is refused as an error.
inline constexpr size_t kMostCsvValueBytes = 4096;  // a field is at most 254 characters
inline constexpr size_t kMostCsvValuesInRow = 256;  // a subject has 18 fields
inline constexpr size_t kMostCsvRows = 1'000'000;
inline constexpr size_t kMostCsvValues = 4'000'000;
bool ReadCsv(std::string_view text, std::vector<CsvRecord>* records, CsvError* error);

}  // namespace thb

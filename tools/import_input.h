// What an import reads, whatever its format: named columns and rows of values, each value
// kept as the text the file wrote, and every problem met with the row and column it is in.
// CSV: the first record names the columns; rows are numbered as a spreadsheet numbers them,
// the header being row 1; empty lines are passed over. JSON: a subject as the export writes
// it ({"records": [...]}), a whole export ({"subjects": [...]}, from which the subject of the
// same title is taken), or a bare list of records; each record an object of column names and
// values (texts, numbers or null), rows numbered from 1 in the list's order.
// Pure: bytes in, rows out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

// One thing wrong with the input: where (row 0 means the input as a whole, an empty column
// the row as a whole) and why.
struct ImportProblem {
  size_t row = 0;
  std::string column;
  std::string reason;
};
// "row 3, column "Cost": ..."
std::string DescribeProblem(const ImportProblem& problem);

struct InputRow {
  size_t row = 0;
  // One per column; nothing where the row has no value for the column (a JSON record without
  // the key, or null): the field stays blank.
  std::vector<std::optional<std::string>> values;
};

struct ImportInput {
  std::vector<std::string> columns;
  std::vector<InputRow> rows;
};

enum class InputFormat : uint8_t { kCsv, kJson };

// Reads the input's bytes. Problems that leave nothing to read (not UTF-8, empty, broken
// quoting or syntax) make it return false; problems of single rows are added and it goes on.
// `subject_title` (UTF-8) picks the subject out of a whole JSON export.
bool ReadImportInput(InputFormat format, std::string_view bytes, std::string_view subject_title,
                     ImportInput* input, std::vector<ImportProblem>* problems);

}  // namespace thb

/*
 * Turns the bytes of a CSV or JSON input into one table of column names and rows. ReadImportInput
 * clears the output, drops a byte order mark, refuses invalid UTF-8 and blank input, and only then
 * calls the reader for the format. Both readers add what they find wrong to the caller's problems
 * list, which is not cleared here. False means the input as a whole could not be read; a bad
 * single row is noted and left out while reading goes on, so a true result can still come with
 * problems.
 */
#include "tools/import_input.h"

#include <cstdio>
#include <map>

#include "tools/csv.h"
#include "tools/file_text.h"
#include "tools/json_document.h"

namespace thb {
namespace {

// The result is false so that a caller can note a problem and fail in one statement, as in "return
// Problem(...)" or "usable = Problem(...)".
bool Problem(std::vector<ImportProblem>* problems, size_t row, std::string column,
             std::string reason) {
  problems->push_back({row, std::move(column), std::move(reason)});
  return false;
}

bool OnlyWhiteSpace(std::string_view text) {
  // An empty text counts as white space too, since the search then also finds nothing.
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Pairs values with columns by position. A header without rows below it is a success with no rows.
bool ReadCsvInput(std::string_view text, ImportInput* input, std::vector<ImportProblem>* problems) {
  std::vector<CsvRecord> records;
  CsvError error;
  if (!ReadCsv(text, &records, &error)) {
    return Problem(problems, error.row, "", error.message);
  }
  // A record without values stands for an empty line. Those ahead of the header are skipped, so
  // the header is the first record that has a value.
  size_t next = 0;
  while (next < records.size() && records[next].values.empty()) ++next;
  if (next == records.size()) return Problem(problems, 0, "", "the input has no header row");
  const CsvRecord& header = records[next++];
  input->columns = header.values;
  for (; next < records.size(); ++next) {
    CsvRecord& record = records[next];
    if (record.values.empty()) continue;
    // The counts must agree because position alone ties a value to its column. Under three
    // columns, a row of two is noted as "has 2 values; the header names 3 columns" and left out.
    if (record.values.size() != input->columns.size()) {
      Problem(problems, record.row, "",
              "has " + std::to_string(record.values.size()) +
                  (record.values.size() == 1 ? " value" : " values") + "; the header names " +
                  std::to_string(input->columns.size()) + " columns");
      continue;
    }
    InputRow row{record.row, {}};
    row.values.reserve(record.values.size());
    // Each CSV value is present in the row, even an empty text; only JSON rows can hold an absent
    // value.
    for (std::string& value : record.values) row.values.emplace_back(std::move(value));
    input->rows.push_back(std::move(row));
  }
  return true;
}

// The list of records in a JSON document, or null with the problem noted.
const JsonValue* RecordsOf(const JsonValue& document, std::string_view subject_title,
                           std::vector<ImportProblem>* problems) {
  // A bare list has no title to compare, so subject_title plays no part. The pointer returned here
  // and below leads into the document, which must outlive its use.
  if (document.kind == JsonValue::Kind::kArray) return &document;
  const JsonValue* subject = &document;
  // An object with its own "records" is taken as the subject whatever its title; the title matters
  // only for choosing among "subjects".
  if (document.kind == JsonValue::Kind::kObject && document.Member("records") == nullptr) {
    if (const JsonValue* subjects = document.Member("subjects");
        subjects != nullptr && subjects->kind == JsonValue::Kind::kArray) {
      std::string titles;
      subject = nullptr;
      for (const JsonValue& candidate : subjects->items) {
        // Member gives null for a candidate that is not an object, so such an entry is skipped
        // like one without a title.
        const JsonValue* title = candidate.Member("title");
        if (title == nullptr || title->kind != JsonValue::Kind::kString) continue;
        // Case and outer blanks do not count, and the first match wins.
        if (SameIgnoringCase(TrimBlanks(title->text), TrimBlanks(subject_title))) {
          subject = &candidate;
          break;
        }
        // The titles passed over are gathered for the message below, which is needed only if none
        // matches.
        titles += (titles.empty() ? "" : ", ") + JsonString(title->text);
      }
      if (subject == nullptr) {
        Problem(problems, 0, "",
                "the input holds no subject titled " + JsonString(subject_title) +
                    (titles.empty() ? "" : " (it holds " + titles + ")"));
        return nullptr;
      }
    }
  }
  // A document that is a plain text, number or null also ends up here and gets the general
  // message.
  const JsonValue* records =
      subject->kind == JsonValue::Kind::kObject ? subject->Member("records") : nullptr;
  if (records == nullptr || records->kind != JsonValue::Kind::kArray) {
    Problem(problems, 0, "",
            "the input is none of what import reads: a subject with its \"records\", an "
            "export with its \"subjects\", or a list of records");
    return nullptr;
  }
  return records;
}

bool ReadJsonInput(std::string_view text, std::string_view subject_title, ImportInput* input,
                   std::vector<ImportProblem>* problems) {
  JsonValue document;
  std::string error;
  if (!ReadJson(text, &document, &error)) {
    return Problem(problems, 0, "", "the input is not JSON: " + error);
  }
  const JsonValue* records = RecordsOf(document, subject_title, problems);
  if (records == nullptr) return false;
  // Maps each name to its index in input->columns, which grows in the order the names first appear
  // across the records.
  std::map<std::string, size_t, std::less<>> column_of;
  for (size_t i = 0; i < records->items.size(); ++i) {
    const JsonValue& record = records->items[i];
    // Counts refused records too, so the number is the record's place in the list.
    const size_t row_number = i + 1;
    if (record.kind != JsonValue::Kind::kObject) {
      Problem(problems, row_number, "",
              "is " + std::string(DescribeJsonKind(record.kind)) +
                  "; each record is an object of column names and values");
      continue;
    }
    // Starts with an absent value for each column known so far. With {"a":1} then {"a":2,"b":3},
    // the second row starts with one value, "b" takes index 1, and the first row grows to two
    // values at the end.
    InputRow row{row_number, std::vector<std::optional<std::string>>(input->columns.size())};
    std::vector<bool> seen(input->columns.size(), false);
    bool usable = true;
    for (const JsonMember& member : record.members) {
      const std::string& name = member.name;
      const JsonValue& value = member.value;
      // The current column count is the index a new name is about to take. The columns, this row
      // and seen then grow together, so that index is valid in all three.
      auto [it, added] = column_of.try_emplace(name, input->columns.size());
      if (added) {
        input->columns.push_back(name);
        row.values.emplace_back();
        seen.push_back(false);
      }
      const size_t column = it->second;
      if (seen[column]) {
        // The loop goes on after a bad member so that the record's other problems are noted as
        // well.
        usable = Problem(problems, row_number, name, "is given twice in the record");
        continue;
      }
      seen[column] = true;
      // Null matches neither branch, so its column keeps the absent value but still counts as
      // seen.
      if (value.kind == JsonValue::Kind::kString || value.kind == JsonValue::Kind::kNumber) {
        row.values[column] = value.text;
      } else if (value.kind != JsonValue::Kind::kNull) {
        usable = Problem(problems, row_number, name,
                         "is " + std::string(DescribeJsonKind(value.kind)) +
                             "; a value is a text, a number or null");
      }
    }
    // A row left out here does not take back the columns it brought in.
    if (usable) input->rows.push_back(std::move(row));
  }
  // Rows read before a later record brought a new column have no value for it.
  for (InputRow& row : input->rows) row.values.resize(input->columns.size());
  return true;
}

}  // namespace

// A problem with neither row nor column is shown as its reason alone.
std::string DescribeProblem(const ImportProblem& problem) {
  std::string where;
  if (problem.row > 0) where = "row " + std::to_string(problem.row);
  if (!problem.column.empty()) {
    where += (where.empty() ? "" : ", ") + std::string("column ") + JsonString(problem.column);
  }
  return where.empty() ? problem.reason : where + ": " + problem.reason;
}

bool ReadImportInput(InputFormat format, std::string_view bytes, std::string_view subject_title,
                     ImportInput* input, std::vector<ImportProblem>* problems) {
  *input = ImportInput();
  // Removed before anything else, so that it cannot become part of the first column name.
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  if (const std::optional<size_t> bad = FindInvalidUtf8(bytes)) {
    const TextPlace place = PlaceOf(bytes, *bad);
    char byte[8];
    // The cast to uint8_t comes first because char may be signed: 0xE9 would otherwise widen to
    // 0xFFFFFFE9.
    std::snprintf(byte, sizeof byte, "0x%02X",
                  static_cast<unsigned>(static_cast<uint8_t>(bytes[*bad])));
    return Problem(problems, 0, "",
                   "the input is not UTF-8 text: byte " + std::string(byte) + " on line " +
                       std::to_string(place.line) + ", column " + std::to_string(place.column) +
                       " (save the file as UTF-8)");
  }
  if (OnlyWhiteSpace(bytes)) return Problem(problems, 0, "", "the input is empty");
  return format == InputFormat::kCsv ? ReadCsvInput(bytes, input, problems)
                                     : ReadJsonInput(bytes, subject_title, input, problems);
}

}  // namespace thb
